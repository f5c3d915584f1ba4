/*
 * Implements the items that own other items, and the two ways in which positions travel through
 * them. A move goes down: `FastTransformUpdateCore` hands the children the outer transformation,
 * changed by the group where it has an effect of its own. A question goes up:
 * `ChildrenTransformation` and `OuterFromAbove` call each other until a group knows its place or
 * the top is reached, and `Inside` is applied on the way back. Listings go down too, narrowed by
 * `ActiveChildren` in a Switch or an LOD.
 */
#include "scene/shapes/ShapeTreeGroups.h"

#include "base/Log.h"
#include "scene/SceneCore.h"
#include "scene/changes/ChangeLog.h"
#include "x3d/graph/KeyRange.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/navigation/LODNode.h"

namespace tarn {

TShapeTreeGroup::TShapeTreeGroup(TTarnSceneCore* parentScene, TX3DNode* node) : TShapeTree(parentScene), FNode(node) {}

// The result refers to the item, not to the pointer that owns it, so it survives the step from
// `FOnlyChild` to the vector. A span from `Children` does not, and must be fetched again after an
// addition.
TShapeTree& TShapeTreeGroup::AddChild(std::unique_ptr<TShapeTree> child)
{
    child->FParent = this;
    child->FDepth = Depth() + 1;
    InvalidateMaxShapesCount();
    if (ParentScene())
        ParentScene()->InternalIncShapesHash();
    if (!FOnlyChild && FChildren.empty())
        return *(FOnlyChild = std::move(child));
    // The first child moves into the vector ahead of the second, which keeps the order, and leaves
    // `FOnlyChild` null, so `Children` turns to the vector.
    if (FOnlyChild) {
        FChildren.reserve(2);
        FChildren.push_back(std::move(FOnlyChild));
    }
    return *FChildren.emplace_back(std::move(child));
}

TShapeTreeGroup::TChildren TShapeTreeGroup::Children() const
{
    return FOnlyChild ? TChildren(&FOnlyChild, 1) : TChildren(FChildren);
}

// With 3 children, 2 gives the last one, while 3 or -1 gives an empty span, so nothing is listed.
TShapeTreeGroup::TChildren TShapeTreeGroup::OnlyChild(int64_t index) const
{
    const TChildren children = Children();
    return index >= 0 && index < std::ssize(children) ? children.subspan(index, 1) : TChildren();
}

size_t TShapeTreeGroup::MaxShapesCountCore()
{
    size_t count = 0;
    // Uses the counts cached in the children, so an addition makes only the items above it count
    // again. Inactive children count too, which makes this an upper bound for a filtered list.
    for (const auto& child : Children())
        count += child->MaxShapesCount();
    return count;
}

void TShapeTreeGroup::AppendShapes(TShapeList& shapes, TShapeFilter filter)
{
    // An invisible group cuts off its whole subtree, but only for a filter that asks for visible
    // shapes.
    const TBoundedNodeFunctionality* bounded = filter.OnlyVisible && FNode ? FNode->BoundedFunctionality() : nullptr;
    if (bounded && !bounded->Visible())
        return;

    for (const auto& child : filter.OnlyActive ? ActiveChildren() : Children())
        child->AppendShapes(shapes, filter);
}

bool TShapeTreeGroup::FastTransformUpdateCore(const TTransformation& transformation)
{
    bool visibleChange = false;
    // A short-circuiting `||` would skip the children after the first that reports a change, and
    // leave them in the old place.
    for (const auto& child : Children())
        visibleChange |= child->FastTransformUpdateCore(transformation);
    return visibleChange;
}

TTransformation TShapeTreeGroup::ChildrenTransformation() const
{
    if (std::optional<TTransformation> known = KnownInside())
        return *std::move(known);
    return Inside(OuterFromAbove());
}

TTransformation TShapeTreeGroup::OuterFromAbove() const
{
    // Only groups have children.
    const auto* parent = static_cast<const TShapeTreeGroup*>(FParent);
    return parent ? parent->ChildrenTransformation() : TTransformation();
}

bool TShapeTreeGroup::EnumerateTextures(TEnumerateShapeTexturesFunction visit)
{
    const TTexturesOfLightsRemembered remembered;
    return std::ranges::any_of(Children(), [&](const auto& child) { return child->EnumerateTextures(visit); });
}

std::string TShapeTreeGroup::DebugInfo(const std::string& indent) const
{
    std::string info = TShapeTree::DebugInfo(indent);
    const TChildren children = Children();
    // The prefix becomes the child's own indent, so the numbers chain into a path from the item
    // first asked.
    for (size_t i = 0; i < children.size(); ++i)
        info += children[i]->DebugInfo(FormatDot("{}  {:3}:", indent, i));
    return info;
}

TShapeTreeSwitch::TShapeTreeSwitch(TTarnSceneCore* parentScene, TSwitchNode& node) : TShapeTreeGroup(parentScene, &node)
{}

TSwitchNode& TShapeTreeSwitch::SwitchNode() const
{
    return static_cast<TSwitchNode&>(*GroupNode());
}

TShapeTreeGroup::TChildren TShapeTreeSwitch::ActiveChildren() const
{
    return OnlyChild(SwitchNode().WhichChoice());
}

std::string TShapeTreeSwitch::DebugInfoWithoutChildren() const
{
    return FormatDot("Switch ({})", SwitchNode().X3DName());
}

TShapeTreeTransform::TShapeTreeTransform(TTarnSceneCore* parentScene, TX3DNode& node,
                                         const TX3DGraphTraverseState& outerState)
    : TShapeTreeGroup(parentScene, &node), FInnerScale(Inside(outerState.Transformation).Scale)
{
    if (outerState.Humanoid || outerState.Skin || outerState.LocalFog)
        FSurroundings =
            std::make_unique<TSurroundings>(TSurroundings{outerState.Humanoid, outerState.Skin, outerState.LocalFog});
    AssociateNode(node);
}

TShapeTreeTransform::TSurroundings& TShapeTreeTransform::Surroundings() const
{
    if (!FSurroundings)
        FSurroundings = std::make_unique<TSurroundings>();
    return *FSurroundings;
}

const TTransformation& TShapeTreeTransform::OuterTransformation() const
{
    // Asks the groups above only while nothing is stored; later moves overwrite the stored value
    // in place.
    TSurroundings& surroundings = Surroundings();
    if (!surroundings.Outer)
        surroundings.Outer = OuterFromAbove();
    return *surroundings.Outer;
}

void TShapeTreeTransform::KeepOuterTransformation(const TTransformation& transformation, bool fixed)
{
    Surroundings().Outer = transformation;
    FFixed = fixed;
}

std::optional<TTransformation> TShapeTreeTransform::KnownInside() const
{
    if (!FSurroundings || !FSurroundings->Outer)
        return std::nullopt;
    // A fixed value already describes the children's space, so applying the node to it would count
    // the node twice.
    return FFixed ? *FSurroundings->Outer : Inside(*FSurroundings->Outer);
}

bool TShapeTreeTransform::FastTransformUpdate()
{
    if (LogChanges)
        WritelnLog("X3D changes", "{} transform changes within {} at depth {}",
                   TransformNeedsUpdate ? "Processing" : "Avoided processing", TransformNode().NiceName(), Depth());

    // A group that moves once is likely to move again, as an animated one does, so it keeps where it stands.
    return TransformNeedsUpdate && FastTransformUpdateCore(OuterTransformation());
}

bool TShapeTreeTransform::FastTransformUpdateCore(const TTransformation& transformation)
{
    if (FSurroundings && FSurroundings->Outer)
        FSurroundings->Outer = transformation;
    // A move reached it, so its children now stand where the move put them.
    FFixed = false;
    // `Inside` reads the node as it is now, so this pass also covers a change of the node that was
    // still waiting.
    TransformNeedsUpdate = false;

    const TTransformation inner = Inside(transformation);
    // Before the children, whose fog may take it.
    FInnerScale = inner.Scale;
    return TShapeTreeGroup::FastTransformUpdateCore(inner);
}

TTransformation TShapeTreeTransform::Inside(const TTransformation& outer) const
{
    TTransformation inner = outer;
    TransformNode().TransformFunctionality()->ApplyTransform(inner);
    return inner;
}

std::string TShapeTreeTransform::DebugInfoWithoutChildren() const
{
    return FormatDot("TShapeTreeTransform ({})", TransformNode().NiceName());
}

// The offset solves inner = outer * offset. With scales 2 and 6 it holds 3, so an outer scale that
// becomes 4 gives the children 12. An outer scale of 0 cannot be divided by, so the factor is then
// 1.
TShapeTreeOffset::TShapeTreeOffset(TTarnSceneCore* parentScene, const TTransformation& outer,
                                   const TTransformation& inner)
    : TShapeTreeGroup(parentScene), FOffset{outer.InverseTransform * inner.Transform,
                                            inner.InverseTransform * outer.Transform,
                                            outer.Scale != 0 ? inner.Scale / outer.Scale : 1, inner.UniformScale}
{}

bool TShapeTreeOffset::FastTransformUpdateCore(const TTransformation& outer)
{
    return TShapeTreeGroup::FastTransformUpdateCore(Inside(outer));
}

TTransformation TShapeTreeOffset::Inside(const TTransformation& outer) const
{
    // The inverses multiply in the opposite order, since the inverse of A * B is that of B times
    // that of A.
    return {outer.Transform * FOffset.Transform, FOffset.InverseTransform * outer.InverseTransform,
            outer.Scale * FOffset.Scale, outer.UniformScale && FOffset.UniformScale};
}

TShapeTreeLOD::TShapeTreeLOD(TTarnSceneCore* parentScene, TLODNode& node, const TTransformation& transformation)
    : TShapeTreeGroup(parentScene, &node), FInverseTransform(transformation.InverseTransform)
{}

TLODNode& TShapeTreeLOD::Node() const
{
    return static_cast<TLODNode&>(*GroupNode());
}

uint32_t TShapeTreeLOD::LevelFor(const TVector3& cameraLocalPosition) const
{
    const std::span<const float> ranges = Node().FdRange.Items();
    // Without children, `size() - 1` below would wrap around to a huge index.
    if (Children().empty() || ranges.empty())
        return 0;

    try {
        // Measured in the LOD's own coordinates, where its center is given, so the camera is
        // brought there first.
        const float distance = (FInverseTransform.MultPoint(cameraLocalPosition) - Node().Center()).Length();
        // An index past the last child selects the last: with 2 children, 3 becomes 1.
        return uint32_t(std::min(KeyRange(ranges, distance).Index, Children().size() - 1));
    } catch (const ETransformedResultInvalid& error) {
        WritelnWarning("VRML/X3D",
                       "Cannot transform camera position {} to LOD node local coordinate space, transformation "
                       "results in direction (not point): {}",
                       cameraLocalPosition.ToRawString(), error.what());
        return 0;
    }
}

bool TShapeTreeLOD::UpdateLevel(const TVector3& cameraLocalPosition, bool processEvents)
{
    const uint32_t level = LevelFor(cameraLocalPosition);
    const bool changed = std::exchange(FLevel, level) != level;

    // Until an event has been sent, the level counts as news even if unchanged: a camera that
    // stays at level 0 still causes one event.
    if (processEvents && !Children().empty() && (changed || !FLevelWasSent)) {
        FLevelWasSent = true;
        Node().EventLevel_changed.Send(int32_t(level));
    }
    return changed;
}

bool TShapeTreeLOD::FastTransformUpdateCore(const TTransformation& transformation)
{
    TShapeTreeGroup::FastTransformUpdateCore(transformation);
    FInverseTransform = transformation.InverseTransform;
    // Reports a change whatever the children say, as the distance to the camera, and with it the
    // level, may now differ.
    return true;
}

std::string TShapeTreeLOD::DebugInfoWithoutChildren() const
{
    return FormatDot("LOD ({})", Node().X3DName());
}

} // namespace tarn
