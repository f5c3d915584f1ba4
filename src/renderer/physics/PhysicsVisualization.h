#pragma once

namespace tarn {

/// Lets colliders show their shapes, and joints their anchors, to a design tool.
void RegisterPhysicsVisualization();

} // namespace tarn
