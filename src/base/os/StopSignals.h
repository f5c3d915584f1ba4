#pragma once

#include <functional>

// A program stopped by the terminal's Ctrl+C, by `timeout` or by `kill` still says what it had to say and removes the
// files that it made for itself, and then ends as the signal ends a program, so that a shell's loop stops with it.

namespace tarn {

/// Takes from now on each signal that would end the program from without: SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE
/// and the like. A second one, after a real pause, lets the stop actions run without waiting further for a work's step,
/// or, once they run, ends the program at once; the same signal sooner, as `timeout` sends, or another in the same
/// burst, as a closed terminal sends, is taken with the first. A write that passes the limit of the size of files
/// (`ulimit -f`) fails from now on, wherever it is made, as one onto a full disk does, and does not end the program
/// without a word. Called first by a program, before any thread starts, as each thread inherits the mask that keeps
/// these signals for the one thread that waits for them.
void CatchStopSignals();

/// Ends the program as `signal` ends it when it comes: the stop actions run first, and the shell learns the signal.
/// For a failure that stands for one, as a write to a pipe whose reader has gone stands for SIGPIPE.
[[noreturn]] void StopBy(int signal);

/// When a stop action runs, among the others.
enum class TStopStage {
    /// First: what the program still has to tell the user, which a second signal, that ends the program at once,
    /// would lose while files are removed.
    Tell,
    /// Then the rest, such as removing files.
    Clean,
};

/// Work to do when a stop signal ends the program, for as long as this lives. It runs on a thread of its own, while
/// the others go on, and no signal handler is involved: it may take locks, but should not wait long for them. Within
/// a stage, the latest added runs first.
class [[nodiscard]] TStopAction {
public:
    explicit TStopAction(std::function<void()> action, TStopStage stage = TStopStage::Clean);
    TStopAction(const TStopAction&) = delete;
    TStopAction& operator=(const TStopAction&) = delete;
    /// Waits while the actions run, which end the program.
    ~TStopAction();

private:
    std::function<void()> FAction;
    TStopStage FStage;
};

/// Where the program may have failed because a stop signal came, as a program that it runs ends by the same signal:
/// while the signal is taken, this waits for the program's end, so that no such failure is reported. Returns at once
/// otherwise.
void StopPoint();

/// Work done in steps, such as the frames of a movie, on this thread while this lives. A stop signal lets it reach
/// its next step, waiting a second at most (less when a second signal comes meanwhile), before the actions run: they
/// may then remove what it would make again.
class [[nodiscard]] TStoppableWork {
public:
    TStoppableWork();
    TStoppableWork(const TStoppableWork&) = delete;
    TStoppableWork& operator=(const TStoppableWork&) = delete;
    ~TStoppableWork();

    /// Between two steps. Once a stop signal has come, the work goes no further: this waits for the program's end.
    void Step() const;
};

} // namespace tarn
