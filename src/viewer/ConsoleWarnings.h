#pragma once

#include "base/ListenerList.h"
#include "base/os/StopSignals.h"

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarn {

/// How the user knows the file at `url` among those of the model at `modelUrl`, which the user named `modelName`: by
/// the model's name for the model itself and for no file, below the model's folder as the model was named, elsewhere
/// by its path.
std::string WarningFileName(std::string_view url, std::string_view modelUrl, std::string_view modelName);

/// A run that converts or takes screenshots has no window to list its warnings: the user reads them on standard error,
/// often of many runs in one file. So each begins with the file that it is about, as a compiler's do, and is written
/// as it comes. One that comes again is not written again; when the work ends, also by a stop signal, it is written
/// once more with the number of times. This is the one place that counts repeats; the code that warns keeps a
/// `TSaidOnce` only so as not to say again what it has said of the same thing.
class TConsoleWarnings {
public:
    /// Different warnings that are counted; a model that makes millions would fill the memory with them. Those beyond
    /// are written as they come and not kept, nor counted.
    static constexpr size_t MaxKept = 10000;

    TConsoleWarnings();
    /// Writes what is left.
    ~TConsoleWarnings();

    /// From now on a warning is about the model at `url` unless it comes while another file is read; the user named
    /// it `name`. Before, warnings are about the program itself.
    void SetModel(std::string_view url, std::string_view name);

    /// Writes the warnings given before the run knew what it is for, and from now on each as it comes.
    void Show();
    /// Forgets those that waited and writes none: the window lists them.
    void Drop();

    /// The model is read again, as when pictures go back in time: what it warns of anew is not counted twice. A warning
    /// is then said with the number of times that one reading gave it at most.
    void ReadAgain();

    /// Writes once more, with its number, each warning that came again, and counts anew from here: the work is done,
    /// or an error is to be said after them.
    void Finish();

private:
    void OnWarning(std::string_view category, std::string_view message);
    /// How the user knows the file at `url`, or the model, or the program when `url` is empty.
    std::string SourceName(std::string_view url) const;
    void FinishLocked();

    enum class TState { Waiting, Writing, Dropped };

    struct TCount {
        /// The most that one of the readings before gave.
        size_t Before = 0;
        /// In the reading now.
        size_t Current = 1;
    };

    /// Warnings may come from any thread, and a stop signal is taken on one of its own.
    mutable std::timed_mutex FMutex;
    TState FState = TState::Waiting;
    std::string FModelUrl;
    std::string FModelName;
    /// Each text once.
    std::unordered_map<std::string, TCount> FKept;
    /// The texts of FKept in the order first given.
    std::vector<const std::string*> FOrder;
    /// Different warnings beyond MaxKept that came before they could be written, and are lost.
    size_t FLeftOut = 0;
    /// Whether a warning beyond MaxKept has been written, after the words that say so.
    bool FPastKept = false;
    TStopAction FOnStop;
    TSubscription FSubscription;
};

} // namespace tarn
