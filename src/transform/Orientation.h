#pragma once

#include "math/Box.h"
#include "math/Quaternion.h"
#include "math/TransformMatrices.h"

#include <optional>

// Between rotations and the pair of a direction and an up vector.

namespace tarn {

/// The direction and the up vector that no rotation stands for.
enum class TOrientationType { otUpYDirectionMinusZ, otUpYDirectionZ, otUpZDirectionMinusY, otUpZDirectionX };

/// Given to new transforms, except cameras.
inline TOrientationType DefaultOrientation = TOrientationType::otUpYDirectionZ;

constexpr TVector3 DefaultDirection(TOrientationType orientation)
{
    constexpr TVector3 directions[] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}};
    return directions[static_cast<int>(orientation)];
}

constexpr TVector3 DefaultUp(TOrientationType orientation)
{
    constexpr TVector3 ups[] = {{0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}};
    return ups[static_cast<int>(orientation)];
}

inline constexpr TVector3 DefaultCameraDirection = DefaultDirection(TOrientationType::otUpYDirectionMinusZ);
inline constexpr TVector3 DefaultCameraUp = DefaultUp(TOrientationType::otUpYDirectionMinusZ);

/// The rotation that turns the default pair into the given one, which must be orthogonal and may have any lengths.
TQuaternion OrientationQuaternionFromDirectionUp(const TVector3& direction, const TVector3& up,
                                                 const TVector3& defaultDirection = DefaultCameraDirection,
                                                 const TVector3& defaultUp = DefaultCameraUp);

/// The same as an axis with an angle.
TVector4 OrientationFromDirectionUp(const TVector3& direction, const TVector3& up,
                                    const TVector3& defaultDirection = DefaultCameraDirection,
                                    const TVector3& defaultUp = DefaultCameraUp);

/// A view along one axis (0, 1 or 2) that shows the whole box. Its Up is also the up of gravity. It stands back from
/// the box twice the box's average size; given the angles of the view, across and up in radians, it stands back
/// farther where that is needed for the whole box to be inside them.
TViewVectors CameraViewpointForWholeScene(const TBox3D& box, int wantedDirection, int wantedUp,
                                          bool wantedDirectionPositive, bool wantedUpPositive,
                                          std::optional<TVector2> fieldOfView = {});

} // namespace tarn
