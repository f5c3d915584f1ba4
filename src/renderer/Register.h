#pragma once

namespace tarn {

/// Lets designs name scenes, and has each new context tell the skins what it can do. Safe to call twice.
void RegisterRenderer();

} // namespace tarn
