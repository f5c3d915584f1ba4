#pragma once

namespace tarn {

/// Lets designs name viewports and navigations, and makes the interact shortcut. Safe to call twice.
void RegisterViewport();

} // namespace tarn
