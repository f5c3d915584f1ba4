#pragma once

namespace tarn {

/// The part of RegisterUI that lets designs name the standard controls.
void RegisterControls();

} // namespace tarn
