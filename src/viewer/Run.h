#pragma once

namespace tarn {

/// The whole program, as `Parameters` ask for it. Gives the exit code; throws on any failure that ends it.
int Run();

} // namespace tarn
