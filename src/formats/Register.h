#pragma once

namespace tarn {

/// Registers the model formats other than X3D and VRML. File dialogs list them in the order of registration, so a
/// program calls this before RegisterX3D. Safe to call twice.
void RegisterFormats();

} // namespace tarn
