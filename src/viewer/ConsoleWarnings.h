#pragma once

#include "base/ListenerList.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

/// A run that converts or takes screenshots has no window to list its warnings: the user reads them on standard error,
/// each as the log writes it. Those given before the run knows which it is wait for Show() or Drop().
class TConsoleWarnings {
public:
    TConsoleWarnings();

    /// Writes the warnings that waited, and from now on each as it comes.
    void Show();
    /// Forgets those that waited and writes none: the window lists them.
    void Drop();

private:
    void OnWarning(std::string_view category, std::string_view message);

    enum class TState { Waiting, Showing, Dropped };

    /// Warnings may come from any thread.
    std::mutex FMutex;
    TState FState = TState::Waiting;
    std::vector<std::string> FWaiting;
    TSubscription FSubscription;
};

} // namespace tarn
