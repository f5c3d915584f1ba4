#include "base/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace tarn {

size_t ProcessorCount()
{
    static const size_t count = std::max(std::thread::hardware_concurrency(), 1u);
    return count;
}

void ParallelFor(size_t count, TFunctionRef<void(size_t index)> work)
{
    std::atomic<size_t> next = 0;
    std::atomic_flag failed;
    std::exception_ptr failure;

    const auto run = [&] {
        try {
            for (size_t index = next++; index < count && !failed.test(); index = next++)
                work(index);
        } catch (...) {
            if (!failed.test_and_set())
                failure = std::current_exception();
        }
    };

    std::vector<std::jthread> others;
    try {
        while (others.size() + 1 < std::min(count, ProcessorCount()))
            others.emplace_back(run);
    } catch (const std::system_error&) {
        // The threads that did start share the work.
    }
    run();
    others.clear();

    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tarn
