#pragma once

#include "base/SaidOnce.h"
#include "base/text/Format.h"

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The log and the warnings. Any thread may write; listeners are called on the thread that wrote, one text at a time.

namespace tarn {

class TOutputStream;

enum class TLogTimePrefix { ltNone, ltTime, ltDateTime };

/// When set before InitializeLog, the log goes to this file.
extern std::string LogFileName;
/// A program that writes its results to standard output turns this off.
inline bool LogEnableStandardOutput = true;
inline TLogTimePrefix LogTimePrefix = TLogTimePrefix::ltNone;

/// Starts the log, once, and repeats in it the last lines written before. It goes to the first of: `stream`, which
/// must outlive all logging; standard output, if TARN_LOG is "stdout"; LogFileName; standard output; a file in the
/// configuration directory.
void InitializeLog(TOutputStream* stream = nullptr);

bool LogInitialized();

/// Where the log goes: "<custom-stream>", "<stdout>" or the name of its file.
std::string LogOutput();

void WritelnLog(std::string_view category, std::string_view message);
void WritelnLog(std::string_view message);

/// A message of many lines, between a "begin" and an "end" line.
void WritelnLogMultiline(std::string_view category, std::string_view message);

/// Reports a problem that the work can go on after: to the log, then to the listeners of OnWarning.
void WritelnWarning(std::string_view category, std::string_view message);
/// A warning as the log writes it, without the time or the line end: "Warning: category: message".
std::string WarningText(std::string_view category, std::string_view message);
void WritelnWarning(std::string_view message);

/// While one lives, the warnings of its thread are held back, in order, for work that may yet be done otherwise and
/// then say them again; those it does not say go unsaid. The newest of those alive holds them.
class THeldWarnings {
public:
    THeldWarnings();
    THeldWarnings(const THeldWarnings&) = delete;
    ~THeldWarnings();

    size_t Count() const { return FWarnings.size(); }
    /// Ends the holding and says the first `count` warnings.
    void Say(size_t count);

    /// How many the thread holds now; 0 when none holds them.
    static size_t HeldCount();
    /// What undoes the record that the next warning was said, should it go unsaid. Nothing while none holds them.
    static void OnUnsaid(std::function<void()> undo);

    /// For WritelnWarning: whether it was held.
    static bool Hold(std::string_view category, std::string_view message);

private:
    std::vector<std::pair<std::string, std::string>> FWarnings;
    /// Each with the number of its warning.
    std::vector<std::pair<size_t, std::function<void()>>> FUndos;
    THeldWarnings* FEarlier;
    bool FHolding = true;
};

/// Warns unless `once` has said it.
void WritelnWarningOnce(TSaidOnce& once, std::string_view message);

/// With arguments the category always comes first; it may be "".
template <class TFirst, class... TRest>
void WritelnLog(std::string_view category, TFormat<TFirst, TRest...> format, const TFirst& first, const TRest&... rest)
{
    WritelnLog(category, FormatDot(format, first, rest...));
}

template <class TFirst, class... TRest>
void WritelnWarning(std::string_view category, TFormat<TFirst, TRest...> format, const TFirst& first,
                    const TRest&... rest)
{
    WritelnWarning(category, FormatDot(format, first, rest...));
}

/// The last ten texts at most, the newest first, each with its line end.
std::vector<std::string> LastLog();

/// Local time, as "2026-01-31 at 23:59:00".
std::string DateTimeToAtStr(std::time_t time);

} // namespace tarn
