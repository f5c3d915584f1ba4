#pragma once

namespace tarn {

/// Call it before the higher layers register, so that their context-close listeners still find GLFeatures.
void RegisterGLBase();

} // namespace tarn
