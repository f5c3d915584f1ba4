#include "base/os/StopSignals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

namespace tarn {
namespace {

using namespace std::chrono_literals;

/// In a child, as each run ends the process: a SIGINT while a work holds its step, then `second` after `pause`. The
/// actions wait a second at most for the work, and say "told" where they ran before `deadline`, else "late".
void StopDuringAStep(std::chrono::milliseconds pause, int second, std::chrono::milliseconds deadline)
{
    CatchStopSignals();
    const auto start = std::chrono::steady_clock::now();
    const TStopAction told(
        [start, deadline] {
            std::fputs(std::chrono::steady_clock::now() - start < deadline ? "told\n" : "late\n", stderr);
        },
        TStopStage::Tell);
    const TStopAction cleaned([] { std::fputs("cleaned\n", stderr); });
    // A frame that takes longer than the actions wait for it.
    std::promise<void> working;
    std::thread([&working] {
        const TStoppableWork work;
        working.set_value();
        for (;;)
            std::this_thread::sleep_for(1h);
    }).detach();
    working.get_future().wait();
    kill(getpid(), SIGINT);
    std::this_thread::sleep_for(pause);
    kill(getpid(), second);
    for (;;)
        std::this_thread::sleep_for(1h);
}

TEST(StopSignals, ASecondSignalWhileAWorkHoldsItsStepLetsTheActionsRunAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The second signal, 0.7 s after the first, cuts the wait for the work short.
    EXPECT_EXIT(StopDuringAStep(700ms, SIGINT, 1000ms), testing::KilledBySignal(SIGINT), "told\ncleaned\n");
}

TEST(StopSignals, OnlyTheSameSignalSoonAfterTheFirstIsTakenForARepeat)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A SIGTERM 0.1 s after a SIGINT is a second request, and hurries the actions; a second SIGINT is not.
    for (const auto& [second, said] : {std::pair{SIGINT, "late\ncleaned\n"}, std::pair{SIGTERM, "told\ncleaned\n"}})
        EXPECT_EXIT(StopDuringAStep(100ms, second, 900ms), testing::KilledBySignal(SIGINT), said) << second;
}

} // namespace
} // namespace tarn
