/*
 * Checks how Inline nodes load, share, copy and unload the models they name. Tests write small
 * files that inline one another, load a main.x3dv that uses them, and judge the graph by Depths,
 * which tells how many Inlines surround each WorldInfo met, or by Distinct, which counts the nodes
 * of a class. Taking the warnings also clears them, so a later check sees just what came after. An
 * Inline whose URL comes from a prototype loads during the traversal, so there Depths has to run
 * before the warnings are read.
 */
#include "base/Guards.h"
#include "x3d/cache/InlinedModels.h"
#include "x3d/cache/NodesCache.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/core/WorldInfoNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/networking/InlineLoadControlNode.h"
#include "x3d/nodes/networking/ModelFiles.h"
#include "x3d/support/EventLog.h"
#include "x3d/support/ModelText.h"
#include "x3d/support/RecordingScene.h"

#include <filesystem>
#include <set>

namespace tarn {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct Inline : TModelFiles {
    Inline() { Write("part.x3dv", "DEF Part WorldInfo { title \"part\" } EXPORT Part AS Shared"); }

    /// For each WorldInfo that a traversal meets, how many Inlines are around it.
    static std::vector<unsigned> Depths(TX3DNode& root)
    {
        // A WorldInfo outside any Inline gives 0, and one in a file that an inlined file inlines
        // gives 2.
        std::vector<unsigned> depths;
        Traverse(root, TWorldInfoNode::ClassInfo, [&](TX3DNode&, auto& stack, auto) {
            depths.push_back(stack.Top().InsideInline);
            return TTraversal::Continue;
        });
        return depths;
    }

    /// Each shared node once.
    static size_t Distinct(TX3DNode& root, const TNodeClass& nodeClass)
    {
        size_t count = 0;
        SearchNodes(root, [&](TX3DNode& node) {
            // InheritsFrom gives a bool, which adds 1 or 0. Returning false lets the search go on
            // instead of stopping at the first match.
            count += node.Class().InheritsFrom(nodeClass);
            return false;
        });
        return count;
    }
};

TEST_F(Inline, LoadsTheFirstEntryThatWorksAndDoesNotRetry)
{
    // The entry unused.x3dv does not exist either, so trying it after part.x3dv has loaded would
    // leave a second warning.
    const auto root = Load(R"(Inline { url ["" "missing.x3dv" "part.x3dv" "unused.x3dv"] }
                              Inline { url "missing.x3dv" } WorldInfo {})");
    // The second Inline of the missing file is the same fault, said once for the load.
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Cannot load inline file \"missing.x3dv\": ")));
    EXPECT_THAT(Depths(*root), ElementsAre(1, 0));
    // Copying must not try the failed URL again: the check below would find a new warning.
    EXPECT_THAT(Depths(*DeepCopy(*root)), ElementsAre(1, 0));
    EXPECT_THAT(Warnings.Take(), IsEmpty());

    // A WWWInline is said of as the other messages of its VRML 1.0 file are.
    Folder.Write("main.wrl", "#VRML V1.0 ascii\nSeparator { WWWInline { name \"missing.wrl\" } "
                             "WWWInline { name \"missing.wrl\" } }\n");
    LoadNode(Url("main.wrl"));
    EXPECT_THAT(Warnings.Take(), ElementsAre(testing::StartsWith("VRML/X3D: Cannot load inline file \"missing.wrl\"")));
}

TEST_F(Inline, RepeatedFilesAreIndependentAndKeepTheirUnitsAndExports)
{
    std::string text = "UNIT length cm 0.01\n";
    for (int i = 0; i < 4; ++i)
        text += FormatDot("DEF I{0} Inline {{ url \"part.x3dv\" }} IMPORT I{0}.Shared AS S{0}\n", i);
    const auto root = Load(text);

    std::set<TX3DNode*> parts;
    for (int i = 0; i < 4; ++i) {
        // IMPORT statements add no children, so child i is Inline number i.
        TX3DRootNode* inlined = NodeCast<TInlineNode>(root->FdChildren.Item(i))->Inlined();
        ASSERT_TRUE(inlined);
        // The main file counts in units of 0.01 m and part.x3dv in metres, so the inlined root is
        // scaled by 1 / 0.01 = 100.
        EXPECT_FLOAT_EQ(inlined->Scale, 100);
        // Each import has to lead to the node in its own Inline, not to the one that was loaded
        // first.
        EXPECT_EQ(root->ImportedNames.Bound(FormatDot("S{}", i)).Node, inlined->FdChildren.Item(0));
        parts.insert(inlined->FdChildren.Item(0));
    }
    EXPECT_EQ(parts.size(), 4u);
    EXPECT_THAT(Warnings.Take(), IsEmpty());

    Write("part.x3dv", "");
    EXPECT_THAT(Depths(*Load(text)), IsEmpty());
}

TEST_F(Inline, AFileCannotInlineItself)
{
    Write("other.x3dv", "Inline { url \"main.x3dv\" }");
    // The link leads back to its own folder, so link/main.x3dv is the model itself under a URL
    // that a comparison of text would take for another file.
    std::filesystem::create_directory_symlink(".", Folder.Path("link"));
    for (const std::string text : {
             "Inline { url \"main.x3dv\" }",
             "Inline { url \"other.x3dv\" }",
             "Inline { url \".//main.x3dv\" }",
             "Inline { url \"link/main.x3dv\" }",
             "PROTO P [inputOutput MFString u []] { Inline { url IS u } } P { u \"link/main.x3dv\" }",
             "PROTO P [inputOutput MFString u []] { Inline { url IS u } } P { u \"main.x3dv\" }",
         }) {
        // Only the outermost WorldInfo is met: the model is refused the first time it turns up
        // within itself, not after a round or two.
        EXPECT_THAT(Depths(*Load(text + " WorldInfo {}")), ElementsAre(0)) << text;
        EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Model references itself"))) << text;
    }
}

TEST_F(Inline, FilesNestedMoreThanFortyDeepAreRefusedAsTooDeep)
{
    // The second form loads when it is traversed, as its URL comes from a prototype.
    for (const char* form :
         {"Inline {{ url \"level{}.x3dv\" }}", "PROTO ByUrl [inputOutput MFString u []] {{ Inline {{ url IS u }} }} "
                                               "ByUrl {{ u \"level{}.x3dv\" }}"}) {
        // Sixty files go well past the bound, so the chain is cut before it reaches level60.x3dv,
        // which does not exist.
        for (int level = 0; level < 60; ++level)
            Write(FormatDot("level{}.x3dv", level), "WorldInfo {} " + FormatDot(fmt::runtime(form), level + 1));

        const auto root = Load(FormatDot(fmt::runtime(form), 0));
        const std::vector<unsigned> depths = Depths(*root);
        // With a bound of 40, level0 to level39 load and give one WorldInfo each, while the main
        // file has none. The refused file is then level40, so its number equals the size of the
        // list.
        EXPECT_EQ(depths.size(), MaxNestedModels) << form;
        EXPECT_THAT(Warnings.Take(),
                    ElementsAre(HasSubstr(FormatDot("Models nest too deeply (more than 40 within one another through "
                                                    "EXTERNPROTO or Inline), cannot load: file://{}",
                                                    Folder.Path(FormatDot("level{}.x3dv", depths.size()))))))
            << form;
    }
}

TEST_F(Inline, TheInlinesOfAnOrdinaryFileHoldGraphsOfTheirOwnInTheirUnits)
{
    // What the inlined file holds, and what the file that inlines it twice adds.
    const std::pair<const char*, const char*> cases[] = {
        {"WorldInfo {} PointLight {}", ""},
        {"WorldInfo {} TimeSensor {}", ""},
        {"DEF Part WorldInfo {} EXPORT Part", "IMPORT I.Part"},
    };
    for (const auto& [part, statements] : cases) {
        // Declared before the root, so that it is destroyed after the node that is given a pointer
        // to it.
        TRecordingScene scene;
        Write("part.x3dv", part);
        Write("cm.x3dv", "UNIT length cm 0.01\nInline { url \"part.x3dv\" }");
        // The IMPORT adds no child, so the Inline, the Transform and the Inline of cm.x3dv stay at
        // 0, 1 and 2 in each case.
        const auto root = Load(
            FormatDot("DEF I Inline {{ url \"part.x3dv\" }} Transform {{ children Inline {{ url \"part.x3dv\" }} }} {} "
                      "Inline {{ url \"cm.x3dv\" }}",
                      statements));
        auto& first = *NodeCast<TInlineNode>(root->FdChildren.Item(0));
        auto& second = *NodeCast<TInlineNode>(NodeCast<TTransformNode>(root->FdChildren.Item(1))->FdChildren.Item(0));
        // Goes through cm.x3dv to the part within it, whose metres are 100 of that file's units
        // each.
        TX3DRootNode* inCentimetres =
            NodeCast<TInlineNode>(NodeCast<TInlineNode>(root->FdChildren.Item(2))->Inlined()->FdChildren.Item(0))
                ->Inlined();
        ASSERT_TRUE(first.Inlined() && second.Inlined() && inCentimetres) << part;
        EXPECT_NE(first.Inlined(), second.Inlined()) << part;
        EXPECT_NE(first.Inlined()->FdChildren.Item(0), second.Inlined()->FdChildren.Item(0)) << part;
        EXPECT_NE(inCentimetres, first.Inlined()) << part;
        EXPECT_FLOAT_EQ(first.Inlined()->Scale, 1) << part;
        EXPECT_FLOAT_EQ(second.Inlined()->Scale, 1) << part;
        EXPECT_FLOAT_EQ(inCentimetres->Scale, 100) << part;
        EXPECT_THAT(Depths(*root), ElementsAre(1, 1, 2)) << part;
        EXPECT_THAT(Warnings.Take(), IsEmpty()) << part;

        // Either Inline unloads and loads again on its own.
        first.SetScene(&scene);
        first.SetLoad(false);
        // The WorldInfo of the first Inline is gone, while the one below the Transform and the one
        // in cm.x3dv stay loaded.
        EXPECT_THAT(Depths(*root), ElementsAre(1, 2)) << part;
        first.SetLoad(true);
        EXPECT_THAT(Depths(*root), ElementsAre(1, 1, 2)) << part;
        EXPECT_THAT(Warnings.Take(), IsEmpty()) << part;
    }
}

TEST_F(Inline, OneThatChangesItsModelOrHandsItOutHasOneOfItsOwn)
{
    Write("plain.x3dv", "WorldInfo {}");
    for (const std::string type : {"InlineLoadControl", "QuendaInline"}) {
        const auto root = Load(type + " { url \"plain.x3dv\" } " + type + " { url \"plain.x3dv\" }");
        const TX3DRootNode* first = NodeCast<TInlineNode>(root->FdChildren.Item(0))->Inlined();
        // A null here would differ from the other graph too, and the next check would pass
        // although the first file had not loaded.
        ASSERT_TRUE(first) << type;
        EXPECT_NE(first, NodeCast<TInlineNode>(root->FdChildren.Item(1))->Inlined()) << type;
    }
    EXPECT_THAT(Warnings.Take(), IsEmpty());
}

TEST_F(Inline, FilesThatInlineTheNextTwiceShareOnceCopiesAreManyOrStopAtABoundSaidOncePerModel)
{
    // Without state, the uses after the first are copies until the copies are many, and then share the first graph.
    // With it, copies go on, and stop doubling the model at their bound.
    for (const std::string state : {"", "TimeSensor {} "}) {
        Write("level30.x3dv", state + "WorldInfo {}");
        // Each file uses the next twice, so 2^30 paths, about a billion, lead to level30: a copy
        // for each use could not be finished.
        for (int level = 0; level < 30; ++level)
            Write(FormatDot("level{}.x3dv", level),
                  state +
                      FormatDot("Inline {{ url \"level{0}.x3dv\" }} Inline {{ url \"level{0}.x3dv\" }}", level + 1));

        const auto root = Load("Inline { url \"level0.x3dv\" }");
        const size_t worldInfos = Distinct(*root, TWorldInfoNode::ClassInfo);
        const std::vector<std::string> warnings = Warnings.Take();
        // The two Inlines of the first file, and of the last but one.
        const size_t first = state.empty() ? 0 : 1;
        const auto inlined = [&](TX3DRootNode& model, size_t i) {
            return NodeCast<TInlineNode>(model.FdChildren.Item(first + i))->Inlined();
        };
        TX3DRootNode* top = NodeCast<TInlineNode>(root->FdChildren.Item(0))->Inlined();
        TX3DRootNode* bottom = top;
        // Twenty-nine steps down from level0 arrive at level29, whose two Inlines hold level30.
        for (int level = 0; level < 29; ++level)
            bottom = inlined(*bottom, 0);
        ASSERT_TRUE(inlined(*bottom, 0) && inlined(*bottom, 1)) << state;
        // The innermost uses are complete first, while copies are still few, so these two differ
        // even without state. By the time the top is reached, the copies are many and its two
        // Inlines share.
        EXPECT_NE(inlined(*bottom, 0), inlined(*bottom, 1)) << state;
        EXPECT_GT(worldInfos, 256u) << state;
        if (state.empty()) {
            EXPECT_TRUE(inlined(*top, 0) && inlined(*top, 0) == inlined(*top, 1));
            EXPECT_LT(worldInfos, 20'000u);
            EXPECT_THAT(warnings, IsEmpty());
            continue;
        }
        EXPECT_GT(worldInfos, 10'000u);
        EXPECT_LT(worldInfos, 250'000u);
        EXPECT_THAT(warnings, Contains(HasSubstr("is inlined so many times that its copies would pass 250000 nodes")));
        // A set as large as the list means that no warning is repeated.
        EXPECT_EQ(std::set(warnings.begin(), warnings.end()).size(), warnings.size());
    }
}

TEST_F(Inline, WhereNothingRunsFilesAreReadOnceAndSharedUnlessTheyExport)
{
    // While InlinedModelsRun is false, state no longer calls for copies: in spite of the
    // TimeSensors, all uses of level30 lead to one WorldInfo.
    const TScopedValue converting(InlinedModelsRun, false);
    Write("level30.x3dv", "TimeSensor {} WorldInfo {}");
    for (int level = 0; level < 30; ++level)
        Write(FormatDot("level{}.x3dv", level),
              FormatDot("TimeSensor {{}} Inline {{ url \"level{0}.x3dv\" }} Inline {{ url \"level{0}.x3dv\" }}",
                        level + 1));
    EXPECT_EQ(Distinct(*Load("Inline { url \"level0.x3dv\" }"), TWorldInfoNode::ClassInfo), 1u);

    const auto root = Load(R"(DEF A Inline { url "part.x3dv" } DEF B Inline { url "part.x3dv" }
                              IMPORT A.Shared AS SA IMPORT B.Shared AS SB)");
    // The two imports must bind to different nodes, so a file that exports still gets a graph for
    // each Inline.
    EXPECT_NE(root->ImportedNames.Bound("SA").Node, root->ImportedNames.Bound("SB").Node);
    EXPECT_THAT(Warnings.Take(), IsEmpty());
}

TEST_F(Inline, InAPrototypeLoadsWhatTheInstanceAsksFor)
{
    const std::string prototypes = R"(
        PROTO ByUrl [inputOutput MFString u []] { Inline { url IS u } }
        PROTO ByLoad [inputOutput SFBool on FALSE] { Inline { url "part.x3dv" load IS on } }
        PROTO Outer [inputOutput SFBool on TRUE] { ByLoad { on IS on } }
    )";
    const std::pair<const char*, size_t> cases[] = {
        {"ByUrl {}", 0}, {"ByUrl { u \"part.x3dv\" }", 1}, {"ByLoad {}", 0}, {"ByLoad { on TRUE }", 1},
        {"Outer {}", 1}, {"Outer { on FALSE }", 0},
    };

    // What the outer instance sets wins over the defaults further in: Outer {} hands its TRUE to
    // ByLoad, whose own default is FALSE, and so one WorldInfo shows.
    for (const auto& [instance, shown] : cases)
        EXPECT_EQ(Depths(*Load(prototypes + instance)).size(), shown) << instance;
    EXPECT_THAT(Warnings.Take(), IsEmpty());
}

TEST_F(Inline, CopiesOfNamedNodesAreNumberedApartThroughFilesThatHoldNoNames)
{
    // Each file inlines the next twice; only the innermost and the second file name a node.
    Write("level4.x3dv", "DEF Lamp PointLight {} WorldInfo {}");
    for (int level = 0; level < 4; ++level)
        Write(FormatDot("level{}.x3dv", level),
              (level == 1 ? "DEF Middle Group {} " : "") +
                  FormatDot("Inline {{ url \"level{0}.x3dv\" }} Inline {{ url \"level{0}.x3dv\" }}", level + 1));
    Write("plain.x3dv", "Inline { url \"level2.x3dv\" }");

    for (const std::string top : {"level0.x3dv", "plain.x3dv"}) {
        const auto root = Load(FormatDot("Inline {{ url \"{0}\" }} Inline {{ url \"{0}\" }}", top));
        std::set<std::string> names;
        size_t named = 0;
        SearchNodes(*root, [&](TX3DNode& node) {
            if (!node.X3DName().empty()) {
                names.insert(node.X3DName());
                ++named;
            }
            return false;
        });
        // Two Inlines at the top and four files that double make 2 * 2^4 = 32 lamps from level0,
        // and level1 itself is used 2 * 2 = 4 times. The file plain.x3dv inlines level2 once,
        // which leaves 2 * 2^2 = 8 lamps and goes past level1 with its Group.
        const size_t lamps = top == "plain.x3dv" ? 8 : 32;
        const size_t middles = top == "plain.x3dv" ? 0 : 4;
        EXPECT_EQ(named, lamps + middles) << top;
        EXPECT_EQ(names.size(), named) << top;
        // The first node keeps its name and the copies count on from 2, so the last of 32 is
        // Lamp_32. A gap in the numbers would push it higher, and numbers that began again in each
        // file would not get that far.
        EXPECT_TRUE(names.contains("Lamp") && names.contains(FormatDot("Lamp_{}", lamps))) << top;
        EXPECT_THAT(Warnings.Take(), IsEmpty());
    }
}

TEST_F(Inline, RenamingDoesNotHideAnImport)
{
    const auto root = Load(R"(DEF L Inline { url "part.x3dv" } IMPORT L.Shared AS A_2
                              DEF A Group {} DEF A Group {})");
    // The second Group would be A_2, but that already names the import, so the number goes on to
    // 3. Otherwise a reference to A_2 would find the Group instead of the imported node.
    EXPECT_EQ(root->FdChildren.Item(2)->X3DName(), "A_3");
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("used multiple times")));
}

TEST_F(Inline, ConversionKeepsUnitMetadataImportsAndTheirRoutesInPlace)
{
    Write("door.x3dv", "DEF Door Transform {} EXPORT Door");
    const std::string statements = "MetadataString { name \"top\" } "
                                   "DEF I Inline { url \"door.x3dv\" } IMPORT I.Door AS D "
                                   "DEF T Transform { } ROUTE T.translation_changed TO D.set_translation USE T";
    // The model passes through both encodings: it is read, written as classic text, read again,
    // written as XML and read once more. The second reading needs the URL of main.x3dv as its base
    // to find door.x3dv.
    const std::string classic = ModelToText(*Load("UNIT length cm 0.01\n" + statements), ClassicMime);
    // Folder.Write is called directly, as Write would put the classic header before the XML.
    Folder.Write("converted.x3d", ModelToText(*ModelFromText(classic, Url("main.x3dv")), XmlMime));

    const auto converted = LoadNode(Url("converted.x3d"));
    EXPECT_FLOAT_EQ(converted->Scale, 0.01f);
    // The outline has the statements in their first order: the IMPORT stands before the ROUTE that
    // needs its name, and the USE stays behind the ROUTE. The unit keeps its factor but not its
    // name.
    EXPECT_EQ(Outline(*converted), "UNIT length modelUnit 0.01 " + statements);
    EXPECT_THAT(Warnings.Take(), IsEmpty());
}

TEST_F(Inline, FollowsEventsOnLoadAndUrl)
{
    TRecordingScene scene;
    // The URL leads nowhere, but load is FALSE, so it is not tried and the test can end without a
    // warning.
    const auto root = Load("InlineLoadControl { load FALSE url \"missing.x3dv\" }");
    auto& node = FindNode<TInlineLoadControlNode>(*root);
    const TLastValue children(node.EventChildren);
    node.SetScene(&scene);

    node.SetUrl({"part.x3dv"});
    EXPECT_THAT(Depths(*root), IsEmpty());
    // A new URL on a node that is not to load leaves the graph as it is, so the scene hears of no
    // change.
    EXPECT_EQ(scene.ChangedAllCount, 0);

    node.SetLoad(true);
    EXPECT_THAT(children.Items(), ElementsAre(node.Inlined()));
    node.SetUrl({"part.x3dv"});
    // Setting the same URL again still loads the model anew and sends the children a second time.
    EXPECT_EQ(children.Received, 2);
    EXPECT_THAT(Depths(*root), ElementsAre(1));

    node.SetLoad(false);
    EXPECT_THAT(Depths(*root), IsEmpty());
    // Three changes count, the load, the reload and the unload, with as many notices before nodes
    // are freed.
    EXPECT_EQ(std::pair(scene.BeforeNodesFreeCount, scene.ChangedAllCount), std::pair(3, 3));
    EXPECT_THAT(Warnings.Take(), IsEmpty());
}

} // namespace
} // namespace tarn
