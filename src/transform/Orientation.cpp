/*
 * Turns a direction and up pair into a rotation, and places a view in front of a box. The rotation
 * is an aim followed by a roll, made as a quaternion that the axis-angle form only converts. The
 * view needs no rotation, just signed coordinate axes and a distance.
 */
#include "transform/Orientation.h"

#include "math/Directions.h"

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

/// Unlike the arc cosine of the dot product, this keeps its precision near 0 and pi.
float AngleBetween(const TVector3& a, const TVector3& b)
{
    return std::atan2(CrossProduct(a, b).Length(), DotProduct(a, b));
}

TVector3 SignedAxis(int axis, bool positive)
{
    TVector3 result;
    result[axis] = positive ? 1 : -1;
    return result;
}

} // namespace

TQuaternion OrientationQuaternionFromDirectionUp(const TVector3& direction, const TVector3& up,
                                                 const TVector3& defaultDirection, const TVector3& defaultUp)
{
    const TVector3 unitDirection = direction.Normalize();
    const TVector3 unitUp = up.Normalize();

    const TVector3 normal = CrossProduct(defaultDirection, unitDirection);
    // Parallel or opposite directions give no normal. The up vector is orthogonal to the default
    // direction, so half a turn about it still reverses that.
    const TVector3 aimAxis = normal.IsZero() ? defaultUp : normal.Normalize();
    const TQuaternion aim = QuatFromAxisAngle(aimAxis, AngleBetween(defaultDirection, unitDirection));

    const TVector3 aimedUp = aim.Rotate(defaultUp);
    // The angle is unsigned, so the axis carries the sign. Turning up from (0, 1, 0) to (1, 0, 0)
    // with direction (0, 0, -1) gives a dot product of 1, thus pi/2 about the direction itself.
    const bool rollsForward = DotProduct(CrossProduct(aimedUp, unitUp), unitDirection) >= 0;
    const TVector3 rollAxis = rollsForward ? unitDirection : -unitDirection;

    return QuatFromAxisAngle(rollAxis, AngleBetween(aimedUp, unitUp)) * aim;
}

TVector4 OrientationFromDirectionUp(const TVector3& direction, const TVector3& up, const TVector3& defaultDirection,
                                    const TVector3& defaultUp)
{
    return OrientationQuaternionFromDirectionUp(direction, up, defaultDirection, defaultUp).ToAxisAngle();
}

TViewVectors CameraViewpointForWholeScene(const TBox3D& box, int wantedDirection, int wantedUp,
                                          bool wantedDirectionPositive, bool wantedUpPositive,
                                          std::optional<TVector2> fieldOfView)
{
    TViewVectors view{
        {0, 0, 10}, SignedAxis(wantedDirection, wantedDirectionPositive), SignedAxis(wantedUp, wantedUpPositive)};
    if (box.IsEmpty())
        return view;

    float standOff = 2 * box.AverageSize();
    if (fieldOfView && fieldOfView->X > 0 && fieldOfView->Y > 0) {
        // The nearest face of the box is the widest in the view; a little room is left around it.
        constexpr float Margin = 1.05f;
        const int across = 3 - wantedDirection - wantedUp;
        const TVector3 size = box.Size();
        // A cube of size 4 seen at 0.2 radians both ways needs 1.05 * 2 / tan(0.1), about 20.9,
        // which beats the 8 from twice its size.
        const float fitting = Margin * std::max(size[across] / 2 / std::tan(fieldOfView->X / 2),
                                                size[wantedUp] / 2 / std::tan(fieldOfView->Y / 2));
        if (std::isfinite(fitting))
            standOff = std::max(standOff, fitting);
    }
    view.Translation = box.Center();
    // Looking along the positive axis, the view stands before Min; otherwise beyond Max.
    view.Translation[wantedDirection] =
        wantedDirectionPositive ? box.Min()[wantedDirection] - standOff : box.Max()[wantedDirection] + standOff;
    return view;
}

} // namespace tarn
