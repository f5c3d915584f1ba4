/*
 * Turns small trees of transforms and cameras into X3D nodes and reads the result back through the
 * fields and searches of the graph. The trees cover the order of the children, transforms that
 * several parents share, and both projections of a camera.
 */
#include "scene/export/BuildNode.h"

#include "support/MathMatchers.h"
#include "transform/camera/Camera.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/navigation/OrthoViewpointNode.h"
#include "x3d/nodes/navigation/ViewpointNode.h"

namespace tarn {
namespace {

// Supplies a node of its own through InternalBuildNodeInside, which the builder has to place among
// the children.
struct TWithContent : TTarnTransform, TNodeExportable {
    TNodeRef InternalBuildNodeInside() const override { return MakeNode<TGroupNode>("Content"); }
};

TEST(BuildNode, GivesTheContentThenTheLastingChildren)
{
    TWithContent parent;
    TTarnTransform helper, child;
    // The transient helper is added first but must leave no node, so the count is 2: the content
    // and Child.
    helper.SetTransient();
    child.SetName("Child");
    child.SetTranslation({1, 2, 3});
    parent.Add(helper);
    parent.Add(child);

    const auto node = InternalBuildNode(parent);
    EXPECT_EQ(node->Rotation(), TVector4(0, 0, 1, 0));
    ASSERT_EQ(node->FdChildren.Count(), 2u);
    EXPECT_EQ(node->FdChildren.Item(0)->X3DName(), "Content");
    EXPECT_EQ(FindNodeByName<TTransformNode>(*node, "Child").Translation(), Vector3(1, 2, 3));
}

TEST(BuildNode, ATransformHeldInSeveralPlacesIsOneSharedNode)
{
    // Each level holds the next through two others: 2^40 paths lead to the last.
    constexpr int Levels = 40;
    std::array<TTarnTransform, Levels + 1> levels;
    std::array<std::array<TTarnTransform, 2>, Levels> holders;
    for (int i = 0; i < Levels; ++i)
        for (TTarnTransform& holder : holders[i]) {
            // Adding the same transform to both holders is what makes the number of paths double
            // at each level.
            levels[i].Add(holder);
            holder.Add(levels[i + 1]);
        }
    levels[Levels].SetName("Last");

    // The children of a transform's child, or none where the child is no transform.
    const auto childrenOf = [](const TX3DNode* node) {
        const auto* transform = NodeCast<TTransformNode>(node);
        return transform ? std::vector(transform->FdChildren.begin(), transform->FdChildren.end())
                         : std::vector<TX3DNode*>();
    };
    const auto node = InternalBuildNode(levels[0]);
    const TX3DNode* level = node.Get();
    for (int i = 0; i < Levels; ++i) {
        const std::vector<TX3DNode*> holders = childrenOf(level);
        ASSERT_EQ(holders.size(), 2u);
        const std::vector<TX3DNode*> first = childrenOf(holders[0]);
        ASSERT_EQ(first.size(), 1u);
        // The pointers are compared, not the contents: both holders must lead to the very same
        // node. Following one of them is then enough to reach the next level.
        EXPECT_EQ(childrenOf(holders[1]), first);
        level = first[0];
    }
    EXPECT_EQ(level->X3DName(), "Last");
}

TEST(BuildNode, TurnsACameraIntoAViewpoint)
{
    TTarnCamera camera;
    camera.Perspective().SetFieldOfView(1);
    camera.Perspective().SetFieldOfViewAxis(TFieldOfViewAxis::faVertical);

    const auto node = InternalBuildNode(camera);
    const auto& viewpoint = FindNode<TViewpointNode>(*node);
    EXPECT_EQ(viewpoint.FieldOfView(), 1);
    EXPECT_TRUE(viewpoint.FieldOfViewForceVertical());
    EXPECT_EQ(viewpoint.Position(), Vector3(0, 0, 0));

    camera.SetProjectionType(TProjectionType::ptOrthographic);
    camera.Orthographic().SetOrigin({0.5f, 0.25f});
    // Size 4 by 8 with origin (0.5, 0.25) runs from -0.5 * 4 = -2 to 2 across and from -0.25 * 8 =
    // -2 to 6 up. A width of 0 takes the height, so it runs from -4 to 4. Two zeros give the
    // square from -1 to 1, whatever the origin.
    const std::pair<TVector2, TVector4> cases[] = {
        {{4, 8}, {-2, -2, 2, 6}},
        {{0, 8}, {-4, -2, 4, 6}},
        {{0, 0}, {-1, -1, 1, 1}},
    };
    for (const auto& [size, edges] : cases) {
        camera.Orthographic().SetWidth(size.X);
        camera.Orthographic().SetHeight(size.Y);
        // The node built in this expression lives until its end, so its edges are read before it
        // goes.
        EXPECT_EQ(FindNode<TOrthoViewpointNode>(*InternalBuildNode(camera)).FieldOfViewRectangle().ToX3DVector(),
                  edges);
    }
}

} // namespace
} // namespace tarn
