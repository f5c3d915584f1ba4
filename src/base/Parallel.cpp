#include "base/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace tarn {
namespace {

std::atomic<size_t> ThreadLimit = SIZE_MAX;
std::atomic<size_t> StartableThreads = SIZE_MAX;

/// Starts up to `wanted` threads that run `run`; those that did start are joined when the result is destroyed.
/// Starting one fails for want of memory as well as of threads, and either way the threads that did start, with the
/// calling one, share the work: it never waits for a thread that is not there.
std::vector<std::jthread> StartThreads(size_t wanted, const auto& run) noexcept
{
    std::vector<std::jthread> threads;
    try {
        threads.reserve(wanted);
        while (threads.size() < wanted) {
            if (threads.size() >= StartableThreads)
                throw std::bad_alloc();
            threads.emplace_back(run);
        }
    } catch (...) {
    }
    return threads;
}

/// The threads to start besides the calling one for `count` pieces.
size_t OtherThreads(size_t count)
{
    return std::min({count, ProcessorCount(), ThreadLimit.load()}) - std::min<size_t>(count, 1);
}

} // namespace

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

    std::vector<std::jthread> others = StartThreads(OtherThreads(count), run);
    run();
    others.clear();

    if (failure)
        std::rethrow_exception(failure);
}

void ParallelInOrder(size_t count, size_t ahead, TFunctionRef<void(size_t index)> make,
                     TFunctionRef<void(size_t index)> take)
{
    ahead = std::max<size_t>(ahead, 1);
    std::mutex mutex;
    // Each wakes only the threads that can go on, so that a piece costs no more than a switch or two.
    std::condition_variable roomToMake, nextMade;
    // Guarded by the mutex: indexes below `next` are handed out, below `taken` taken; `made` is by index % ahead.
    size_t next = 0;
    size_t taken = 0;
    std::vector<char> made(ahead, false);
    bool stopped = false;
    std::exception_ptr failure;

    const auto stop = [&] {
        stopped = true;
        roomToMake.notify_all();
        nextMade.notify_all();
    };
    const auto fail = [&] {
        if (!stopped)
            failure = std::current_exception();
        stop();
    };
    const auto canMake = [&] { return next < count && next < taken + ahead; };
    // Called with the lock held, and returns with it held.
    const auto makeNext = [&](std::unique_lock<std::mutex>& lock) {
        const size_t index = next++;
        lock.unlock();
        try {
            make(index);
        } catch (...) {
            lock.lock();
            return fail();
        }
        lock.lock();
        made[index % ahead] = true;
        if (index == taken)
            nextMade.notify_one();
    };

    const auto run = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            roomToMake.wait(lock, [&] { return stopped || next >= count || canMake(); });
            if (stopped || next >= count)
                return;
            makeNext(lock);
        }
    };

    std::vector<std::jthread> others = StartThreads(OtherThreads(count), run);
    {
        std::unique_lock lock(mutex);
        for (size_t index = 0; index < count && !stopped; ++index) {
            while (!made[index % ahead] && !stopped) {
                if (canMake())
                    makeNext(lock);
                else
                    nextMade.wait(lock);
            }
            if (stopped)
                break;
            made[index % ahead] = false;
            lock.unlock();
            try {
                take(index);
            } catch (...) {
                lock.lock();
                fail();
                break;
            }
            lock.lock();
            taken = index + 1;
            if (canMake())
                roomToMake.notify_one();
        }
        stop();
    }
    others.clear();

    if (failure)
        std::rethrow_exception(failure);
}

TThreadLimit::TThreadLimit(size_t threads) : FBefore(ThreadLimit.exchange(std::max<size_t>(threads, 1))) {}

TThreadLimit::~TThreadLimit()
{
    ThreadLimit = FBefore;
}

TThreadStartFailure::TThreadStartFailure(size_t started) : FBefore(StartableThreads.exchange(started)) {}

TThreadStartFailure::~TThreadStartFailure()
{
    StartableThreads = FBefore;
}

} // namespace tarn
