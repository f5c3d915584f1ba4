#pragma once

#include "base/ListenerList.h"

#include <memory>
#include <string>
#include <string_view>

namespace tarn {

class TTarnComponent;

constexpr std::string_view TarnEngineVersion = "1.0";

enum class TTarnApplicationMode { appRunning, appDesign, appSimulation, appSimulationPaused };

/// Only a visual editor changes these three: its mode, the URL prefix of its own data, and its request for a redraw.
inline TTarnApplicationMode TarnApplicationMode = TTarnApplicationMode::appRunning;
extern std::string InternalTarnDesignData;
inline TSimpleNotifyEvent InternalTarnDesignInvalidate;

inline bool TarnDesignMode()
{
    return TarnApplicationMode != TTarnApplicationMode::appRunning;
}

/// What the whole application shares: its names, and the listeners of its life's events. Main thread only.
class TTarnApplicationProperties {
public:
    TTarnApplicationProperties();
    ~TTarnApplicationProperties();

    /// The name of the program's file, unless another was set.
    std::string ApplicationName() const;
    void SetApplicationName(std::string name) { FApplicationName = std::move(name); }

    /// Name, version, engine, compiler and platform, in four lines.
    std::string Description() const;

    std::string VendorName;
    std::string Version;
    /// The application's title for people.
    std::string Caption;
    /// Frames per second that the main loop keeps to; no limit when it is not positive.
    float LimitFPS = 120;
    bool TouchDevice = false;
    bool ShowUserInterfaceToQuit = true;
    /// Whether opening files is reliable already.
    bool FileAccessSafe = true;

    /// The close lists are called backward, objects first, so resources go in the reverse order of their making.
    TSimpleNotifyEventList OnGLContextEarlyOpen;
    TSimpleNotifyEventList OnGLContextOpen;
    TSimpleNotifyEventList OnGLContextOpenObject;
    TSimpleNotifyEventList OnGLContextCloseObject;
    TSimpleNotifyEventList OnGLContextClose;

    TSimpleNotifyEventList OnUpdate;
    TSimpleNotifyEventList OnInitializeJavaActivity;
    TSimpleNotifyEventList OnPause;
    TSimpleNotifyEventList OnResume;
    /// Every key or mouse press and release.
    TSimpleNotifyEventList OnUserInteraction;

    /// Called with a warning's category, which may be empty, and its message.
    TListenerList<std::string_view, std::string_view> OnWarning;
    /// Called with every text that goes into the log.
    TListenerList<std::string_view> OnLog;

    /// A ready-made listener for OnWarning.
    static void WriteWarningOnConsole(std::string_view category, std::string_view message);

    bool IsGLContextOpen() const { return FIsGLContextOpen; }

    /// The window layer announces its events through these.
    void GLContextEarlyOpen();
    void GLContextOpen();
    void GLContextClose();
    void Update();
    void UpdateEnd();

    /// Frees a component that has an owner at the next Update or UpdateEnd, unless it is gone by then.
    void FreeDelayed(TTarnComponent& component);
    /// The same for a component without an owner.
    void FreeDelayed(std::unique_ptr<TTarnComponent> component);
    void DoPendingFree();

    /// An application calls at most one of the two, once.
    void InitializeDebug();
    void InitializeRelease();
    bool InitializedDebug() const { return FInitializedDebug; }
    bool InitializedRelease() const { return FInitializedRelease; }

    /// The listener is called by InitializeDebug, or at once if that is past.
    void AddInitializeDebugListener(TSimpleNotifyEvent listener);

private:
    struct TPendingFree;

    std::string FApplicationName;
    bool FIsGLContextOpen = false;
    bool FInitializedDebug = false;
    bool FInitializedRelease = false;
    TSimpleNotifyEventList FOnInitializeDebug;
    std::unique_ptr<TPendingFree> FPendingFree;
};

/// Lives until the process ends, so a listener can always withdraw.
TTarnApplicationProperties& ApplicationProperties();

std::string ApplicationName();

/// This application's configuration directory, the user's or that of all users, with a final "/". It may not exist.
std::string GetAppConfigDir(bool global = false);

} // namespace tarn
