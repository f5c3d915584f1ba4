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

TEST(StopSignals, ASecondSignalWhileAWorkHoldsItsStepLetsTheActionsRunAtOnce)
{
    // Each run ends the process, so each is tried in a child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto stopTwiceDuringAStep = [] {
        CatchStopSignals();
        // The actions wait a second at most for the work; the second signal, 0.7 s after the first, cuts that short.
        const auto start = std::chrono::steady_clock::now();
        const TStopAction told(
            [start] { std::fputs(std::chrono::steady_clock::now() - start < 1s ? "told\n" : "late\n", stderr); },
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
        std::this_thread::sleep_for(700ms);
        kill(getpid(), SIGINT);
        for (;;)
            std::this_thread::sleep_for(1h);
    };
    EXPECT_EXIT(stopTwiceDuringAStep(), testing::KilledBySignal(SIGINT), "told\ncleaned\n");
}

TEST(StopSignals, OnlyTheSameSignalSoonAfterTheFirstIsTakenForARepeat)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A SIGTERM 0.1 s after a SIGINT is a second request, and hurries the actions; a second SIGINT is not.
    for (const auto& [again, said] : {std::pair{SIGINT, "late\ncleaned\n"}, std::pair{SIGTERM, "told\ncleaned\n"}}) {
        const int second = again;
        const auto stopDuringAStep = [second] {
            CatchStopSignals();
            const auto start = std::chrono::steady_clock::now();
            const TStopAction told(
                [start] { std::fputs(std::chrono::steady_clock::now() - start < 900ms ? "told\n" : "late\n", stderr); },
                TStopStage::Tell);
            const TStopAction cleaned([] { std::fputs("cleaned\n", stderr); });
            std::promise<void> working;
            std::thread([&working] {
                const TStoppableWork work;
                working.set_value();
                for (;;)
                    std::this_thread::sleep_for(1h);
            }).detach();
            working.get_future().wait();
            kill(getpid(), SIGINT);
            std::this_thread::sleep_for(100ms);
            kill(getpid(), second);
            for (;;)
                std::this_thread::sleep_for(1h);
        };
        EXPECT_EXIT(stopDuringAStep(), testing::KilledBySignal(SIGINT), said) << second;
    }
}

} // namespace
} // namespace tarn
