#pragma once

#include "math/Vector.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tarn {

class TTarnCamera;
class TTarnTransform;

/// What shows a camera to someone who edits its world.
struct TCameraGizmo {
    /// Becomes a child of the camera, which owns it.
    std::unique_ptr<TTarnTransform> Transform;
    /// Replaces the lines that it draws with those of CameraGizmoLines.
    std::function<void(std::span<const TVector3>)> SetLines;
};

/// Set by the layer that can draw lines. Without it cameras have no gizmo.
extern std::function<TCameraGizmo()> CameraGizmoFactory;

/// The outline of the camera's last projection, in its own space: two points for each line.
std::vector<TVector3> CameraGizmoLines(const TTarnCamera& camera);

} // namespace tarn
