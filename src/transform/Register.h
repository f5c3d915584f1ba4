#pragma once

namespace tarn {

/// Lets designs name the transforms and the stock behaviors. Safe to call twice.
void RegisterTransform();

} // namespace tarn
