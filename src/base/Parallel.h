#pragma once

#include "base/FunctionRef.h"

#include <cstddef>

namespace tarn {

/// How many threads can run at once; at least 1.
size_t ProcessorCount();

/// Calls `work` with each index below `count`, on all cores and in any order, and returns when all calls have ended.
/// The first exception stops the handing out of indexes and is thrown again here. Threads are started for each call,
/// so a piece of work should take a millisecond or so.
void ParallelFor(size_t count, TFunctionRef<void(size_t index)> work);

} // namespace tarn
