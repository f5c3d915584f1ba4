/*
 * Computes the camera of a viewpoint in the scene's coordinates, and the caption and binding stack
 * that viewpoints share. Direction and up come from their own fields if given, else from the
 * orientation; gravity's up vector ignores the orientation altogether.
 */
#include "x3d/nodes/navigation/AbstractViewpointNode.h"

#include "base/Log.h"
#include "transform/Orientation.h"
#include "x3d/graph/EventsEngine.h"

namespace tarn {

TViewWithGravity TAbstractViewpointNode::GetView() const
{
    const TMatrix4& transform = Transform();
    const TVector3 gravityUp = GravityUp().IsZero() ? DefaultCameraUp : GravityUp();

    TViewWithGravity view;
    view.Translation = transform.MultPoint(Position());
    view.Direction = transform.MultDirection(LocalVector(FdDirection, DefaultCameraDirection)).Normalize();
    view.Up = transform.MultDirection(LocalVector(FdUp, DefaultCameraUp)).Normalize();
    // Without the gravity transform, a group that tilts the viewpoint leaves gravity as it was.
    view.GravityUp = (GravityTransform() ? transform.MultDirection(gravityUp) : gravityUp).Normalize();
    return view;
}

TVector3 TAbstractViewpointNode::LocalVector(const TMFVec3f& field, const TVector3& unrotated) const
{
    // Only the first item counts, and it is used as it stands, without the orientation. A zero
    // vector has no direction to normalize, so it falls back like a missing one.
    if (field.Count() > 0) {
        if (!field.Items().front().IsZero())
            return field.Items().front();
        WritelnWarning("VRML/X3D", "Viewpoint \"{}\" must not be zero, assuming defaults", field.X3DName());
    }
    return FdOrientation.RotatedPoint(unrotated);
}

std::string TAbstractViewpointNode::SmartDescription() const
{
    return DescriptionOrName(Description(), *this);
}

TX3DBindableStackBasic* TAbstractViewpointNode::BindableStack(TX3DEventsEngine& scene) const
{
    return &scene.GetViewpointStack();
}

std::string DescriptionOrName(std::string_view description, const TX3DNode& node)
{
    if (!description.empty())
        return std::string(description);
    // The type is the last resort that keeps the caption from being empty.
    return node.X3DName().empty() ? std::string(node.X3DType()) : node.X3DName();
}

} // namespace tarn
