#pragma once

namespace tarn {

/// Makes the extensions of image files known to the URL layer, and has the material properties read whenever an
/// OpenGL context opens. Safe to call twice.
void RegisterImages();

} // namespace tarn
