/*
 * Checks how names are bound while a scene is read and how clashes are resolved afterwards. The
 * fixture's root owns the nodes, and the name scopes are filled by hand in place of a reader.
 * Names must then be handed to the root with ExtractNames before they are fixed, so that imports
 * and exports can follow the renaming.
 */
#include "support/Errors.h"
#include "support/Warnings.h"
#include "x3d/graph/NameScopes.h"
#include "x3d/graph/PrototypeNode.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/grouping/TransformNode.h"

namespace tarn {
namespace {

using namespace testing;

struct NamesTest : Test {
    // The root's children keep the node alive after the local pointer is gone, so the reference
    // holds until the node is removed from the root.
    TTransformNode& Add(std::string_view name)
    {
        const auto node = MakeNode<TTransformNode>(name);
        Root->FdChildren.Add(node);
        return *node;
    }

    std::string FixedNames()
    {
        Root->InternalFixNodeNames();
        std::string names;
        for (const TX3DNode* child : Root->FdChildren)
            names += child->X3DName() + " ";
        return names;
    }

    TNodePtr<TX3DRootNode> Root = MakeNode<TX3DRootNode>();
    TNameScopes Names;
    TCapturedWarnings Warnings;
};

TEST_F(NamesTest, TheLaterBindingWinsAndFreedNodesAreForgotten)
{
    TX3DNode& first = Add("A");
    TX3DNode& second = Add("A");
    // Binding with false marks the node as still being read. Completing the same node with true
    // gives no warning, so the single warning below comes from the second node taking over the
    // name.
    Names.Nodes.Bind(first, false);
    EXPECT_TRUE(Names.Nodes.NodeDuringReading(first));
    Names.Nodes.Bind(first, true);
    Names.Nodes.Bind(second, true);
    EXPECT_THAT(Warnings.Texts(), ElementsAre(HasSubstr("\"A\" used multiple times")));
    EXPECT_FALSE(Names.Nodes.Bound(first));

    // The moved table must still notice freed nodes: deleting the first leaves "A" with the
    // second, and clearing the rest leaves it null.
    const TX3DNodeNames moved = std::move(Names.Nodes);
    Root->FdChildren.Delete(0);
    EXPECT_EQ(moved.Bound("A").Node, &second);
    Root->FdChildren.Clear();
    EXPECT_EQ(moved.Bound("A").Node, nullptr);
}

TEST_F(NamesTest, APrototypeBodySeesOuterPrototypesWhileTheyLive)
{
    auto prototype = std::make_shared<TX3DPrototype>();
    prototype->X3DName = "P";
    Names.Prototypes.Bind(prototype);
    Names.Nodes.Bind(Add("A"), true);

    // The inner scope looks outward for prototypes but not for nodes, so "A" stays unknown inside
    // the body.
    const TNameScopes body(&Names);
    EXPECT_EQ(body.Prototypes.Bound("P"), prototype);
    EXPECT_EQ(body.Bound("A").Node, nullptr);
    prototype = nullptr;
    EXPECT_EQ(body.Prototypes.Bound("P"), nullptr);
}

TEST_F(NamesTest, ImportsAndExportsKeepTheirMeaningThroughRenaming)
{
    // These two are never bound. They hold the names first, which forces the bound nodes after
    // them to become I_2 and Door_2.
    Add("I");
    Add("Door");
    Names.Nodes.Bind(Add("I"), true);
    TX3DNode& door = Add("Door");
    Names.Importable["I"].Bind(door, true);

    const auto import = Root->EditStatements().Imports.emplace_back(std::make_shared<TX3DImport>());
    import->ImportedNodeAlias = "Gate";
    // The first two attempts lack an inline name and then a node name, and each gives a warning.
    // The third is complete and binds "Gate".
    Names.DoImport(*import);
    import->InlineNodeName = "I";
    Names.DoImport(*import);
    import->ImportedNodeName = "Door";
    Names.DoImport(*import);

    const auto exported = Root->EditStatements().Exports.emplace_back(std::make_shared<TX3DExport>());
    // "Door" is known only inside the inline, so exporting it warns, while the import alias "Gate"
    // can be exported.
    Names.DoExport(exported, "Door");
    Names.DoExport(exported, "Gate");
    EXPECT_THAT(Warnings.Texts(), ElementsAre(HasSubstr("cannot IMPORT"), HasSubstr("not found in inline \"I\""),
                                              HasSubstr("Exported node name \"Door\" not found")));

    Names.ExtractNames(*Root);
    EXPECT_EQ(FixedNames(), "I Door I_2 Door_2 ");
    EXPECT_EQ(Root->ImportedNames.Bound("Gate").Node, &door);
    EXPECT_EQ(import->InlineNodeName, "I_2");
    EXPECT_EQ(Root->ExportedNames.at(0).lock()->ExportedName(), "Door");
}

TEST_F(NamesTest, ClashesAreNumberedAndRouteEndsNamed)
{
    // A clash counts on from a number already at the end, so the second W_7 becomes W_8, while P_
    // has none and becomes P__2. The original Box_2 comes after the generated Box_2 and Box_3, so
    // it ends as Box_4.
    for (const char* name : {"Box", "Box", "Box", "Box_2", "W_7", "W_7", "P_", "P_", "Z_0", "Z_0"})
        Add(name);
    // The same node listed twice does not clash with itself and stays Box.
    Root->FdChildren.Add(Root->FdChildren.Item(0));
    TTransformNode& source = Add("");
    AddRoute(*Root, source.FdScale, Add("").FdScale);

    EXPECT_EQ(FixedNames(), "Box Box_2 Box_3 Box_4 W_7 W_8 P_ P__2 Z_0 Z_1 Box Transform Transform_2 ");
}

TEST_F(NamesTest, AnInstanceAndItsSourceShareOneName)
{
    const auto prototype = std::make_shared<TX3DPrototype>();
    prototype->Node = MakeNode<TX3DRootNode>();
    prototype->Node->FdChildren.Add(MakeNode<TTransformNode>());
    for (int i = 0; i < 2; ++i)
        Root->FdChildren.Add(CreatePrototypeNode("X", "", prototype)->Instantiate());

    EXPECT_EQ(FixedNames(), "X X_2 ");
    for (const TX3DNode* instance : Root->FdChildren)
        EXPECT_EQ(instance->PrototypeInstanceSourceNode()->X3DName(), instance->X3DName());
}

} // namespace
} // namespace tarn
