#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/config/Config.h"
#include "base/text/Unicode.h"
#include "base/url/Download.h"
#include "formats/Register.h"
#include "glbase/RenderOptions.h"
#include "renderer/Register.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"
#include "transform/Register.h"
#include "transform/camera/Camera.h"
#include "ui/Register.h"
#include "ui/text/Clipboard.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerLayers.h"
#include "viewport/Register.h"
#include "window/Application.h"
#include "window/Register.h"
#include "window/menu/MenuItem.h"
#include "x3d/Register.h"
#include "x3d/baking/NodeInterpolator.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/geometry3d/BoxNode.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/geometry3d/PrimitiveNodes.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/networking/InlineNode.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/vrml1/ShapeHintsNode_1.h"
#include "x3d/support/ModelText.h"

#include <gmock/gmock.h>

#include <cctype>
#include <map>
#include <optional>

namespace tarn {
namespace {

class EventsHandler : public testing::Test {
protected:
    bool Registered = RegisterViewerLayers();

    /// Shows a model given as classic X3D text.
    void Load(std::string text) { Viewer.LoadSceneCore(LoadNode(std::move(text), "", "model/x3d+vrml"), "", false); }

    /// Queues the keys, for a dialog of the open window to find: "\b" erases, "\r" answers.
    void Type(std::string_view text)
    {
        for (const char c : text) {
            const TKey key = c == '\r' ? TKey::keyEnter : c == '\b' ? TKey::keyBackSpace : TKey::keyNone;
            Window.Post(TKeyDownEvent{key, {c}});
        }
    }

    TX3DRootNode& Root() const { return *Viewer.Scene.RootNode(); }

    TTarnWindow Window;
    TViewer Viewer{Window, {}};
};

TEST_F(EventsHandler, RunsTheCommandOfAnItemAndRefusesAnUnknownOne)
{
    EXPECT_EQ(Window.Caption(), "Empty scene - Marlo3D — 3D Model Görüntüleyici");

    Viewer.EventsHandler.RunCommand(3602);
    EXPECT_EQ(Viewer.Viewports.Config(), TViewportsConfig::vc4);
    Viewer.EventsHandler.RunCommand(3600);
    EXPECT_EQ(Viewer.Viewports.Config(), TViewportsConfig::vc1);

    EXPECT_ERROR(Viewer.EventsHandler.RunCommand(7), EInternalError, "not impl menu item 7");
}

TEST_F(EventsHandler, EveryItemOfEveryMenuHasACommand)
{
    // Also the sub-menus that other parts of the program make: viewpoints, screen effects, fill modes and the rest.
    Load("#X3D V3.2 utf8\nPROFILE Interchange\nViewpoint { } ViewpointGroup { children Viewpoint { } }");
    std::vector<int> missing;
    size_t items = 0;
    Window.MainMenu()->FindItem([&](const TMenuItem& item) {
        // The window's own item switches full screen without the program.
        if (!dynamic_cast<const TMenuItemToggleFullScreen*>(&item)) {
            ++items;
            if (!Viewer.EventsHandler.HasCommand(item.IntData))
                missing.push_back(item.IntData);
        }
        return false;
    });
    EXPECT_GT(items, 150u);
    EXPECT_THAT(missing, testing::IsEmpty());
}

TEST_F(EventsHandler, MenuNumbersReachTheirCommands)
{
    const TMenu& menu = *Window.MainMenu();
    ASSERT_EQ(menu.Count(), 8u);
    const auto item = [&](int intData) {
        return menu.FindItem([=](const TMenuItem& found) { return found.IntData == intData; });
    };
    // Nothing is selected before a model is open.
    EXPECT_FALSE(item(15)->Enabled());
    EXPECT_FALSE(item(4100)->Enabled());
    Viewer.LoadSceneCore(LoadNode("#X3D V3.2 utf8\nPROFILE Interchange\n", "", "model/x3d+vrml"),
                         "file:///models/empty.x3dv", false);
    EXPECT_TRUE(item(15)->Enabled());

    // The network item is the flag that downloads obey.
    const bool downloads = EnableBlockingDownloads;
    Window.DoMenuClick(*item(2010));
    EXPECT_NE(EnableBlockingDownloads, downloads);
    EXPECT_EQ(static_cast<TMenuItemChecked*>(item(2010))->Checked(), EnableBlockingDownloads);

    // The next fill mode after the last is the first, and its radio item is checked.
    Viewer.EventsHandler.RunCommand(508);
    EXPECT_EQ(Viewer.Display.FillMode(), 8u);
    Viewer.EventsHandler.RunCommand(520);
    EXPECT_EQ(Viewer.Display.FillMode(), 0u);
    EXPECT_TRUE(Viewer.Display.FillModesMenu[0]->Checked());
    Viewer.EventsHandler.RunCommand(505);
    EXPECT_EQ(Viewer.Scene.RenderOptions().WireframeEffect(), TWireframeEffect::weWireframeOnly);
    EXPECT_EQ(Viewer.Scene.RenderOptions().Mode(), TRenderingMode::rmSolidColor);
    EXPECT_TRUE(Viewer.Viewports.Extra().back()->BackgroundWireframe);
    // The silhouette mode keeps what the previous one set.
    Viewer.EventsHandler.RunCommand(508);
    EXPECT_EQ(Viewer.Scene.RenderOptions().Mode(), TRenderingMode::rmSolidColor);

    // Any sort set by code goes back to automatic.
    Viewer.MainViewport.OcclusionSort = TShapeSort::sort2D;
    Viewer.EventsHandler.RunCommand(87);
    EXPECT_EQ(Viewer.MainViewport.OcclusionSort, TShapeSort::sortAuto);
    Viewer.EventsHandler.RunCommand(87);
    EXPECT_EQ(Viewer.MainViewport.OcclusionSort, TShapeSort::sort3D);

    Viewer.EventsHandler.RunCommand(22820);
    EXPECT_EQ(Viewer.Scene.AnimateSkipTicks(), 2u);
    Viewer.EventsHandler.RunCommand(5103);
    EXPECT_EQ(ToneMapping, TToneMapping::tmACES);
    ToneMapping = TToneMapping::tmNone;
}

/// The letter after the first single "_" of a caption, in capitals; none when the caption has no accelerator. Dotted
/// and dotless i are one key here, since Qt folds ı to I, and a keyboard without Turkish letters types i for both.
std::optional<char32_t> Accelerator(std::string_view caption)
{
    for (size_t at = caption.find('_'); at != std::string_view::npos && at + 1 < caption.size();
         at = caption.find('_', at + 2)) {
        if (caption[at + 1] == '_')
            continue;
        std::string_view rest = caption.substr(at + 1);
        const char32_t letter = UnicodeStringNextChar(rest);
        constexpr std::pair<char32_t, char32_t> Capitals[] = {{U'ç', U'Ç'}, {U'ğ', U'Ğ'}, {U'ı', U'I'}, {U'İ', U'I'},
                                                              {U'i', U'I'}, {U'ö', U'Ö'}, {U'ş', U'Ş'}, {U'ü', U'Ü'}};
        for (const auto& [small, capital] : Capitals)
            if (letter == small)
                return capital;
        return letter < 0x80 ? static_cast<char32_t>(std::toupper(static_cast<int>(letter))) : letter;
    }
    return {};
}

/// The captions of the menu and of each menu below it whose accelerator another caption of the same menu has.
void FindSharedAccelerators(const TMenu& menu, std::vector<std::string>& shared)
{
    std::map<char32_t, std::string> seen;
    for (const std::unique_ptr<TMenuEntry>& entry : menu.Entries()) {
        const auto* captioned = dynamic_cast<const TMenuEntryWithCaption*>(entry.get());
        if (!captioned)
            continue;
        if (const std::optional<char32_t> key = Accelerator(captioned->Caption())) {
            const auto [first, isNew] = seen.try_emplace(*key, captioned->Caption());
            if (!isNew)
                shared.push_back(menu.Caption() + ": " + first->second + " and " + captioned->Caption());
        }
        if (const auto* submenu = dynamic_cast<const TMenu*>(entry.get()))
            FindSharedAccelerators(*submenu, shared);
    }
}

TEST_F(EventsHandler, EachEntryOfAMenuHasAnAcceleratorOfItsOwn)
{
    // With the viewpoints, the lights and the recent files, whose menus are filled as a model is opened.
    Load(R"(#X3D V4.0 utf8
Viewpoint { description "A_1" } Viewpoint { description "B_2" } DEF Lamp PointLight { })");
    const TMenu& bar = *Window.MainMenu();
    std::vector<std::string> shared;
    FindSharedAccelerators(bar, shared);
    EXPECT_THAT(shared, testing::IsEmpty());

    // Each menu of the bar opens by a key.
    EXPECT_EQ(bar.Count(), 8u);
    for (const std::unique_ptr<TMenuEntry>& entry : bar.Entries())
        EXPECT_TRUE(Accelerator(static_cast<const TMenuEntryWithCaption&>(*entry).Caption()))
            << static_cast<const TMenuEntryWithCaption&>(*entry).Caption();
}

TEST_F(EventsHandler, NavigationItemsFollowTheWayOfMoving)
{
    const TMenu& menu = *Window.MainMenu();
    const auto checked = [&](int intData) {
        return static_cast<const TMenuItemChecked*>(
                   menu.FindItem([=](const TMenuItem& found) { return found.IntData == intData; }))
            ->Checked();
    };
    Viewer.EventsHandler.RunCommand(1302);
    EXPECT_EQ(Viewer.MainViewport.NavigationType(), TNavigationType::ntWalk);
    EXPECT_EQ(Viewer.Viewports.Extra().back()->NavigationType(), TNavigationType::ntWalk);
    EXPECT_TRUE(checked(1302));
    EXPECT_TRUE(checked(201)) << "walking brings its gravity, and the menu shows it";

    // The next way after none is examining.
    Viewer.EventsHandler.RunCommand(111);
    EXPECT_EQ(Viewer.MainViewport.NavigationType(), TNavigationType::nt2D);
    Viewer.EventsHandler.RunCommand(111);
    Viewer.EventsHandler.RunCommand(111);
    EXPECT_EQ(Viewer.MainViewport.NavigationType(), TNavigationType::ntExamine);
    EXPECT_TRUE(checked(1300));
    EXPECT_FALSE(checked(1302));
    EXPECT_FALSE(checked(201));

    Viewer.EventsHandler.RunCommand(128);
    EXPECT_TRUE(Viewer.Interface.NavigationUi->PersistentMouseLook);
    EXPECT_TRUE(checked(128));

    const bool collides = Viewer.Scene.Collides;
    Viewer.EventsHandler.RunCommand(123);
    EXPECT_NE(Viewer.Scene.Collides, collides);

    Viewer.EventsHandler.RunCommand(122);
    EXPECT_FALSE(Viewer.Display.ShowStatus);
    EXPECT_FALSE(Viewer.Interface.ShowStatus());
    Viewer.EventsHandler.RunCommand(122);
    EXPECT_TRUE(Viewer.Display.ShowStatus);
}

TEST_F(EventsHandler, RepairsTheModelOnItsGraph)
{
    Load(R"(#X3D V3.2 utf8
PROFILE Interchange
Shape { geometry IndexedFaceSet {
  coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } coordIndex [0 1 2 -1]
  normal Normal { vector [0 0 1] } normalIndex [0 0 0 -1] solid TRUE convex TRUE } }
Switch { choice Shape { geometry Box { solid TRUE } } }
DEF Far Inline { url "missing-file.x3d" })");
    for (const int item : {31, 32, 33, 33000})
        Viewer.EventsHandler.RunCommand(item);

    EXPECT_EQ(TryFindNode(Root(), TNormalNode::ClassInfo), nullptr);
    auto& faces = *NodeCast<TIndexedFaceSetNode>(TryFindNode(Root(), TIndexedFaceSetNode::ClassInfo));
    EXPECT_EQ(faces.FdNormal.Value(), nullptr);
    EXPECT_FALSE(faces.FdSolid.Value());
    EXPECT_FALSE(faces.FdConvex.Value());
    // Inactive parts are changed too.
    EXPECT_FALSE(NodeCast<TBoxNode>(TryFindNode(Root(), TBoxNode::ClassInfo))->FdSolid.Value());
    // An inline that did not load leaves an empty group of its name.
    EXPECT_EQ(TryFindNode(Root(), TInlineNode::ClassInfo), nullptr);
    auto* far = NodeCast<TGroupNode>(TryFindNodeByName(Root(), TGroupNode::ClassInfo, "Far"));
    ASSERT_NE(far, nullptr);
    EXPECT_TRUE(far->Children().empty());
    EXPECT_EQ(Viewer.Scene.Shapes().ShapesCount(), 2u);
}

TEST_F(EventsHandler, NestedInlinesBecomeNestedGroups)
{
    const TTemporaryFolder folder;
    const std::string header = "#X3D V3.2 utf8\nPROFILE Interchange\n";
    folder.Write("inner.x3dv", header + "Shape { geometry Box { } }");
    folder.Write("middle.x3dv", header + "DEF Inner Inline { url \"inner.x3dv\" }");
    ASSERT_TRUE(Viewer.LoadScene(folder.Write("outer.x3dv", header + "DEF Middle Inline { url \"middle.x3dv\" }")));
    ASSERT_EQ(Viewer.Scene.Shapes().ShapesCount(), 1u);

    Viewer.EventsHandler.RunCommand(33000);
    EXPECT_EQ(TryFindNode(Root(), TInlineNode::ClassInfo), nullptr);
    auto* middle = NodeCast<TGroupNode>(TryFindNodeByName(Root(), TGroupNode::ClassInfo, "Middle"));
    ASSERT_NE(middle, nullptr);
    ASSERT_EQ(middle->Children().size(), 1u);
    auto* inner = NodeCast<TGroupNode>(middle->Children()[0]);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->X3DName(), "Inner");
    EXPECT_EQ(Viewer.Scene.Shapes().ShapesCount(), 1u);
}

TEST_F(EventsHandler, TheInlinesOfASharedModelBecomeGroupsOfItOnce)
{
    // 31 files, each inlining the one before twice: copies of the first files, then one graph of each of the others,
    // along 2 to the 30th paths.
    const TTemporaryFolder folder;
    const std::string header = "#X3D V3.2 utf8\nPROFILE Interchange\n";
    std::string last = folder.Write("f0.x3dv", header + "Shape { geometry Box { } }");
    for (int level = 1; level <= 30; ++level) {
        const std::string before = "\"f" + std::to_string(level - 1) + ".x3dv\"";
        last = folder.Write("f" + std::to_string(level) + ".x3dv",
                            header + "Inline { url " + before +
                                " } Transform { translation 1 0 0 children Inline { url " + before + " } }");
    }
    ASSERT_TRUE(Viewer.LoadScene(last));
    size_t inlines = 0;
    std::unordered_map<const TX3DNode*, int> holders;
    SearchNodes(Root(), [&](TX3DNode& node) {
        if (const auto* inlineNode = NodeCast<TInlineNode>(&node)) {
            ++inlines;
            ++holders[inlineNode->Inlined()];
        }
        return false;
    });
    const auto shared = static_cast<size_t>(std::ranges::count_if(holders, [](auto& each) { return each.second > 1; }));
    EXPECT_GT(shared, 10u);
    EXPECT_LT(shared, 30u);
    EXPECT_GT(inlines, 1'000u);

    Viewer.EventsHandler.RunCommand(33000);
    EXPECT_EQ(TryFindNode(Root(), TInlineNode::ClassInfo), nullptr);
    size_t groups = 0;
    SearchNodes(Root(), [&](TX3DNode& node) {
        groups += node.Is<TGroupNode>();
        return false;
    });
    // A group for each Inline, one of the nodes of each file that two share, and the root.
    EXPECT_EQ(groups, inlines + shared + 1);

    // Written, each shared file's group is named once and used again.
    for (const std::string_view mime : {ClassicMime, XmlMime}) {
        const std::string written = ModelToText(Root(), mime);
        EXPECT_LT(written.size(), 4'000'000u) << mime;
        EXPECT_THAT(written, testing::HasSubstr("Inlined" + std::to_string(shared))) << mime;
    }
}

TEST_F(EventsHandler, NonConvexFacesOfVRML1GetAHintEachTime)
{
    Load("#VRML V1.0 ascii\nSeparator { Cube { } }");
    Viewer.EventsHandler.RunCommand(33);
    Viewer.EventsHandler.RunCommand(33);
    ASSERT_GE(Root().Children().size(), 3u);
    for (size_t i : {0, 1}) {
        auto* hints = NodeCast<TShapeHintsNode_1>(Root().Children()[i]);
        ASSERT_NE(hints, nullptr);
        EXPECT_EQ(hints->FdFaceType.Value(), static_cast<int>(TVRML1FaceType::vfUnknown));
    }
    EXPECT_EQ(NodeCast<TShapeHintsNode_1>(Root().Children()[2]), nullptr);
}

TEST_F(EventsHandler, RemovesThePlaceholdersOfGameLevels)
{
    Window.Visible = false;
    Viewer.Open();
    Load(R"(#X3D V3.2 utf8
PROFILE Interchange
DEF OB_Waypoint1 Group { }
DEF sector_2 Group { }
DEF PlayerStart Group { }
DEF playerstart Group { }
DEF OB_Item_Key Group { }
DEF Item_Key Group { children DEF Lamp Group { } }
DEF Room Group { children [ DEF marker_1 Group { } DEF Table Group { } ] })");
    Type("\r");
    Viewer.EventsHandler.RunCommand(38);
    // Prefixes whatever their case, some also after "OB_"; whole names only as written.
    for (const char* name : {"OB_Waypoint1", "sector_2", "PlayerStart", "Item_Key", "Lamp", "marker_1"})
        EXPECT_EQ(TryFindNodeByName(Root(), TX3DNode::ClassInfo, name), nullptr) << name;
    for (const char* name : {"playerstart", "OB_Item_Key", "Room", "Table"})
        EXPECT_NE(TryFindNodeByName(Root(), TX3DNode::ClassInfo, name), nullptr) << name;
}

TEST_F(EventsHandler, PromptsKeepSizesAndLimitsInRange)
{
    Window.Visible = false;
    Viewer.Open();
    Load(R"(#X3D V3.2 utf8
PROFILE Interchange
DEF BoxA Transform { children DEF BoxB Shape { geometry Box { } } }
DEF Sphere Shape { geometry Sphere { } })");

    // A point of size 0 would not be drawn; the smallest are drawn at the least size there is.
    Type("\b\b\b\b0\r\b0.001\r");
    Viewer.EventsHandler.RunCommand(182);
    EXPECT_EQ(Viewer.Scene.RenderOptions().PointSize(), 0.01f);
    // What a prompt cannot use stays in it, until a cancel.
    Type("\b\b\b\b\b\b\b-5\r\x1b");
    Viewer.EventsHandler.RunCommand(2000);
    EXPECT_EQ(ApplicationProperties().LimitFPS, 120);
    Type("\b\b\b-1\r\x1b");
    Viewer.EventsHandler.RunCommand(223);
    EXPECT_EQ(BakedAnimationSmoothness, 1);
    for (const char* size : {"\b\b\b100\r\x1b", "\b\b\b0\r\x1b"}) {
        Type(size);
        Viewer.EventsHandler.RunCommand(3530);
        EXPECT_EQ(Viewer.Scene.ShadowMapsDefaultSize(), 256u) << size;
    }
    Type("\b\b\b512\r");
    Viewer.EventsHandler.RunCommand(3530);
    EXPECT_EQ(Viewer.Scene.ShadowMapsDefaultSize(), 512u);

    // An empty name would match every node that has none: the query waits for a name, or for a cancel.
    Type("\r\x1b");
    Viewer.EventsHandler.RunCommand(34);
    EXPECT_NE(TryFindNode(Root(), TSphereNode::ClassInfo), nullptr);

    // The name is matched with its case; the count is reported.
    Type("Box*\r\r");
    Viewer.EventsHandler.RunCommand(34);
    EXPECT_EQ(TryFindNodeByName(Root(), TX3DNode::ClassInfo, "BoxA"), nullptr);
    EXPECT_NE(TryFindNodeByName(Root(), TX3DNode::ClassInfo, "Sphere"), nullptr);
    EXPECT_EQ(Viewer.Scene.Shapes().ShapesCount(), 1u);
}

TEST_F(EventsHandler, ReportsGoToTheClipboardWithDotsForDecimals)
{
    // The hidden window's system keeps no clipboard.
    RegisterClipboard(std::make_unique<TTarnClipboard>());
    Window.Visible = false;
    Viewer.Open();
    const auto report = [&](int item) {
        Clipboard().SetAsText({});
        Type("\x03");
        Viewer.EventsHandler.RunCommand(item);
        return Clipboard().GetAsText();
    };

    // The welcome scene has no URL.
    EXPECT_THAT(report(105), testing::HasSubstr(" \"\" \"-rt.png\" \\\n"));
    EXPECT_THAT(report(121), testing::StartsWith("\"\" sahne bilgisi:"));

    // Escape closes every report, the scene information, the About box and the warnings, without copying.
    for (const int item : {121, 131, 21}) {
        Clipboard().SetAsText({});
        Type("\x1b\x03");
        Viewer.EventsHandler.RunCommand(item);
        EXPECT_EQ(Clipboard().GetAsText(), "") << item;
        Application().ProcessAllMessages();
    }

    Load(R"(#X3D V3.2 utf8
PROFILE Interchange
Transform { translation 1.5 0 0 children Shape { geometry Box { size 2 4 0.5 } } })");
    EXPECT_THAT(report(109), testing::AllOf(testing::HasSubstr("  translation 1.5 0 0\n"),
                                            testing::EndsWith("      size 2 4 0.5\n    } } }\n")));

    // The camera as code, which the lines after it are, given another viewport.
    TTarnCamera& camera = *Viewer.MainViewport.Camera();
    camera.SetWorldView({{1.5f, -2, 10}, {0, 0, -1}, {0, 1, 0}});
    camera.SetGravityUp({0, 0, 1});
    EXPECT_EQ(report(104), "// Set camera vectors using Tarn Game Engine.\n"
                           "viewport.Camera()->SetWorldView({\n"
                           "  Vector3(1.50f, -2.00f, 10.00f), // position\n"
                           "  Vector3(0.00f, 0.00f, -1.00f), // direction\n"
                           "  Vector3(0.00f, 1.00f, 0.00f)  // up (current)\n"
                           "});\n"
                           "viewport.Camera()->SetGravityUp(Vector3(0.00f, 0.00f, 1.00f));\n");
    TTarnViewport& viewport = *Viewer.Viewports.Extra()[0];
    // Set camera vectors using Tarn Game Engine.
    viewport.Camera()->SetWorldView({
        Vector3(1.50f, -2.00f, 10.00f), // position
        Vector3(0.00f, 0.00f, -1.00f),  // direction
        Vector3(0.00f, 1.00f, 0.00f)    // up (current)
    });
    viewport.Camera()->SetGravityUp(Vector3(0.00f, 0.00f, 1.00f));
    EXPECT_EQ(viewport.Camera()->WorldView(), camera.WorldView());
    EXPECT_EQ(viewport.Camera()->GravityUp(), camera.GravityUp());

    // A closed box has no border edges.
    EXPECT_THAT(report(129), testing::HasSubstr("Detected border edges: 0."));
    EXPECT_THAT(report(131), testing::StartsWith("Marlo3D — 3D Model Görüntüleyici\n"));
    // A model of no file cannot be opened again.
    EXPECT_FALSE(Window.MainMenu()->FindItem([](const TMenuItem& item) { return item.IntData == 15; })->Enabled());
}

TEST_F(EventsHandler, DisplayOptionsKeepOnlyWhatDiffersFromTheirDefaults)
{
    TTarnConfig config;
    config.LoadEmpty("test:/settings.xml");
    TDisplayOptions options;
    options.LoadFromConfig(config, Window);
    EXPECT_EQ(options.BGColor, TDisplayOptions::DefaultBGColor);
    EXPECT_TRUE(options.ShowBBox && options.ShowStatus);
    EXPECT_FALSE(EnableBlockingDownloads);

    options.BGColor = {1, 0, 0, 1};
    options.InitialShowStatus = false;
    EnableBlockingDownloads = true;
    options.SaveToConfig(config);
    EnableBlockingDownloads = false;
    TDisplayOptions reread;
    reread.LoadFromConfig(config, Window);
    EXPECT_EQ(reread.BGColor, TTarnColor(1, 0, 0, 1));
    EXPECT_FALSE(reread.ShowStatus);
    EXPECT_TRUE(EnableBlockingDownloads);

    reread.BGColor = TDisplayOptions::DefaultBGColor;
    reread.InitialShowStatus = true;
    EnableBlockingDownloads = false;
    reread.SaveToConfig(config);
    const std::string saved = config.SaveToString();
    for (const char* key : {"x=", "initial_show_status", "network"})
        EXPECT_THAT(saved, testing::Not(testing::HasSubstr(key)));
}

TEST_F(EventsHandler, CollectsTheWarningsOfTheScene)
{
    WritelnWarning("VRML/X3D", "Unknown node");
    EXPECT_THAT(Viewer.SceneWarnings.Lines(), testing::ElementsAre("VRML/X3D: Unknown node"));
}

TEST_F(EventsHandler, EachWarningOfTheSceneNamesItsFile)
{
    // As the terminal names them: the model, and a file that it inlines from beside it or from below it.
    const TTemporaryFolder folder;
    const std::string header = "#X3D V3.2 utf8\nPROFILE Interchange\n";
    folder.Write("sub/inner.x3dv", header + "NoNodeInside { }");
    folder.Write("beside.x3dv", header + "NoNodeBeside { } Inline { url \"sub/inner.x3dv\" }");
    ASSERT_TRUE(
        Viewer.LoadScene(folder.Write("outer.x3dv", header + "NoNodeOutside { } Inline { url \"beside.x3dv\" }")));
    std::vector<std::string> lines;
    std::ranges::copy_if(Viewer.SceneWarnings.Lines(), std::back_inserter(lines),
                         [](const std::string& line) { return line.find("Unknown node") != std::string::npos; });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0], testing::StartsWith("outer.x3dv: VRML/X3D: Unknown node of type \"NoNodeOutside\""));
    EXPECT_THAT(lines[1], testing::StartsWith("beside.x3dv: VRML/X3D: Unknown node of type \"NoNodeBeside\""));
    EXPECT_THAT(lines[2], testing::StartsWith("sub/inner.x3dv: VRML/X3D: Unknown node of type \"NoNodeInside\""));
}

} // namespace
} // namespace tarn
