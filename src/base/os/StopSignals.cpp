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

/// Those whose default ends the program and that may come from without, to the whole process. A fault such as SIGSEGV
/// is left as it is. SIGPIPE and SIGXFSZ are also what a write raises, on the thread that wrote, to a pipe whose reader
/// has gone or past the largest file that the user lets the program make: blocked there, they leave the write to fail,
/// and the failure is said, or ends the program as the signal would after its own cleaning.
constexpr int Signals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGPIPE, SIGXFSZ, SIGUSR1,
                           SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR};

/// The same signal that follows the first sooner is taken with it: `timeout` sends its signal twice, microseconds
/// apart, to the program and then to its group, and a key pressed twice in haste means one stop.
constexpr auto RepeatPause = std::chrono::milliseconds(500);
/// Another signal is another request, such as a SIGTERM after a Ctrl+C, unless it comes in the same burst as the
/// first: what a closed terminal or a service manager sends at once, a SIGHUP with a SIGTERM, is one stop.
constexpr auto BurstPause = std::chrono::milliseconds(50);

struct TStopActions {
    std::mutex Mutex;
    /// By stage.
    std::vector<std::function<void()>*> Functions[2];

    /// Guards what follows, apart from the actions.
    std::mutex WorkMutex;
    std::condition_variable WorkStopped;
    bool Stopping = false;
    /// Set by a signal that follows the first after a real pause, while the actions wait for the work: they run at
    /// once, without waiting for its step.
    bool Hurried = false;
    /// The actions have begun: a later signal ends the program at once.
    bool Acting = false;
    int Works = 0;
    int StoppedWorks = 0;
};

TStopActions& Registry()
{
    return Immortal<TStopActions>();
}

/// Ends the program as `signal` ends one, as the shell is to learn.
[[noreturn]] void EndBy(int signal)
{
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(signal);
    // Not reached, unless the signal is pending elsewhere and ends the program from there first.
    std::_Exit(128 + signal);
}

} // namespace

void StopBy(int signal)
{
    TStopActions& registry = Registry();
    {
        std::unique_lock lock(registry.WorkMutex);
        registry.Stopping = true;
        registry.WorkStopped.wait_for(lock, std::chrono::seconds(1),
                                      [&] { return registry.Hurried || registry.StoppedWorks >= registry.Works; });
        registry.Acting = true;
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
    EndBy(signal);
}

namespace {

int WaitForSignal(const sigset_t& signals)
{
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    return signal;
}

[[noreturn]] void WaitForStop(sigset_t signals)
{
    const int first = WaitForSignal(signals);
    const auto firstTime = std::chrono::steady_clock::now();
    // On a thread of its own, which keeps the signals blocked as this one does: the next is still taken here.
    std::thread(StopBy, first).detach();
    for (;;) {
        const int next = WaitForSignal(signals);
        if (std::chrono::steady_clock::now() - firstTime < (next == first ? RepeatPause : BurstPause))
            continue;
        // One after a real pause, while the actions still wait for a work's step (a frame that takes seconds), lets
        // them run without it, so that the counts are still said and the files removed. Once they run, it ends the
        // program at once, as a user who presses Ctrl+C again while a count waits on a full pipe wants; what the
        // program had to tell is told before the files are removed. A work still within its step may then write once
        // more, but into a folder that the actions have taken away.
        {
            TStopActions& registry = Registry();
            const std::lock_guard lock(registry.WorkMutex);
            if (!registry.Acting) {
                registry.Hurried = true;
                registry.WorkStopped.notify_all();
                continue;
            }
        }
        EndBy(next);
    }
}

} // namespace

void CatchStopSignals()
{
    // Those that the parent left ignored, as `nohup` does for SIGHUP, stay so, as do those that a library took before.
    sigset_t caught;
    sigemptyset(&caught);
    for (const int signal : Signals) {
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
            current.sa_handler == SIG_DFL)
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
