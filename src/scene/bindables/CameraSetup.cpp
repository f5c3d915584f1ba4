/*
 * Turns the bound viewpoint and NavigationInfo into settings for a camera and a navigation.
 * `SetProjectionFromNodes` takes the planes from `NearDistance` and `FarDistance` and the rest
 * from the `TLens` that `LensOf` makes for the viewpoint's type. `NavigationSettingsFromNodes`
 * fills in sizes and speed, with defaults for what the nodes leave out. Lengths from the nodes
 * pass through `NavigationScale`, so that both work in world units. `MoveCameraByTransition`
 * stands apart and brings the camera to a view.
 */
#include "scene/bindables/CameraSetup.h"

#include "base/Log.h"
#include "transform/camera/Camera.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"
#include "x3d/nodes/navigation/OrthoViewpointNode.h"
#include "x3d/nodes/navigation/ViewpointNode.h"
#include "x3d/nodes/vrml1/OrthographicCameraNode_1.h"
#include "x3d/nodes/vrml1/PerspectiveCameraNode_1.h"

#include <cmath>

namespace tarn {

namespace {

constexpr float RadiusToPreferredHeight = 4;
constexpr float DefaultPreferredHeight = 1.6f;
constexpr float DefaultHeadBobbing = 0.02f;
constexpr float DefaultHeadBobbingTime = 0.5f;
constexpr double DefaultTransitionTime = 1;

/// The NavigationInfo's sizes, in world units, as the bound viewpoint's transformation scales them.
std::optional<float> AvatarSize(const TAbstractViewpointNode* viewpoint, const TNavigationInfoNode* info, size_t index)
{
    // The list may be short: an absent entry gives no value, and the caller falls back on its own
    // default. Callers use index 0 for the radius, 1 for the preferred height and 2 for the climb
    // height.
    if (!info || index >= info->AvatarSize().size())
        return std::nullopt;
    return info->AvatarSize()[index] * NavigationScale(viewpoint);
}

// The defaults make the perspective view that serves when there is no viewpoint, or one of a type
// that `LensOf` does not know.
struct TLens {
    TProjectionType Type = TProjectionType::ptPerspective;
    float FieldOfView = TTarnPerspective::DefaultFieldOfView;
    TFieldOfViewAxis Axis = TFieldOfViewAxis::faSmallest;
    TVector2 Size = {};
    TVector2 Origin = {};
};

/// `bounds` are left, bottom, right and top, as far as they go.
TLens OrthographicLens(std::span<const float> bounds)
{
    // The bounds -1, -1, 3, 1 give sizes of 4 and 2. An axis whose far bound is absent gets 2.
    const auto size = [&](size_t axis) { return axis + 2 < bounds.size() ? bounds[axis + 2] - bounds[axis] : 2.0f; };
    // The part of the extent that lies before zero: for the same bounds, 1 / 4 = 0.25 and 1 / 2 =
    // 0.5. An absent bound gives the middle, and so does a size of zero, which must not be divided
    // by.
    const auto origin = [&](size_t axis) {
        return axis < bounds.size() && size(axis) != 0 ? -bounds[axis] / size(axis) : 0.5f;
    };
    return {.Type = TProjectionType::ptOrthographic, .Size = {size(0), size(1)}, .Origin = {origin(0), origin(1)}};
}

TLens LensOf(const TAbstractViewpointNode* viewpoint)
{
    if (const auto* node = NodeCast<TViewpointNode>(viewpoint)) {
        const auto axis =
            node->FieldOfViewForceVertical() ? TFieldOfViewAxis::faVertical : TFieldOfViewAxis::faSmallest;
        return {.FieldOfView = node->FieldOfView(), .Axis = axis};
    }
    if (const auto* node = NodeCast<TPerspectiveCameraNode_1>(viewpoint))
        return {.FieldOfView = node->HeightAngle()};
    if (const auto* node = NodeCast<TOrthoViewpointNode>(viewpoint))
        return OrthographicLens(node->FdFieldOfView.Items());
    // This node gives a height alone, so the extent is a square of it around the middle.
    if (const auto* node = NodeCast<TOrthographicCameraNode_1>(viewpoint))
        return {
            .Type = TProjectionType::ptOrthographic, .Size = {node->Height(), node->Height()}, .Origin = {0.5f, 0.5f}};
    return {};
}

/// These give 0 to let the camera choose. The viewpoint's distances are lengths of its own coordinates, as the
/// NavigationInfo's are.
float NearDistance(const TAbstractViewpointNode* viewpoint, const TNavigationInfoNode* info)
{
    if (viewpoint && viewpoint->NearDistance() > 0)
        return viewpoint->NearDistance() * NavigationScale(viewpoint);
    // A radius of 0.5 puts the plane at 0.3; without a positive radius the result is 0.
    return AvatarRadius(viewpoint, info).value_or(0) * RadiusToProjectionNear;
}

float FarDistance(const TAbstractViewpointNode* viewpoint, const TNavigationInfoNode* info)
{
    if (viewpoint && viewpoint->FarDistance() > 0)
        return viewpoint->FarDistance() * NavigationScale(viewpoint);
    // A visibility limit of 0 stays 0, and so leaves the choice to the camera.
    return info ? info->VisibilityLimit() * NavigationScale(viewpoint) : 0;
}

bool AsksForTeleport(const TNavigationInfoNode& info)
{
    // The first known type decides, and unknown ones before it only cause a warning: "SPIN",
    // "TELEPORT", "LINEAR" asks for a jump. A list without a known type does not.
    for (const std::string& type : info.TransitionType()) {
        if (type == "TELEPORT" || type == "LINEAR" || type == "ANIMATE")
            return type == "TELEPORT";
        WritelnWarning("X3D", "Unrecognized transitionType \"{}\"", type);
    }
    return false;
}

} // namespace

float NavigationScale(const TAbstractViewpointNode* viewpoint)
{
    // A mirroring transformation scales sizes by its magnitude; one that flattens all, or overflows, leaves them in
    // world units rather than at nothing.
    const float scale = viewpoint ? std::abs(viewpoint->TransformScale()) : 1;
    // `std::isnormal` turns down zero, subnormal numbers, infinity and NaN, so callers get a
    // finite, positive factor: a scale of -2 gives 2, and one of 0 gives 1.
    return std::isnormal(scale) ? scale : 1;
}

std::optional<float> AvatarRadius(const TAbstractViewpointNode* viewpoint, const TNavigationInfoNode* info)
{
    const std::optional<float> radius = AvatarSize(viewpoint, info, 0);
    // An empty optional compares as less than a value, so a missing size fails this test just as
    // zero or a negative one does.
    return radius > 0.0f ? radius : std::nullopt;
}

void SetProjectionFromNodes(TTarnCamera& camera, const TAbstractViewpointNode* viewpoint,
                            const TNavigationInfoNode* info)
{
    camera.SetProjectionNear(NearDistance(viewpoint, info));
    camera.SetProjectionFar(FarDistance(viewpoint, info));

    const TLens lens = LensOf(viewpoint);
    // Both projections are set whatever the type, so that the one not in use keeps nothing from a
    // viewpoint bound earlier.
    camera.SetProjectionType(lens.Type);
    camera.Perspective().SetFieldOfView(lens.FieldOfView);
    camera.Perspective().SetFieldOfViewAxis(lens.Axis);
    // The extents of an orthographic view are lengths of the viewpoint's own coordinates, as a model under a unit's
    // scale holds them: the view shows what they span there, not as many world units.
    const float sizeScale = lens.Type == TProjectionType::ptOrthographic ? NavigationScale(viewpoint) : 1;
    camera.Orthographic().SetWidth(lens.Size.X * sizeScale);
    camera.Orthographic().SetHeight(lens.Size.Y * sizeScale);
    camera.Orthographic().SetOrigin(lens.Origin);
    camera.Orthographic().SetStretch(false);
}

bool MoveCameraByTransition(TTarnCamera& camera, const TViewVectors& worldView, TNavigationInfoNode* info)
{
    // No node is there to send transitionComplete, so the caller is told false although the camera
    // may glide.
    if (!info) {
        camera.AnimateTo(worldView, DefaultTransitionTime);
        return false;
    }
    // A transition time of zero or less jumps, as "TELEPORT" does.
    if (!AsksForTeleport(*info) && info->TransitionTime() > 0) {
        camera.AnimateTo(worldView, info->TransitionTime());
        // A camera that stands there already has nothing to glide.
        if (camera.Animation())
            return true;
    } else {
        camera.SetWorldView(worldView);
    }
    // Reached after a jump and after a glide with no way to go. The camera is in place, so the
    // event goes out here, and false keeps the caller from sending it a second time.
    info->EventTransitionComplete.Send(true);
    return false;
}

TNavigationSettings NavigationSettingsFromNodes(const TAbstractViewpointNode* viewpoint,
                                                const TNavigationInfoNode* info)
{
    const float radius = AvatarRadius(viewpoint, info).value_or(DefaultAvatarRadius);
    // Four radii, but no less than the default: a radius of 0.1 gives 1.6, and one of 1 gives 4.
    // It counts only when the NavigationInfo has no second avatar size.
    const float fittingHeight = std::max(DefaultPreferredHeight, radius * RadiusToPreferredHeight);

    // Without a NavigationInfo the radius is 0.1, which makes the speed 0.1 * 20 = 2. A negative
    // climb height becomes 0.
    TNavigationSettings settings = {.Radius = radius,
                                    .PreferredHeight = AvatarSize(viewpoint, info, 1).value_or(fittingHeight),
                                    .ClimbHeight = std::max(AvatarSize(viewpoint, info, 2).value_or(0), 0.0f),
                                    .HeadBobbing = info ? info->HeadBobbing() : DefaultHeadBobbing,
                                    .HeadBobbingTime = info ? info->HeadBobbingTime() : DefaultHeadBobbingTime,
                                    .MoveSpeed =
                                        info ? info->Speed() * NavigationScale(viewpoint) : radius * RadiusToMoveSpeed};
    // The center is a point in the viewpoint's coordinates, so it is taken through the whole
    // transformation, not just the scale. Without a viewpoint both settings keep their initial
    // values.
    if (viewpoint) {
        settings.AutoCenterOfRotation = viewpoint->AutoCenterOfRotation();
        settings.CenterOfRotation = viewpoint->Transform().MultPoint(viewpoint->CenterOfRotation());
    }
    return settings;
}

} // namespace tarn
