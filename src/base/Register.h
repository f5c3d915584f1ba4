#pragma once

namespace tarn {

/// Enters this layer's component classes in the registry. Calling it again does nothing.
void RegisterBase();

} // namespace tarn
