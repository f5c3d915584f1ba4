#pragma once

namespace tarn {

/// The whole program, as `Parameters` ask for it. Throws on any failure that ends it.
void Run();

} // namespace tarn
