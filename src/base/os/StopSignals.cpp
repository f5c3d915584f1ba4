#include "base/os/StopSignals.h"

#include "base/Immortal.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace tarn {
namespace {

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};

struct TStopActions {
    std::mutex Mutex;
    /// By stage.
    std::vector<std::function<void()>*> Functions[2];

    /// Guards what follows, apart from the actions.
    std::mutex WorkMutex;
    std::condition_variable WorkStopped;
    bool Stopping = false;
    int Works = 0;
    int StoppedWorks = 0;
};

TStopActions& Registry()
{
    return Immortal<TStopActions>();
}

[[noreturn]] void WaitForStop(sigset_t signals)
{
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    // A second signal ends the program at once, as a user who presses Ctrl+C again while the files are removed wants:
    // it is now taken by this thread alone, as the others still block it, and the way the system ends programs.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (const int caught : Signals)
        if (sigismember(&signals, caught) == 1)
            sigaction(caught, &fallback, nullptr);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    {
        TStopActions& registry = Registry();
        {
            std::unique_lock lock(registry.WorkMutex);
            registry.Stopping = true;
            registry.WorkStopped.wait_for(lock, std::chrono::seconds(1),
                                          [&] { return registry.StoppedWorks >= registry.Works; });
        }
        // Held to the end: an action that goes meanwhile waits, and the program ends before it is gone.
        registry.Mutex.lock();
        for (const auto& functions : registry.Functions)
            for (auto function = functions.rbegin(); function != functions.rend(); ++function)
                try {
                    (**function)();
                } catch (...) {
                    // The program ends all the same.
                }
    }
    // Ended by the signal itself, as the shell is to learn.
    raise(signal);
    // Not reached for these signals, unless the parent ignores them for us.
    std::_Exit(128 + signal);
}

} // namespace

void CatchStopSignals()
{
    // Those that the parent left ignored, as `nohup` does for SIGHUP, stay so.
    sigset_t caught;
    sigemptyset(&caught);
    for (const int signal : Signals) {
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaddset(&caught, signal);
    }
    pthread_sigmask(SIG_BLOCK, &caught, nullptr);
    std::thread(WaitForStop, caught).detach();
}

TStoppableWork::TStoppableWork()
{
    TStopActions& registry = Registry();
    const std::lock_guard lock(registry.WorkMutex);
    ++registry.Works;
}

TStoppableWork::~TStoppableWork()
{
    TStopActions& registry = Registry();
    const std::lock_guard lock(registry.WorkMutex);
    --registry.Works;
    registry.WorkStopped.notify_all();
}

void TStoppableWork::Step() const
{
    StopPoint();
}

void StopPoint()
{
    TStopActions& registry = Registry();
    std::unique_lock lock(registry.WorkMutex);
    if (!registry.Stopping)
        return;
    ++registry.StoppedWorks;
    registry.WorkStopped.notify_all();
    for (;;)
        registry.WorkStopped.wait(lock);
}

TStopAction::TStopAction(std::function<void()> action, TStopStage stage) : FAction(std::move(action)), FStage(stage)
{
    TStopActions& registry = Registry();
    const std::lock_guard lock(registry.Mutex);
    registry.Functions[static_cast<size_t>(FStage)].push_back(&FAction);
}

TStopAction::~TStopAction()
{
    TStopActions& registry = Registry();
    const std::lock_guard lock(registry.Mutex);
    std::erase(registry.Functions[static_cast<size_t>(FStage)], &FAction);
}

} // namespace tarn
