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

/// Calls `make` with each index below `count` on all cores, and `take` with each index in turn, on the calling thread,
/// as soon as its `make` has ended. No index is made until the one `ahead` places before it was taken, so the two may
/// share the storage of `index % ahead`. The calling thread makes pieces too while it waits. The first exception of
/// either stops the work and is thrown again here. As for ParallelFor, a piece should take a millisecond or so.
void ParallelInOrder(size_t count, size_t ahead, TFunctionRef<void(size_t index)> make,
                     TFunctionRef<void(size_t index)> take);

/// While it lives, ParallelFor and ParallelInOrder use at most `threads` threads, the calling one included: for tests
/// that a result does not depend on them.
class [[nodiscard]] TThreadLimit {
public:
    explicit TThreadLimit(size_t threads);
    TThreadLimit(const TThreadLimit&) = delete;
    ~TThreadLimit();

private:
    size_t FBefore;
};

/// While it lives, starting a thread for ParallelFor or ParallelInOrder fails as it does when memory runs out, once the
/// call has started `started` of them: for tests that the work ends all the same.
class [[nodiscard]] TThreadStartFailure {
public:
    explicit TThreadStartFailure(size_t started);
    TThreadStartFailure(const TThreadStartFailure&) = delete;
    ~TThreadStartFailure();

private:
    size_t FBefore;
};

} // namespace tarn
