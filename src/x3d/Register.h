#pragma once

namespace tarn {

/// Registers the Inventor, VRML and X3D model formats, and whatever the layers below need. Safe to call twice.
void RegisterX3D();

} // namespace tarn
