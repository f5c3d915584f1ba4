#pragma once

namespace tarn {

/// Gives worlds their physics engine, and lets designs name rigid bodies, colliders and joints. Safe to call twice.
void RegisterPhysics();

} // namespace tarn
