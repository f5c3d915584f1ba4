#include "viewer/ConsoleWarnings.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/WarningSource.h"
#include "base/os/Console.h"
#include "base/text/Format.h"
#include "base/url/Uri.h"
#include "viewer/CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace tarn {
namespace {

/// Whether `path` lies within `folder`; then `inside` is what follows it.
bool Within(const std::filesystem::path& path, const std::filesystem::path& folder, std::filesystem::path& inside)
{
    const auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    if (folderEnd != folder.end() || pathAt == path.end())
        return false;
    inside.clear();
    for (auto part = pathAt; part != path.end(); ++part)
        inside /= *part;
    return true;
}

} // namespace

TConsoleWarnings::TConsoleWarnings()
    : FSubscription(ApplicationProperties().OnWarning.Subscribe(Bind<&TConsoleWarnings::OnWarning>(this)))
{}

TConsoleWarnings::~TConsoleWarnings()
{
    Finish();
}

void TConsoleWarnings::SetModel(std::string_view url, std::string_view name)
{
    const std::lock_guard lock(FMutex);
    FModelUrl = UriDeleteAnchor(url);
    FModelName = name;
}

void TConsoleWarnings::Show()
{
    const std::lock_guard lock(FMutex);
    FState = TState::Keeping;
}

void TConsoleWarnings::Drop()
{
    const std::lock_guard lock(FMutex);
    // Still subscribed, since another thread may be warning now.
    FState = TState::Dropped;
    FKept = {};
    FKeptIndex = {};
}

void TConsoleWarnings::ReadAgain()
{
    const std::lock_guard lock(FMutex);
    for (TKept& kept : FKept)
        kept.Count = std::max(kept.Count, std::exchange(kept.Current, 0));
}

void TConsoleWarnings::Flush()
{
    const std::lock_guard lock(FMutex);
    FlushLocked();
}

void TConsoleWarnings::Finish()
{
    const std::lock_guard lock(FMutex);
    FlushLocked();
    if (FState == TState::Keeping)
        FState = TState::Writing;
}

void TConsoleWarnings::FlushLocked()
{
    if (FState != TState::Keeping)
        return;
    for (const TKept& kept : FKept) {
        const size_t count = std::max(kept.Count, kept.Current);
        WarningWrite(count == 1 ? kept.Text : FormatDot("{} ({} times)", kept.Text, count));
    }
    FKept = {};
    FKeptIndex = {};
}

std::string TConsoleWarnings::SourceName(std::string_view url) const
{
    url = UriDeleteAnchor(url);
    if (url.empty() || url == FModelUrl)
        return FModelName.empty() ? ProgramName() : FModelName;
    if (UriProtocol(url) != "file")
        return UriDisplay(url);

    // A file beside the model or below it, as the model was named; compilers name the files that one includes so.
    const std::filesystem::path file(UriToFilenameSafe(url));
    if (UriProtocol(FModelUrl) == "file") {
        const std::filesystem::path modelFolder = std::filesystem::path(UriToFilenameSafe(FModelUrl)).parent_path();
        const std::filesystem::path modelName(FModelName);
        if (std::filesystem::path inside; Within(file, modelFolder, inside))
            return (modelName.parent_path() / inside).string();
        // Elsewhere, from where the model was named relatively, as the model's reference leads there.
        if (UriProtocol(FModelName).empty() && modelName.is_relative())
            if (const std::filesystem::path fromModel = file.lexically_relative(modelFolder); !fromModel.empty())
                return (modelName.parent_path() / fromModel).lexically_normal().string();
    }
    return file.string();
}

void TConsoleWarnings::OnWarning(std::string_view category, std::string_view message)
{
    const std::string source = WarningSource();
    const std::lock_guard lock(FMutex);
    if (FState == TState::Dropped)
        return;
    std::string text = FormatDot("{}: {}", SourceName(source), WarningText(category, message));
    if (FState == TState::Writing) {
        WarningWrite(text);
        return;
    }
    const auto [known, isNew] = FKeptIndex.try_emplace(text, FKept.size());
    if (isNew)
        FKept.push_back({std::move(text)});
    else
        ++FKept[known->second].Current;
}

} // namespace tarn
