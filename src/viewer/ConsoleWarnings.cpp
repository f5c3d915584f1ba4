/*
 * Turns each warning into one text led by the name of the file it concerns, and treats it by
 * state: kept silently while waiting, written at once while writing, ignored once dropped. A table
 * counts the different texts, up to MaxKept, and a list of pointers to its keys remembers their
 * order for the closing pass. Warnings, the stop action and the public calls can come on different
 * threads, so all of them take the same lock; FinishLocked relies on its caller for it.
 */
#include "viewer/ConsoleWarnings.h"

#include "base/ApplicationProperties.h"
#include "base/WarningSource.h"
#include "base/os/Console.h"
#include "base/text/Format.h"
#include "base/url/Uri.h"
#include "viewer/CommandLine.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>

namespace tarn {
namespace {

/// Whether `path` lies within `folder`; then `inside` is what follows it.
bool Within(const std::filesystem::path& path, const std::filesystem::path& folder, std::filesystem::path& inside)
{
    // Compares whole path components, so /m/ab is not within /m/a. A path equal to the folder is
    // not within it either, as nothing would be left for `inside`.
    const auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    if (folderEnd != folder.end() || pathAt == path.end())
        return false;
    inside.clear();
    for (auto part = pathAt; part != path.end(); ++part)
        inside /= *part;
    return true;
}

} // namespace

std::string WarningFileName(std::string_view url, std::string_view modelUrl, std::string_view modelName)
{
    url = UriDeleteAnchor(url);
    modelUrl = UriDeleteAnchor(modelUrl);
    if (url.empty() || url == modelUrl)
        return std::string(modelName);
    if (UriProtocol(url) != "file")
        return UriDisplay(url);

    // A file beside the model or below it, as the model was named; compilers name the files that one includes so.
    const std::filesystem::path file(UriToFilenameSafe(url));
    // Say the user named /u/m/a.x3d as m/a.x3d. Then /u/m/tex/p.png is inside the folder as
    // tex/p.png and becomes m/tex/p.png, while /u/tex/p.png is ../tex/p.png from the folder and
    // m/../tex/p.png is normalized to tex/p.png.
    if (UriProtocol(modelUrl) == "file") {
        const std::filesystem::path modelFolder = std::filesystem::path(UriToFilenameSafe(modelUrl)).parent_path();
        const std::filesystem::path name(modelName);
        if (std::filesystem::path inside; Within(file, modelFolder, inside))
            return (name.parent_path() / inside).string();
        // Elsewhere, from where the model was named relatively, as the model's reference leads there.
        if (UriProtocol(modelName).empty() && name.is_relative())
            if (const std::filesystem::path fromModel = file.lexically_relative(modelFolder); !fromModel.empty())
                return (name.parent_path() / fromModel).lexically_normal().string();
    }
    return file.string();
}

// The stop action and the subscription are the last members, so the lock, the state and the table
// exist before either can call in, and outlive both on destruction.
TConsoleWarnings::TConsoleWarnings()
    : FOnStop(
          [this] {
              // The thread that holds the lock may be stuck on a full pipe; the signal ends the program regardless.
              if (std::unique_lock lock(FMutex, std::chrono::seconds(1)); lock)
                  FinishLocked();
          },
          TStopStage::Tell),
      FSubscription(ApplicationProperties().OnWarning.Subscribe(Bind<&TConsoleWarnings::OnWarning>(this)))
{}

TConsoleWarnings::~TConsoleWarnings()
{
    Finish();
}

// Changes only texts made from now on; those already kept hold the name they were given.
void TConsoleWarnings::SetModel(std::string_view url, std::string_view name)
{
    const std::lock_guard lock(FMutex);
    FModelUrl = UriDeleteAnchor(url);
    FModelName = name;
}

void TConsoleWarnings::Show()
{
    const std::lock_guard lock(FMutex);
    // Only the first call does anything, so nothing that waited is written twice, and a run that
    // has dropped its warnings stays silent.
    if (FState != TState::Waiting)
        return;
    FState = TState::Writing;
    for (const std::string* text : FOrder)
        WarningWrite(*text);
}

void TConsoleWarnings::Drop()
{
    const std::lock_guard lock(FMutex);
    // Still subscribed, since another thread may be warning now.
    FState = TState::Dropped;
    FKept = {};
    FOrder = {};
    FLeftOut = 0;
    FPastKept = false;
}

void TConsoleWarnings::ReadAgain()
{
    const std::lock_guard lock(FMutex);
    // The entries stay, so a warning known from an earlier reading is not written as new. If the
    // first reading gave it 3 times and the second 2, Before is 3, Current ends at 2, and Finish
    // says 3 times.
    for (auto& [text, count] : FKept)
        count.Before = std::max(count.Before, std::exchange(count.Current, 0));
}

void TConsoleWarnings::Finish()
{
    const std::lock_guard lock(FMutex);
    FinishLocked();
}

void TConsoleWarnings::FinishLocked()
{
    if (FState != TState::Writing)
        return;
    for (const std::string* text : FOrder) {
        const TCount& count = FKept.at(*text);
        // A warning that came once was written in full when it came or by Show, so only higher
        // counts are worth another line.
        if (const size_t times = std::max(count.Before, count.Current); times > 1)
            WarningWrite(FormatDot("{} ({} times)", *text, times));
    }
    if (FLeftOut > 0)
        WarningWrite(FormatDot("{}: {} more different warnings are not written here", ProgramName(), FLeftOut));
    // The pointers in FOrder lead into FKept, so both are emptied under the same lock. The state
    // stays at Writing: a later warning is written as a new one and counted from one.
    FKept = {};
    FOrder = {};
    FLeftOut = 0;
    FPastKept = false;
}

std::string TConsoleWarnings::SourceName(std::string_view url) const
{
    const std::string name = WarningFileName(url, FModelUrl, FModelName);
    return name.empty() ? std::string(ProgramName()) : name;
}

void TConsoleWarnings::OnWarning(std::string_view category, std::string_view message)
{
    const std::string source = WarningSource();
    const std::lock_guard lock(FMutex);
    if (FState == TState::Dropped)
        return;
    // The file's name is part of the key, so the same message about two files makes two entries
    // with a count each.
    std::string text = FormatDot("{}: {}", SourceName(source), WarningText(category, message));
    if (const auto known = FKept.find(text); known != FKept.end()) {
        ++known->second.Current;
        return;
    }
    if (FKept.size() >= MaxKept) {
        // Written as it comes all the same, but no longer kept: one that comes again is written again, uncounted.
        if (FState == TState::Writing) {
            if (!FPastKept)
                WarningWrite(FormatDot("{}: More than {} different warnings: the others are written each time they "
                                       "come, without their numbers",
                                       ProgramName(), MaxKept));
            FPastKept = true;
            WarningWrite(text);
        } else
            ++FLeftOut;
        return;
    }
    if (FState == TState::Writing)
        WarningWrite(text);
    // Growing an unordered_map does not move its elements, so the pointer to the key holds until
    // FKept is emptied. The text is moved away here, so it has to be written before.
    const auto added = FKept.emplace(std::move(text), TCount()).first;
    FOrder.push_back(&added->first);
}

} // namespace tarn
