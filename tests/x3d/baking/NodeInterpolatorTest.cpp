/*
 * Key scenes are baked into frame sequences, the sequences are built into a playable X3D graph,
 * and the comparison and blending beneath both are tested on their own.
 * CheckNodesStructurallyEqual decides whether two graphs may be blended, NodesLerp blends them,
 * and NodesMerge tells whether they can count as one. Much of the checking compares node
 * addresses, because unchanged parts are to be shared between frames and not copied.
 */
#include "x3d/baking/NodeInterpolator.h"

#include "base/Guards.h"
#include "images/Image.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"
#include "x3d/Register.h"
#include "x3d/baking/NodesLerp.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/eventutilities/IntegerSequencerNode.h"
#include "x3d/nodes/geometry3d/BoxNode.h"
#include "x3d/nodes/grouping/GroupingNodes.h"
#include "x3d/nodes/navigation/CollisionNode.h"
#include "x3d/nodes/networking/InlineNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shaders/ComposedShaderNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"
#include "x3d/nodes/vrml1/SeparatorNode_1.h"

#include <set>

namespace tarn {
namespace {

using testing::ElementsAre;
using TAnimation = TNodeInterpolator::TAnimation;

// A child of another type, or none, ends the test with a message instead of a null pointer. The
// reference stays valid only as long as the group holds the child.
template <class T>
T& Child(const TAbstractGroupingNode& group, size_t index)
{
    T* child = NodeCast<T>(group.FdChildren.Item(index));
    if (!child)
        throw EError("Child {} is a {}", index, group.FdChildren.Item(index)->X3DType());
    return *child;
}

/// A box at `x`.
TNodePtr<TX3DRootNode> Key(float x, std::string_view name = "Mover")
{
    const auto shape = MakeNode<TShapeNode>();
    shape->SetGeometry(MakeNode<TBoxNode>());
    // The name sits on the transform, so two keys with different names differ in structure and
    // cannot be blended.
    const auto transform = MakeNode<TTransformNode>(name);
    transform->SetTranslation({x, 0, 0});
    transform->FdChildren.Add(shape);

    auto root = MakeNode<TX3DRootNode>();
    // A scale other than 1 shows whether the frames take it over from their keys.
    root->Scale = 2;
    root->FdChildren.Add(transform);
    return root;
}

TAnimation Animation(std::vector<TNodePtr<TX3DRootNode>> keys, std::vector<float> times, std::string name = "walk")
{
    // The closing 10 is the number of frames per second, from which the frame counts in these
    // tests follow.
    return {{.Name = std::move(name)}, std::move(keys), std::move(times), 10};
}

// Counts nodes by address, so a node that serves several frames counts once.
size_t DistinctFrames(const TNodeInterpolator::TBakedAnimation& baked)
{
    std::set<TX3DNode*> frames;
    for (const auto& frame : baked.Nodes)
        frames.insert(frame.Get());
    return frames.size();
}

TEST(NodeInterpolator, FramesBetweenKeysShareWhatDoesNotChange)
{
    // Two seconds at 10 frames each make 20 steps, and the starting frame makes 21. X runs from 0
    // to 20 over them, so frame `index` lies at X = `index`.
    const auto baked = TNodeInterpolator::BakeToSequence(Animation({Key(0), Key(20)}, {1, 3}));
    ASSERT_EQ(baked.Nodes.size(), 21u);
    EXPECT_EQ(baked.Duration(), 2);

    // The box is the same in both keys, so every frame is to hold this very shape, and not an
    // equal one.
    const TX3DNode* shape = Child<TTransformNode>(*baked.Nodes[0], 0).FdChildren.Item(0);
    for (size_t index = 0; index < baked.Nodes.size(); ++index) {
        const auto& transform = Child<TTransformNode>(*baked.Nodes[index], 0);
        EXPECT_FLOAT_EQ(transform.Translation().X, index);
        EXPECT_EQ(transform.X3DName(), "Mover");
        EXPECT_EQ(transform.FdChildren.Item(0), shape);
        EXPECT_EQ(baked.Nodes[index]->Scale, 2);
    }
}

TEST(NodeInterpolator, CountsFramesForEachInterval)
{
    // The count is one starting frame plus, for each interval, its seconds times 10 times the
    // smoothness, rounded, but at least one. Times 0, 0.01 and 1 give 1 + 1 + 10 = 12, as 0.1 is
    // raised to 1 and 9.9 rounds to 10. A smoothness of 0.25 gives 1 + 2 = 3, and 0 leaves 1 + 1 =
    // 2. Equal keys share one node over 11 frames, and keys of different structure are shown in
    // turn, unblended, which makes two.
    const struct {
        TAnimation Keys;
        float Smoothness;
        size_t Frames, Distinct;
    } cases[] = {
        {Animation({Key(0)}, {0}), 1, 1, 1},
        {Animation({Key(5), Key(5)}, {0, 1}), 1, 11, 1},
        {Animation({Key(0), Key(1, "Other")}, {0, 1}), 1, 11, 2},
        {Animation({Key(0), Key(1), Key(2)}, {0, 0.01f, 1}), 1, 12, 12},
        {Animation({Key(0), Key(1)}, {0, 1}), 0.25f, 3, 3},
        {Animation({Key(0), Key(1)}, {0, 1}), 0, 2, 2},
    };
    for (const auto& each : cases) {
        const TScopedValue smoothness(BakedAnimationSmoothness, each.Smoothness);
        const auto baked = TNodeInterpolator::BakeToSequence(each.Keys);
        // The difference of the pointers is the index of the failing case.
        EXPECT_EQ(baked.Nodes.size(), each.Frames) << &each - cases;
        EXPECT_EQ(DistinctFrames(baked), each.Distinct) << &each - cases;
    }

    // Some 1e31 frames would be needed, so baking has to refuse before it allocates them.
    EXPECT_ERROR(TNodeInterpolator::BakeToSequence(Animation({Key(0), Key(1)}, {0, 1e30f})), EX3DError, "frames");
}

TEST(NodeInterpolator, BuildsAPlayerForEachAnimation)
{
    // "stand" has a single frame. "walk" has three: 0.25 seconds at 10 frames make 2.5, taken as
    // 2, plus the starting one.
    TNodeInterpolator::TAnimationList animations{Animation({Key(0)}, {0}, "stand"),
                                                 Animation({Key(0), Key(1)}, {0, 0.25f})};
    // With version 1.0 the frame is wrapped in a VRML 1.0 separator, checked further down.
    animations[0].KeyNodes[0]->ForceVersion = TX3DVersion{1, 0};
    animations[1].Backwards = animations[1].Loop = true;
    animations[1].BoundingBox = TBox3D({0, 0, 0}, {2, 4, 6});
    const auto root = TNodeInterpolator::LoadToX3D(animations);

    std::vector<std::string> routes;
    for (const auto& route : root->Statements().Routes)
        routes.push_back(route->SourceNode()->X3DName() + " > " + route->DestinationNode()->X3DName());
    ASSERT_EQ(routes.size(), 8u);
    // Each animation adds four routes, so the last four belong to "walk". Its time sensor drives
    // the sequencer, which picks the frame, and also a trigger, which makes the outer switch show
    // this animation.
    EXPECT_THAT(std::span(routes).subspan(4),
                ElementsAre("walk > walk_IntegerSequencer", "walk_IntegerSequencer > walk_Switch_ChooseAnimationFrame",
                            "walk > walk_ValueTrigger", "walk_ValueTrigger > ChooseAnimation"));
    EXPECT_EQ(root->Statements().Exports.size(), 2u);
    // Playing backwards after forwards doubles the 0.25 seconds.
    EXPECT_EQ(Child<TTimeSensorNode>(*root, 2).CycleInterval(), 0.5);
    EXPECT_TRUE(Child<TTimeSensorNode>(*root, 2).Loop());
    // The trigger sends 1, the index of "walk" among the children of the outer switch.
    EXPECT_EQ(root->FdChildren.Item(3)->Field("whichChoice").As<TSFInt32>()->Value(), 1);

    const auto& chooseAnimation = Child<TSwitchNode>(*root, 4);
    const auto& stand = Child<TGroupNode>(Child<TCollisionNode>(chooseAnimation, 0), 0);
    EXPECT_TRUE(Child<TSwitchNode>(stand, 1).FdChildren.Item(0)->Is<TSeparatorNode_1>());

    const auto& walk = Child<TCollisionNode>(chooseAnimation, 1);
    // The proxy box stands at the centre of the bounding box, halfway between 0, 0, 0 and 2, 4, 6.
    EXPECT_EQ(NodeCast<TTransformNode>(walk.Proxy())->Translation(), TVector3(1, 2, 3));
    const auto& sequencer = Child<TIntegerSequencerNode>(Child<TGroupNode>(walk, 0), 0);
    // The three frames run forwards and then back, the last one shown twice, so six values share
    // the cycle evenly and each starts at a multiple of 1/6.
    EXPECT_THAT(sequencer.KeyValue(), ElementsAre(0, 1, 2, 2, 1, 0));
    EXPECT_THAT(sequencer.Key(), ElementsAre(0, 1 / 6.f, 2 / 6.f, 3 / 6.f, 4 / 6.f, 5 / 6.f));

    EXPECT_ERROR(TNodeInterpolator::LoadToX3D({Animation({Key(0)}, {0}, "")}), EError, "empty names");
}

TEST(NodesLerp, StructureCoversCountsPixelsAndDirectories)
{
    // The base addresses differ in the file but not in the directory, so a relative address means
    // the same in both. From "/b/" it would lead elsewhere, and the nodes no longer match.
    const auto points1 = MakeNode<TCoordinateNode>("", "file:///a/1.x3d");
    const auto points2 = MakeNode<TCoordinateNode>("", "file:///a/2.x3d");
    EXPECT_TRUE(CheckNodesStructurallyEqual(*points1, *points2));
    EXPECT_FALSE(CheckNodesStructurallyEqual(*points1, *MakeNode<TCoordinateNode>("", "file:///b/1.x3d")));
    // One point against none is a difference in count, which leaves nothing to blend the point
    // with.
    points2->SetPoint({{1, 2, 3}});
    EXPECT_FALSE(CheckNodesStructurallyEqual(*points1, *points2));

    const auto texture = [](uint8_t gray) {
        auto image = std::make_shared<TGrayscaleImage>(1, 1);
        *image->PixelPtr(0, 0) = gray;
        auto node = MakeNode<TPixelTextureNode>();
        node->FdImage.SetValue(image);
        return node;
    };
    // Each call makes a new image, so equality has to come from the pixels and not from the
    // address.
    EXPECT_TRUE(CheckNodesStructurallyEqual(*texture(1), *texture(1)));
    EXPECT_FALSE(CheckNodesStructurallyEqual(*texture(1), *texture(2)));
}

TEST(NodesLerp, InterpolatesDeclaredFieldsAndKeepsWeakLinks)
{
    const auto shader = [](float time, const TNodeRef& linked, std::string_view name = "time", bool exposed = true) {
        auto node = MakeNode<TComposedShaderNode>();
        node->AddCustomField(CreateField<TSFFloat>(name, exposed, time));
        node->FdMetadata.SetWeakLink(true);
        node->FdMetadata.SetValue(linked);
        return node;
    };
    // A weak link does not keep its node alive, so the test holds both targets itself.
    const TNodeRef box = MakeNode<TBoxNode>(), group = MakeNode<TGroupNode>();
    const TNodeRef from = shader(2, box), to = shader(6, group);
    // The linked nodes are a box and a group, yet the shaders match: what lies behind a weak link
    // is not compared. The name of a declared field and whether it is exposed do count.
    ASSERT_TRUE(CheckNodesStructurallyEqual(*from, *to));
    EXPECT_FALSE(CheckNodesStructurallyEqual(*from, *shader(6, group, "speed")));
    EXPECT_FALSE(CheckNodesStructurallyEqual(*from, *shader(6, group, "time", false)));

    const TNodeRef between = NodesLerp(0.25f, *from, *to);
    // A quarter of the way from 2 to 6 is 2 + 0.25 * 4 = 3. The link cannot be blended and comes
    // from the first shader, still weak.
    EXPECT_EQ(between->Field("time").As<TSFFloat>()->Value(), 3);
    EXPECT_TRUE(between->Field("time").IsInterfaceDeclaration());
    EXPECT_EQ(between->Field("metadata").As<TSFNode>()->Value(), box.Get());
    EXPECT_TRUE(between->Field("metadata").As<TSFNode>()->WeakLink());
}

TEST(NodesLerp, InterpolatesWhatInlinesLoad)
{
    RegisterX3D();
    const TTemporaryFolder folder;
    const auto inlined = [&](int x) {
        auto node = MakeNode<TInlineNode>();
        // Each node gets a file of its own, "0.wrl" or "4.wrl", in one folder, so just the
        // translation inside differs. The doubled braces are how the format string writes single
        // ones.
        node->SetUrl({folder.Write(FormatDot("{}.wrl", x),
                                   FormatDot("#VRML V2.0 utf8\nTransform {{ translation {} 0 0 }}", x))});
        return node;
    };
    const TNodeRef from = inlined(0), to = inlined(4);
    ASSERT_TRUE(CheckNodesStructurallyEqual(*from, *to));

    const TNodeRef between = NodesLerp(0.5f, *from, *to);
    // The blended content has to survive this call: reading either file again would give 0 or 4
    // instead of the halfway 2.
    NodeCast<TInlineNode>(between)->LoadInlined(false);
    ASSERT_EQ(between->VRML1Children().size(), 1u);
    EXPECT_EQ(Child<TTransformNode>(*NodeCast<TX3DRootNode>(between->VRML1Children()[0]), 0).Translation().X, 2);
}

TEST(NodesLerp, NodesUsedTwiceStayShared)
{
    // Every level uses the level below twice, so 60 levels hold few nodes but 2^60 paths to the
    // transform. Code that followed each path instead of remembering the nodes it has seen would
    // not finish.
    const auto doubling = [](float x) {
        TNodeRef node = Key(x);
        for (int level = 0; level < 60; ++level) {
            const auto group = MakeNode<TGroupNode>();
            group->SetChildren({node, node});
            node = group;
        }
        return node;
    };
    const TNodeRef from = doubling(0), to = doubling(1);
    ASSERT_TRUE(CheckNodesStructurallyEqual(*from, *to));
    EXPECT_FALSE(NodesMerge(*to, *from));

    const TNodeRef between = NodesLerp(0.5f, *from, *to);
    const TNodeSpan children = NodeCast<TGroupNode>(between)->Children();
    // The result shares its children as the sources do, or it would itself grow to 2^60 copies.
    EXPECT_EQ(children[0], children[1]);
}

} // namespace
} // namespace tarn
