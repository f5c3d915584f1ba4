#pragma once

#include "transform/camera/Camera.h"

#include <optional>

namespace tarn {

/// The angles across and up of the camera's last perspective projection, to fit a view into; none before the first
/// one, or when the camera does not look in perspective.
inline std::optional<TVector2> SeenFieldOfView(const TTarnCamera& camera)
{
    const TVector2 angles = camera.Perspective().EffectiveFieldOfView();
    if (camera.ProjectionType() != TProjectionType::ptPerspective || !(angles.X > 0 && angles.Y > 0))
        return std::nullopt;
    return angles;
}

} // namespace tarn
