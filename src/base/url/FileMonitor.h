#pragma once

#include "base/Delegate.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tarn {

/// Tells whoever shows a local file that it changed on disk. It has no timer: it looks only when it is asked to.
/// Listeners may watch and unwatch while they are called. Main thread only.
class TTarnFileMonitor {
public:
    /// Until this is called nothing is watched, and watching costs nothing. Raises once a Watch was refused for that.
    void MakePossiblyEnabled();
    bool PossiblyEnabled() const { return FPossiblyEnabled; }

    /// While it is off, watches are kept but nobody is notified. Switching on checks for changes at once.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);

    /// Returns whether the URL is watched now, and so has to be unwatched.
    bool Watch(std::string_view url, TSimpleNotifyEvent notify);
    void Unwatch(std::string_view url, TSimpleNotifyEvent notify);

    /// Notifies of each file whose modification time is not what it was.
    void CheckChanges();
    /// Notifies of a file that this program wrote.
    void Changed(std::string_view url);

private:
    struct TWatchedFile;

    std::shared_ptr<TWatchedFile> Find(const std::string& key) const;

    /// By absolute URL. A file that is unwatched during its own notification lives until that is over.
    std::map<std::string, std::shared_ptr<TWatchedFile>> FFiles;
    bool FWatchCalled = false;
    bool FPossiblyEnabled = false;
    bool FEnabled = false;
};

/// The monitor of the application, possibly enabled by its InitializeDebug. It lives until the process ends.
TTarnFileMonitor& FileMonitor();

/// Keeps the URL of an object watched by FileMonitor(), as long as it lives.
class TUrlMonitoring {
public:
    explicit TUrlMonitoring(TSimpleNotifyEvent reloadUrl) : FReloadUrl(reloadUrl) {}
    TUrlMonitoring(const TUrlMonitoring&) = delete;
    TUrlMonitoring& operator=(const TUrlMonitoring&) = delete;
    ~TUrlMonitoring() { Finish(); }

    /// Stores `newUrl` in the object's `url`, and moves the watch there.
    void ChangeUrl(std::string& url, std::string newUrl);
    /// Stops watching.
    void Finish();

private:
    TSimpleNotifyEvent FReloadUrl;
    /// Empty when nothing is watched.
    std::string FWatchedUrl;
};

} // namespace tarn
