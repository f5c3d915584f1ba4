#pragma once

#include "base/CustomApplication.h"
#include "base/time/Timer.h"
#include "window/backend/WindowEvents.h"

#include <span>

namespace tarn {

class TTarnWindow;
class TWindowBackend;

/// A mode of the screen; 0 keeps what the desktop has.
struct TVideoMode {
    TPixelSize Size;
    int ColorBits = 0;
    uint32_t Frequency = 0;

    /// One line for each setting.
    std::string Describe() const;
};

/// The open windows and the loop that serves them. It touches no display until a visible window opens. Main thread
/// only.
class TTarnApplication : public TCustomApplication {
    TARN_COMPONENT

    TTarnApplication();
    ~TTarnApplication() override;

    /// Called once, when the first window has its context.
    std::function<void()> OnInitialize;
    TNotifyEvent OnInitializeEvent;

    // The windows.

    /// In the order of their opening.
    std::span<TTarnWindow* const> OpenWindows() const { return FOpenWindows; }
    size_t OpenWindowsCount() const { return FOpenWindows.size(); }
    /// Also terminates.
    void CloseAllOpenWindows();

    TTarnWindow* MainWindow() const;
    void SetMainWindow(TTarnWindow* window);
    /// The main window, or else the only open one.
    TTarnWindow* GuessedMainWindow() const;

    // The loop.

    /// Until Terminate; it returns at once when no window is open.
    void Run();

    /// Handles one event or, when there is none, updates and draws the windows. Afterwards it may sleep: until the
    /// next event if nothing needs frames, or else as LimitFPS asks. False once the application is terminated.
    bool ProcessMessage(bool waitForMessage, bool waitToLimitFPS);
    /// Handles all events, then updates and draws once, and never sleeps.
    bool ProcessAllMessages();

    /// Tells whether any window was drawn.
    bool UpdateAndRenderEverything();
    bool AllowSuspendForInput() const;

    /// Asks in the window whether to go on. On "no", or with no window to ask in, the process ends with code 1.
    void ShowException(const std::exception& error) override;

    // The platform.

    /// That of the windows that opened last; the headless one before any did.
    TWindowBackend& Backend() const;
    /// Not owned. When set, it serves all windows that open later, visible or not.
    TWindowBackend* CustomBackend = nullptr;

    std::string_view BackendName() const;
    int ScreenWidth() const;
    int ScreenHeight() const;

    /// No back end can change the screen's mode, so asking for any change raises EError, or warns.
    void VideoChange(const TVideoMode& mode, bool onErrorWarnUserAndContinue) const;

private:
    friend TTarnWindow;

    void DoRun() override { ProcessMessage(true, true); }
    void DoLog(TEventType, std::string_view message) override;

    TWindowBackend& ChooseBackend(bool visible);
    void OpenWindowsRemove(const TTarnWindow& window, bool quitWhenLastWindowClosed);
    void TarnEngineInitialize();

    bool HandleNextEvent();
    void CollectEvents(bool wait);
    void ForEachOpenWindow(const std::function<void(TTarnWindow&)>& action);
    void DoLimitFPS();

    std::vector<TTarnWindow*> FOpenWindows;
    TObserver<TTarnWindow> FMainWindow;
    TWindowBackend* FBackend;
    bool FInitialized = false;
    TTimerResult FLastLimitFPSTime;
};

/// Lives until the process ends.
TTarnApplication& Application();

} // namespace tarn
