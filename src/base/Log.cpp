/*
 * Sends texts to the listeners of OnLog and to one stream, chosen when the log starts. Until then
 * WriteText only remembers the newest ten, which InitializeLog repeats after the header. The
 * shared state sits behind one recursive mutex. Warnings first pass THeldWarnings, a stack for
 * each thread whose newest member can hold them back, and otherwise go to the log and then to
 * OnWarning.
 */
#include "base/Log.h"

#include "base/ApplicationProperties.h"
#include "base/Errors.h"
#include "base/Immortal.h"
#include "base/SaidOnce.h"
#include "base/WarningSource.h"
#include "base/os/Console.h"
#include "base/os/FileStreams.h"
#include "base/os/Platform.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "base/url/LoadFailure.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <mutex>
#include <utility>

namespace tarn {

std::string LogFileName;

namespace {

constexpr size_t MaxRecentTexts = 10;

struct TLogState {
    /// Recursive, because a listener may itself write to the log.
    std::recursive_mutex Mutex;
    bool Initialized = false;
    /// Standard error is told once that the log cannot be written.
    TSaidOnce WriteFailure;
    std::string Output;
    TOutputStream* Stream = nullptr;
    std::unique_ptr<TOutputStream> File;
    /// The newest first.
    std::deque<std::string> Recent;
};

TLogState& State()
{
    return Immortal<TLogState>();
}

// Text that does not fit the buffer comes out empty, as strftime then returns 0.
std::string FormatLocalTime(std::time_t time, const char* format)
{
    std::tm local{};
    localtime_r(&time, &local);
    char text[128];
    return {text, std::strftime(text, sizeof text, format, &local)};
}

/// Of a line written while a file is read, as a program reads several in turn: the file.
std::string SourcePrefix()
{
    const std::string source = WarningSource();
    return source.empty() ? std::string() : UrlInMessage(source) + ": ";
}

std::string TimePrefix()
{
    if (LogTimePrefix == TLogTimePrefix::ltNone)
        return {};
    return FormatLocalTime(std::time(nullptr), LogTimePrefix == TLogTimePrefix::ltTime ? "%X> " : "%F %X> ");
}

// Called with the mutex held. Listeners come first and are told even if there is no stream.
void Emit(std::string_view text)
{
    ApplicationProperties().OnLog.ExecuteAll(text);

    TOutputStream* stream = State().Stream;
    if (!stream)
        return;
    try {
        stream->Write(text);
        stream->Flush();
    } catch (const EWriteError& error) {
        // A log that cannot be written must not fail the work that it tells of; the user learns of it once.
        if (State().WriteFailure.First())
            WarningWrite(FormatDot("Cannot write the log \"{}\": {}", State().Output, error.Message()));
    }
}

void WriteText(std::string text)
{
    TLogState& state = State();
    const std::lock_guard lock(state.Mutex);
    if (state.Initialized)
        Emit(text);

    // Remembered after Emit, which needs the text before it is moved away. A text that a listener
    // writes from within Emit is thus both written and remembered before the one that caused it.
    state.Recent.push_front(std::move(text));
    if (state.Recent.size() > MaxRecentTexts)
        state.Recent.pop_back();
}

std::string DefaultLogFileName()
{
    const std::string directory = GetAppConfigDir();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error)
        throw EError("Cannot create directory for config file: \"{}\"", directory);
    // The name is appended as it is, so the directory has to end with a separator.
    return directory + ApplicationName() + ".log";
}

void UseStream(TOutputStream& stream, std::string name)
{
    State().Stream = &stream;
    State().Output = std::move(name);
}

// On failure to create the file, Stream stays null, and the warning is only remembered, since the
// log has not started.
void UseFile(const std::string& fileName)
{
    try {
        State().File = std::make_unique<TGrowingFileWriter>(fileName);
        UseStream(*State().File, fileName);
    } catch (const EFCreateError&) {
        WritelnWarning("Log", "Cannot create log file \"{}\"", fileName);
    }
}

// TARN_LOG outranks LogFileName: with "a.log" and "stdout" the log goes to standard output. With
// LogEnableStandardOutput off, the same settings give "a.log".
void ChooseDestination(TOutputStream* stream)
{
    if (stream)
        UseStream(*stream, "<custom-stream>");
    else if (LogEnableStandardOutput && (LogFileName.empty() || GetEnvironmentVariable("TARN_LOG") == "stdout"))
        UseStream(StdOutStream(), "<stdout>");
    else
        UseFile(LogFileName.empty() ? DefaultLogFileName() : LogFileName);
}

// Uses Emit, not WriteText, so that the header lines do not push out the remembered texts that are
// still to be repeated.
void EmitHeader()
{
    Emit(FormatDot("Log for \"{}\".\n", ApplicationName()));
    if (const std::string& version = ApplicationProperties().Version; !version.empty())
        Emit(FormatDot("  Version: {}.\n", version));
    Emit(FormatDot("  Started on {}.\n", DateTimeToAtStr(std::time(nullptr))));
    Emit(FormatDot("  Tarn Game Engine version: {}.\n", TarnEngineVersion));
    Emit(FormatDot("  Compiled with {}.\n", SCompilerDescription()));
    Emit(FormatDot("  Platform: {}.\n", SPlatformDescription()));
}

} // namespace

void InitializeLog(TOutputStream* stream)
{
    TLogState& state = State();
    const std::lock_guard lock(state.Mutex);
    if (state.Initialized)
        return;

    ChooseDestination(stream);
    // The log stays uninitialized, so a later call may try again.
    if (!state.Stream)
        return;

    EmitHeader();
    // A copy, because a listener that logs during the loop changes the remembered texts. They are
    // stored newest first, and the reverse walk restores the order of writing.
    const std::vector<std::string> earlier = LastLog();
    std::for_each(earlier.rbegin(), earlier.rend(), Emit);
    state.Initialized = true;
}

bool LogInitialized()
{
    const std::lock_guard lock(State().Mutex);
    return State().Initialized;
}

std::string LogOutput()
{
    const std::lock_guard lock(State().Mutex);
    return State().Output;
}

void WritelnLog(std::string_view category, std::string_view message)
{
    WriteText(FormatDot("{}{}{}{}{}\n", TimePrefix(), SourcePrefix(), category, category.empty() ? "" : ": ", message));
}

void WritelnLog(std::string_view message)
{
    WritelnLog({}, message);
}

void WritelnLogMultiline(std::string_view category, std::string_view message)
{
    // The time gets a line of its own, which leaves the "begin" line the same with and without it.
    if (LogTimePrefix != TLogTimePrefix::ltNone)
        WriteText(TimePrefix() + '\n');
    WriteText(FormatDot("-------------------- {0} begin\n{1}\n-------------------- {0} end\n", category,
                        TrimEndingNewline(message)));
}

namespace {

// The newest holder of the calling thread, or null. Holders link to the one before through
// FEarlier, so they must be destroyed on the thread that made them, in reverse order.
THeldWarnings*& HeldWarnings()
{
    thread_local THeldWarnings* held = nullptr;
    return held;
}

} // namespace

THeldWarnings::THeldWarnings() : FEarlier(std::exchange(HeldWarnings(), this)) {}

// Without a call of Say, no warning was said, so every undo runs. The earlier holder is restored
// first, so that it receives whatever an undo may warn of.
THeldWarnings::~THeldWarnings()
{
    if (!FHolding)
        return;
    HeldWarnings() = FEarlier;
    for (const auto& [warning, undo] : FUndos)
        undo();
}

void THeldWarnings::OnUnsaid(std::function<void()> undo)
{
    // Must be called before the warning it belongs to, as the present count becomes that warning's
    // index. With two held, the undo gets 2: Say(2) says warnings 0 and 1 and runs it, while
    // Say(3) does not.
    if (THeldWarnings* held = HeldWarnings())
        held->FUndos.emplace_back(held->FWarnings.size(), std::move(undo));
}

void THeldWarnings::Say(size_t count)
{
    // Keeps the destructor from running the undos a second time.
    FHolding = false;
    // Has to come before the warnings are said, or Hold would put them back into this same holder.
    // With an earlier holder alive, they move on to that one.
    HeldWarnings() = FEarlier;
    for (const auto& [warning, undo] : FUndos)
        if (warning >= count)
            undo();
    for (size_t i = 0; i < std::min(count, FWarnings.size()); ++i)
        WritelnWarning(FWarnings[i].first, FWarnings[i].second);
}

size_t THeldWarnings::HeldCount()
{
    const THeldWarnings* held = HeldWarnings();
    return held ? held->FWarnings.size() : 0;
}

bool THeldWarnings::Hold(std::string_view category, std::string_view message)
{
    THeldWarnings* held = HeldWarnings();
    if (!held)
        return false;
    // Stored as strings of its own, since the caller's views may not last until Say.
    held->FWarnings.emplace_back(category, message);
    return true;
}

void WritelnWarning(std::string_view category, std::string_view message)
{
    if (THeldWarnings::Hold(category, message))
        return;
    // Held across both steps, so that no other thread's text comes between the log line and the
    // listeners of OnWarning.
    const std::lock_guard lock(State().Mutex);
    WriteText(FormatDot("{}{}{}\n", TimePrefix(), SourcePrefix(), WarningText(category, message)));
    ApplicationProperties().OnWarning.ExecuteAll(category, message);
}

std::string WarningText(std::string_view category, std::string_view message)
{
    return FormatDot("Warning: {}{}{}", category, category.empty() ? "" : ": ", message);
}

void WritelnWarning(std::string_view message)
{
    WritelnWarning({}, message);
}

void WritelnWarningOnce(TSaidOnce& once, std::string_view message)
{
    if (once.First())
        WritelnWarning(message);
}

std::vector<std::string> LastLog()
{
    const std::lock_guard lock(State().Mutex);
    return {State().Recent.begin(), State().Recent.end()};
}

std::string DateTimeToAtStr(std::time_t time)
{
    return FormatLocalTime(time, "%F at %X");
}

} // namespace tarn
