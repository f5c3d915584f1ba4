/*
 * Checks the parallel loops: ParallelFor calls each index once, and ParallelInOrder makes pieces
 * on several threads but hands them over one by one in order. Errors of either side must reach the
 * caller, and threads that do not start must not leave work undone. The ordered loop is tried with
 * limits of one and eight threads.
 */
#include "base/Parallel.h"

#include "support/Errors.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace tarn {
namespace {

TEST(Parallel, CallsEachIndexOnce)
{
    for (const size_t count : {0, 1, 1000}) {
        // Each index has its own element, so the threads need no lock. A skipped or repeated index
        // leaves a count other than 1.
        std::vector<int> calls(count);
        ParallelFor(count, [&](size_t index) { ++calls[index]; });
        EXPECT_EQ(calls, std::vector<int>(count, 1));
    }
}

TEST(Parallel, PassesAnErrorToTheCaller)
{
    EXPECT_ERROR(ParallelFor(100, [](size_t index) { Check(index != 50, "fifty"); }), ECheckFailed, "fifty");
}

TEST(Parallel, TakesEachPieceInTurnOnceItIsMade)
{
    for (const size_t threads : {1, 8}) {
        const TThreadLimit limit(threads);
        constexpr size_t Ahead = 3;
        // Slots shared by index % Ahead, as a writer's buffers are.
        std::array<std::atomic<int>, Ahead> slots{};
        // A plain vector is enough, since pieces are taken one at a time.
        std::vector<size_t> taken;
        std::atomic<bool> overwritten = false;
        ParallelInOrder(
            100, Ahead,
            [&](size_t index) {
                // Index plus one is stored, so that piece 0 differs from an empty slot. Piece 4
                // puts 5 into slot 4 % 3 = 1, which must be empty again because piece 1 has been
                // taken. An old value other than 0 means that a piece was made too far ahead.
                if (slots[index % Ahead].exchange(static_cast<int>(index) + 1) != 0)
                    overwritten = true;
            },
            [&](size_t index) {
                EXPECT_EQ(slots[index % Ahead].exchange(0), static_cast<int>(index) + 1);
                taken.push_back(index);
            });
        EXPECT_FALSE(overwritten);
        EXPECT_EQ(taken.size(), 100u);
        EXPECT_TRUE(std::ranges::is_sorted(taken) && std::ranges::adjacent_find(taken) == taken.end());
    }
}

TEST(Parallel, InOrderPassesAnErrorOfEitherSide)
{
    for (const size_t threads : {1, 8}) {
        const TThreadLimit limit(threads);
        EXPECT_ERROR(ParallelInOrder(
                         100, 4, [](size_t index) { Check(index != 50, "made fifty"); }, [](size_t) {}),
                     ECheckFailed, "made fifty");
        size_t takenAfter = 0;
        EXPECT_ERROR(ParallelInOrder(
                         100, 4, [](size_t) {},
                         [&](size_t index) {
                             // Counted before the check, so that any piece taken after the failing
                             // one would show.
                             takenAfter += index > 20;
                             Check(index != 20, "took twenty");
                         }),
                     ECheckFailed, "took twenty");
        EXPECT_EQ(takenAfter, 0u);
    }
    // With no pieces, neither function may be called.
    ParallelInOrder(
        0, 4, [](size_t) { FAIL(); }, [](size_t) { FAIL(); });
}

/// Runs `work` on a thread of its own and waits a while for it. A pool that hangs cannot be stopped, so then the test
/// program ends.
void ExpectEndsSoon(const std::function<void()>& work)
{
    // The detached thread holds its own share of the promise and its own copy of the work, so both
    // outlive this function if it leaves first.
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> result = ended->get_future();
    std::thread([work, ended] {
        try {
            work();
            ended->set_value();
        } catch (...) {
            // An exception that left the thread would end the program. The future carries it over,
            // and get() throws it to the caller.
            ended->set_exception(std::current_exception());
        }
    }).detach();
    if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "The work did not end";
        std::abort();
    }
    result.get();
}

TEST(Parallel, ThreadsThatFailToStartLeaveTheWorkToTheOthers)
{
    const TThreadLimit limit(8);
    // Either two threads start before the failures begin, or none does and the calling thread has
    // to do everything.
    for (const size_t started : {2, 0}) {
        const TThreadStartFailure failure(started);
        ExpectEndsSoon([] {
            std::vector<size_t> taken;
            ParallelInOrder(
                1000, 4, [](size_t) {}, [&](size_t index) { taken.push_back(index); });
            EXPECT_EQ(taken.size(), 1000u);
            EXPECT_TRUE(std::ranges::is_sorted(taken));

            std::vector<std::atomic<int>> calls(1000);
            ParallelFor(calls.size(), [&](size_t index) { ++calls[index]; });
            EXPECT_TRUE(std::ranges::all_of(calls, [](const std::atomic<int>& count) { return count == 1; }));
        });
    }
}

} // namespace
} // namespace tarn
