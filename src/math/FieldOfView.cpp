/*
 * Completes a field of view to fit the proportions of a viewport: a perspective angle gets its
 * partner for the other side, and an orthographic extent grows in one dimension.
 */
#include "math/FieldOfView.h"

#include "base/Errors.h"
#include "base/Log.h"
#include "math/Projection.h"

namespace tarn {
namespace {

constexpr float NarrowestAngle = 0.01F;
constexpr auto WidestAngle = float(Pi - 0.01);

TVector2 AnglesFrom(bool horizontal, float angle, float width, float height)
{
    // The ratio passed is the side whose angle is wanted over the side whose angle is given, hence
    // the swap between the two branches.
    if (horizontal)
        return {angle, AdjustViewAngleRadToAspectRatio(angle, height / width)};
    return {AdjustViewAngleRadToAspectRatio(angle, width / height), angle};
}

} // namespace

TVector2 InternalFieldOfView(float fieldOfView, TFieldOfViewAxis axis, float viewportWidth, float viewportHeight)
{
    switch (axis) {
    case TFieldOfViewAxis::faSmallest:
        // In a square viewport neither side is smaller and the angle counts as vertical.
        return AnglesFrom(viewportWidth < viewportHeight, std::clamp(fieldOfView, NarrowestAngle, WidestAngle),
                          viewportWidth, viewportHeight);
    case TFieldOfViewAxis::faLargest:
        return AnglesFrom(viewportWidth > viewportHeight, fieldOfView, viewportWidth, viewportHeight);
    case TFieldOfViewAxis::faHorizontal: return AnglesFrom(true, fieldOfView, viewportWidth, viewportHeight);
    case TFieldOfViewAxis::faVertical: return AnglesFrom(false, fieldOfView, viewportWidth, viewportHeight);
    }
    throw EInternalError("ViewpointAngleOfView-FieldOfViewAxis?");
}

TFloatRectangle InternalFieldOfView(const TFloatRectangle& fieldOfView, float viewportWidth, float viewportHeight)
{
    // Leaving here keeps a zero height out of the division below.
    if (fieldOfView.Width <= 0 || fieldOfView.Height <= 0) {
        WritelnLog("OrthoViewpoint", "OrthoViewpoint.fieldOfView extent (max-min) is zero");
        return fieldOfView;
    }

    const float aspect = fieldOfView.Width / fieldOfView.Height;
    const float viewportAspect = viewportWidth / viewportHeight;
    // An extent of 4 by 2 in a square viewport keeps its width and becomes 4 by 4. In the opposite
    // case the height is kept, so nothing of the given extent is cut off.
    if (aspect > viewportAspect)
        return fieldOfView.CenterInside(fieldOfView.Width, fieldOfView.Width / viewportAspect);
    if (aspect < viewportAspect)
        return fieldOfView.CenterInside(fieldOfView.Height * viewportAspect, fieldOfView.Height);
    return fieldOfView;
}

} // namespace tarn
