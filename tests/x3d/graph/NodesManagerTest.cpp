/*
 * Checks how node classes are registered and then found by type name and version, or by URN. The
 * first test uses a manager of its own, so its registrations do not touch the shared one, which
 * the other two tests query for the built-in classes.
 */
#include "x3d/graph/NodesManager.h"

#include "support/Errors.h"
#include "x3d/nodes/grouping/GroupingNodes.h"

namespace tarn {
namespace {

// Both share the type name "Group" and differ in the versions they accept, so the order of
// registration decides between them.
const TNodeClass OldGroup = {.ClassName = "TOldGroup", .X3DType = "Group", .Versions = TNodeVersions::Vrml1};
const TNodeClass AnyGroup = {.ClassName = "TAnyGroup", .X3DType = "Group"};

TEST(NodesManager, TheFirstClassThatAcceptsTheVersionWins)
{
    TNodesManager manager;
    manager.RegisterNodeClasses({&OldGroup, &TGroupNode::ClassInfo, &AnyGroup});
    EXPECT_EQ(manager.X3DTypeToClass("Group", {0, 0}), &OldGroup);
    // OldGroup is first in line but does not accept 2.0, so the search goes on to the next class.
    EXPECT_EQ(manager.X3DTypeToClass("Group", {2, 0}), &TGroupNode::ClassInfo);
    EXPECT_EQ(manager.X3DTypeToClass("group", {2, 0}), nullptr);

    manager.UnRegisterNodeClass(OldGroup);
    EXPECT_EQ(manager.X3DTypeToClass("Group", {1, 0}), &AnyGroup);

    // Passing false tolerates a class that is no longer registered; by default the same call
    // throws.
    manager.UnRegisterNodeClass(OldGroup, false);
    EXPECT_ERROR(manager.UnRegisterNodeClass(OldGroup), ENodesManagerError, "\"TOldGroup\" was not registered");
    EXPECT_ERROR(manager.RegisterNodeClass(AnyGroup), ENodesManagerError, "TAnyGroup was already registered");
    EXPECT_ERROR(manager.RegisterNodeClass(TX3DNode::ClassInfo), ENodesManagerError, "empty ClassX3DType");
}

TEST(NodesManager, FindsClassesByUrn)
{
    EXPECT_EQ(NodesManager().URNToClass("urn:web3d:x3d:node:Transform", {3, 0}), &TTransformNode::ClassInfo);
    // The prefix with no type name after it finds nothing.
    EXPECT_EQ(NodesManager().URNToClass("urn:web3d:x3d:node:", {3, 0}), nullptr);
    EXPECT_EQ(NodesManager().URNToClass("urn:other:node:Transform", {3, 0}), nullptr);
}

// Members find their node by their distance from it, which a hand-written class could upset by the order of its bases.
TEST(NodesManager, EveryClassMakesNodesWhoseMembersKnowThem)
{
    for (const TNodeClass* nodeClass : NodesManager().Registered()) {
        SCOPED_TRACE(nodeClass->ClassName);
        const TNodeRef node = nodeClass->Create();
        EXPECT_EQ(&node->Class(), nodeClass);
        for (const TX3DField& field : node->Fields()) {
            // An assertion ends the test at the first wrong parent, before the node is searched by
            // that field's name.
            ASSERT_EQ(field.ParentNode(), node.Get());
            EXPECT_NE(node->FindField(field.X3DName()), nullptr);
        }
        for (const TX3DEvent& event : node->Events())
            ASSERT_EQ(event.ParentNode(), node.Get());
    }
}

} // namespace
} // namespace tarn
