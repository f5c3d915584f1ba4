/*
 * Keeps a map from resolved file URLs to the last seen modification time and the listeners of each
 * file. CheckChanges compares the times of all watched files, while Changed notifies about one
 * file without comparing. MakePossiblyEnabled has to come before the first Watch, and SetEnabled
 * then switches notifying on and off. TUrlMonitoring ties one watch to the lifetime of an object.
 */
#include "base/url/FileMonitor.h"

#include "base/ApplicationProperties.h"
#include "base/Immortal.h"
#include "base/Log.h"
#include "base/os/Files.h"
#include "base/url/DataDirectories.h"
#include "base/url/Uri.h"

#include <filesystem>

namespace tarn {
namespace {

constexpr std::string_view Category = "File Monitor";

/// Empty unless the URL is a local file.
std::string UrlToWatch(std::string_view url)
{
    // Relative and data directory URLs become one absolute form, so that different spellings of a
    // file can share one key in the map.
    const std::string resolved = ResolveTarnDataUrl(AbsoluteUri(url));
    return UriToFilenameSafe(resolved).empty() ? std::string() : resolved;
}

using TFileTime = std::optional<std::filesystem::file_time_type>;

TFileTime ModificationTime(std::string_view url)
{
    const std::string fileName = UriToFilenameSafe(url);
    std::error_code error;
    const auto time = std::filesystem::last_write_time(fileName, error);
    if (!error)
        return time;

    if (RegularFileExists(fileName))
        WritelnWarning(Category, "Cannot get last modified time of URL \"{}\", it will not be watched reliably",
                       UriDisplay(url));
    // A missing time is a value like any other: a file that vanishes counts as changed once, and
    // once more when it is back.
    return std::nullopt;
}

struct TApplicationFileMonitor : TTarnFileMonitor {
    TApplicationFileMonitor()
    {
        ApplicationProperties().AddInitializeDebugListener(Bind<&TTarnFileMonitor::MakePossiblyEnabled>(this));
    }
};

} // namespace

struct TTarnFileMonitor::TWatchedFile {
    TFileTime LastModified;
    TSimpleNotifyEventList OnChanged;
};

void TTarnFileMonitor::MakePossiblyEnabled()
{
    // Raises only if a Watch came while watching was still off; repeating the call after a
    // successful one does no harm.
    if (FWatchCalled && !FPossiblyEnabled)
        throw EError("Too late to call FileMonitor.MakePossiblyEnabled, some file already called Watch (and we "
                     "optimized it out, assuming FileMonitor.PossiblyEnabled = false).");
    FPossiblyEnabled = true;
}

void TTarnFileMonitor::SetEnabled(bool enabled)
{
    // Setting the same value again does nothing. When switching off, CheckChanges sees the new
    // value and returns at once.
    if (std::exchange(FEnabled, enabled) != enabled)
        CheckChanges();
}

std::shared_ptr<TTarnFileMonitor::TWatchedFile> TTarnFileMonitor::Find(const std::string& key) const
{
    const auto found = FFiles.find(key);
    return found == FFiles.end() ? nullptr : found->second;
}

bool TTarnFileMonitor::Watch(std::string_view url, TSimpleNotifyEvent notify)
{
    // Set even when the watch is refused below, as this is what makes a later MakePossiblyEnabled
    // raise.
    FWatchCalled = true;
    const std::string key = FPossiblyEnabled ? UrlToWatch(url) : std::string();
    if (key.empty())
        return false;

    auto file = Find(key);
    if (!file) {
        file = std::make_shared<TWatchedFile>();
        // Read for the first listener of a file only; later ones share the entry and its time.
        file->LastModified = ModificationTime(key);
        FFiles.emplace(key, file);
    }
    file->OnChanged.Add(notify);
    return true;
}

void TTarnFileMonitor::Unwatch(std::string_view url, TSimpleNotifyEvent notify)
{
    if (!FPossiblyEnabled)
        return;

    const std::string key = UrlToWatch(url);
    const auto file = Find(key);
    if (!file) {
        WritelnWarning(Category,
                       "Cannot unwatch URL \"{}\" (resolves to \"{}\" now), as it was not watched.\n"
                       "This can happen if you change ApplicationDataOverride at run-time, in this case make sure that "
                       "watching and unwatching happen with the same ApplicationDataOverride value.",
                       UriDisplay(url), UriDisplay(key));
        return;
    }

    file->OnChanged.Remove(notify);
    // Drops only the map's reference. CheckChanges and Changed hold their own while they notify.
    if (file->OnChanged.IsEmpty())
        FFiles.erase(key);
}

void TTarnFileMonitor::CheckChanges()
{
    if (!FEnabled)
        return;

    // Listeners change the map.
    const auto files = FFiles;
    for (const auto& [key, file] : files) {
        const TFileTime time = ModificationTime(key);
        // An entry without listeners was unwatched by an earlier listener of this same pass, and
        // is still in the copy.
        if (time == file->LastModified || file->OnChanged.IsEmpty())
            continue;

        // Stored before the listeners run, so that a CheckChanges called by one of them does not
        // report the same change again.
        file->LastModified = time;
        file->OnChanged.ExecuteAll();
        WritelnLog(Category, "Notified about change of URL \"{}\" because last modification time changed",
                   UriDisplay(key));
    }
}

void TTarnFileMonitor::Changed(std::string_view url)
{
    if (!FEnabled || FFiles.empty())
        return;

    // A listener may change the text that `url` views.
    const std::string changedUrl(url);
    const std::string key = UrlToWatch(url);
    if (const auto file = Find(key)) {
        // Takes over the time of the program's own write, which the next CheckChanges would
        // otherwise report a second time.
        file->LastModified = ModificationTime(key);
        file->OnChanged.ExecuteAll();
        WritelnLog(Category, "Notified about change of URL \"{}\" because changed explicitly by the editor",
                   changedUrl);
    }
}

TTarnFileMonitor& FileMonitor()
{
    return Immortal<TApplicationFileMonitor>();
}

void TUrlMonitoring::ChangeUrl(std::string& url, std::string newUrl)
{
    if (url == newUrl)
        return;

    // The old watch ends before the new one starts. If the new URL is empty or is not watched,
    // FWatchedUrl stays empty.
    Finish();
    url = std::move(newUrl);
    // The resolved URL names the same file even after the current or the data directory has changed.
    if (!url.empty() && FileMonitor().Watch(url, FReloadUrl))
        FWatchedUrl = UrlToWatch(url);
}

void TUrlMonitoring::Finish()
{
    // The exchange clears FWatchedUrl, so a second Finish, such as the one in the destructor, does
    // nothing.
    if (!FWatchedUrl.empty())
        FileMonitor().Unwatch(std::exchange(FWatchedUrl, {}), FReloadUrl);
}

} // namespace tarn
