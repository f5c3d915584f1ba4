/*
 * Turns a transform and what is below it into X3D nodes. BuildNode copies the placement to a new
 * transform node, puts the content from BuildContent first and then goes down into the children. A
 * map that lives for one call of InternalBuildNode keeps shared transforms shared, while two calls
 * have separate maps.
 */
#include "scene/export/BuildNode.h"

#include "transform/camera/Camera.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/navigation/OrthoViewpointNode.h"
#include "x3d/nodes/navigation/ViewpointNode.h"

#include <unordered_map>

namespace tarn {

namespace {

/// X3D wants an axis even for no rotation.
TVector4 WithAxis(const TVector4& rotation)
{
    return rotation.IsPerfectlyZero() ? TVector4(0, 0, 1, 0) : rotation;
}

// The viewpoint stays at the origin because the transform node around it already carries the
// camera's place and rotation.
template <class TViewpoint>
TNodePtr<TViewpoint> ViewpointAtOrigin()
{
    auto viewpoint = MakeNode<TViewpoint>();
    viewpoint->SetAutoCenterOfRotation(true);
    viewpoint->SetPosition({});
    return viewpoint;
}

TNodeRef BuildViewpoint(const TTarnPerspective& perspective)
{
    const auto viewpoint = ViewpointAtOrigin<TViewpointNode>();
    viewpoint->SetFieldOfView(perspective.FieldOfView());
    viewpoint->SetFieldOfViewForceVertical(perspective.FieldOfViewAxis() == TFieldOfViewAxis::faVertical);
    return viewpoint;
}

TNodeRef BuildViewpoint(const TTarnOrthographic& orthographic)
{
    const auto viewpoint = ViewpointAtOrigin<TOrthoViewpointNode>();

    float width = orthographic.Width();
    float height = orthographic.Height();
    // With neither size given, the field of view is left as the new node has it.
    if (width == 0 && height == 0)
        return viewpoint;
    // One missing size takes the value of the other: width 0 and height 10 give 10 by 10.
    if (width == 0 || height == 0)
        width = height = std::max(width, height);

    // The origin is a fraction of the size: 0.5, 0.5 with 8 by 6 gives -4, -3, 4, 3, and 0, 0
    // gives 0, 0, 8, 6.
    const float left = -orthographic.Origin().X * width;
    const float bottom = -orthographic.Origin().Y * height;
    viewpoint->FdFieldOfView.SetValue({left, bottom, left + width, bottom + height});
    return viewpoint;
}

TNodeRef BuildContent(const TTarnTransform& transform)
{
    // Asked first, so a camera that is also exportable gives its own content and no viewpoint from
    // here.
    if (const auto* exportable = dynamic_cast<const TNodeExportable*>(&transform))
        return exportable->InternalBuildNodeInside();

    // The camera lies below the node graph, and so cannot do this itself.
    if (const auto* camera = dynamic_cast<const TTarnCamera*>(&transform))
        return camera->ProjectionType() == TProjectionType::ptOrthographic ? BuildViewpoint(camera->Orthographic())
                                                                           : BuildViewpoint(camera->Perspective());
    return nullptr;
}

/// A transform that several others hold is one node, which the graph shares as they do.
using TBuiltNodes = std::unordered_map<const TTarnTransform*, TNodePtr<TTransformNode>>;

TNodePtr<TTransformNode> BuildNode(const TTarnTransform& transform, TBuiltNodes& built)
{
    // If B and C both hold D, D is built under B and found here under C.
    if (const auto known = built.find(&transform); known != built.end())
        return known->second;
    auto node = MakeNode<TTransformNode>(transform.Name());
    node->SetTranslation(transform.Translation());
    node->SetRotation(WithAxis(transform.Rotation()));
    node->SetScale(transform.Scale());
    node->SetScaleOrientation(WithAxis(transform.ScaleOrientation()));
    node->SetCenter(transform.Center());

    if (const TNodeRef content = BuildContent(transform))
        node->AddChildren(content);
    // Only children are tested, so the transform that the caller names is built even if it is
    // transient.
    for (const TTarnTransform* child : transform.Children())
        if (!child->IsTransient())
            node->AddChildren(BuildNode(*child, built));
    // Entered only after its children are built, so the transforms must form no cycle, or the
    // recursion would not end.
    built.emplace(&transform, node);
    return node;
}

} // namespace

TNodePtr<TTransformNode> InternalBuildNode(const TTarnTransform& transform)
{
    TBuiltNodes built;
    return BuildNode(transform, built);
}

} // namespace tarn
