#pragma once

#include "base/ListenerList.h"

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarn {

/// A run that converts or takes screenshots has no window to list its warnings: the user reads them on standard error,
/// often of many runs in one file. So each begins with the file that it is about, as a compiler's do, and one that
/// comes again is written once, with the number of times. They are written together when the work is done, or
/// before an error ends it.
class TConsoleWarnings {
public:
    TConsoleWarnings();
    /// Writes what is left.
    ~TConsoleWarnings();

    /// From now on a warning is about the model at `url` unless it comes while another file is read; the user named
    /// it `name`. Before, warnings are about the program itself.
    void SetModel(std::string_view url, std::string_view name);

    /// Keeps the warnings, including those given before the run knew what it is for, to write them on Flush().
    void Show();
    /// Forgets those that waited and writes none: the window lists them.
    void Drop();

    /// The model is read again, as when pictures go back in time: what it warns of anew is not counted twice. A warning
    /// is then said with the number of times that one reading gave it at most.
    void ReadAgain();

    /// Writes the warnings kept so far.
    void Flush();
    /// Writes the warnings kept so far, and from now on each as it comes.
    void Finish();

private:
    void OnWarning(std::string_view category, std::string_view message);
    /// How the user knows the file at `url`, or the model, or the program when `url` is empty.
    std::string SourceName(std::string_view url) const;
    void FlushLocked();

    enum class TState { Waiting, Keeping, Writing, Dropped };

    struct TKept {
        std::string Text;
        /// The most that one of the readings before gave.
        size_t Count = 0;
        /// In the reading now.
        size_t Current = 1;
    };

    /// Warnings may come from any thread.
    mutable std::mutex FMutex;
    TState FState = TState::Waiting;
    std::string FModelUrl;
    std::string FModelName;
    /// In the order first given.
    std::vector<TKept> FKept;
    std::unordered_map<std::string, size_t> FKeptIndex;
    TSubscription FSubscription;
};

} // namespace tarn
