/*
 * Keeps the list of open windows and runs the loop that serves them. Each pass handles one queued
 * event or, when there is none, updates and draws the windows and then sleeps if it may. Events go
 * from the back end into the windows' own queues and are taken out one at a time. Callbacks may
 * close windows or terminate the application, so the loop tests Terminated after running them and
 * walks the list with care. The back end is chosen as windows open and, unless CustomBackend is
 * set, stays the same while one is open.
 */
#include "window/Application.h"

#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/Immortal.h"
#include "base/Lists.h"
#include "base/Log.h"
#include "base/component/Property.h"
#include "base/os/Console.h"
#include "base/time/Profiler.h"
#include "ui/Container.h"
#include "ui/Theme.h"
#include "window/Window.h"
#include "window/backend/DesktopBackend.h"
#include "window/headless/HeadlessBackend.h"

#include <cmath>
#include <thread>

namespace tarn {
namespace {

constexpr double ShortestSleepSeconds = 0.001;

// Sets the fallback look only while the question is open. ShowException reads the same flag, so an
// error reported meanwhile is not asked about a second time but ends the process.
bool UserWantsToContinue(TTarnWindow& window, const std::string& report)
{
    try {
        const TScopedValue fallbackLook(Theme().InternalMessageFallbackLook, true);
        return window.MessageYesNo("An error occurred. Try to continue the application?\n\nError details:\n" + report);
    } catch (const std::exception& error) {
        WritelnWarning("Exception",
                       "Exception {} occurred in the error handler itself. This means we cannot report the exception "
                       "by a nice dialog box. The *original* exception report follows.",
                       ExceptClassName(error));
        // A question that failed counts as "no", so ShowException goes on to write the original
        // report.
        return false;
    }
}

} // namespace

std::string TVideoMode::Describe() const
{
    std::string lines;
    // One side is enough for the line: 800 by 0 is described as 800x0.
    if (Size.Width != 0 || Size.Height != 0)
        lines += FormatDot("  Screen size :  {}x{}\n", Size.Width, Size.Height);
    if (ColorBits != 0)
        lines += FormatDot("  Color bits per pixel : {}\n", ColorBits);
    if (Frequency != 0)
        lines += FormatDot("  Display frequency : {}\n", Frequency);
    return lines.empty() ? "  No display settings change\n" : lines;
}

const TComponentClass& TTarnApplication::StaticClass()
{
    static const auto description = DescribeComponent<TTarnApplication, TCustomApplication>();
    return description;
}

// The headless back end stands in from the start, so FBackend is never null and Backend() may
// dereference it untested.
TTarnApplication::TTarnApplication() : FBackend(&Immortal<THeadlessBackend>())
{
    // Reads FMainWindow at each call, so a later SetMainWindow takes effect without setting the
    // hook again.
    OnMainContainer = [this] { return FMainWindow ? &FMainWindow->Container() : nullptr; };
}

TTarnApplication::~TTarnApplication()
{
    // The hook captured `this` and must not outlive it.
    OnMainContainer = nullptr;
}

TTarnApplication& Application()
{
    return Immortal<TTarnApplication>();
}

void TTarnApplication::CloseAllOpenWindows()
{
    // Takes the front window afresh each time, because the list shrinks as windows close. The loop
    // ends only once each has left the list.
    while (!FOpenWindows.empty())
        FOpenWindows.front()->Close(false);
    Terminate();
}

void TTarnApplication::OpenWindowsRemove(const TTarnWindow& window, bool quitWhenLastWindowClosed)
{
    // The count from std::erase matters: removing a window that was not in the list never
    // terminates the application, even if the list is empty.
    if (std::erase(FOpenWindows, &window) && FOpenWindows.empty() && quitWhenLastWindowClosed)
        Terminate();
}

TTarnWindow* TTarnApplication::MainWindow() const
{
    return FMainWindow;
}

void TTarnApplication::SetMainWindow(TTarnWindow* window)
{
    FMainWindow = window;
}

TTarnWindow* TTarnApplication::GuessedMainWindow() const
{
    if (FMainWindow)
        return FMainWindow;
    // With several windows open and none set as main there is no good guess, so the result is
    // null.
    return FOpenWindows.size() == 1 ? FOpenWindows.front() : nullptr;
}

void TTarnApplication::TarnEngineInitialize()
{
    // The flag is set before the callbacks run, so a nested call returns at once and a callback
    // that raised is not run again.
    if (std::exchange(FInitialized, true))
        return;

    // Runs even when neither OnInitialize nor OnInitializeEvent is set; the return below skips
    // only those two and their profiling.
    ApplicationProperties().OnInitializeJavaActivity.ExecuteAll();
    if (!OnInitialize && !OnInitializeEvent)
        return;

    const TProfilerScope whole("TTarnApplication Initialization", true);
    if (OnInitialize) {
        const TProfilerScope section("TTarnApplication.OnInitialize");
        OnInitialize();
    }
    if (OnInitializeEvent) {
        const TProfilerScope section("TTarnApplication.OnInitializeEvent");
        OnInitializeEvent(*this);
    }
}

void TTarnApplication::Run()
{
    if (FOpenWindows.empty())
        return;

    Initialize();
    TCustomApplication::Run();
}

bool TTarnApplication::ProcessMessage(bool waitForMessage, bool waitToLimitFPS)
{
    // An event ends the pass without a frame, so queued events are worked off over successive
    // calls before the windows are drawn again.
    if (HandleNextEvent())
        return !Terminated();

    const bool rendered = UpdateAndRenderEverything();
    if (Terminated())
        return false;

    // Blocks for input only after a pass that drew nothing; a pass that drew falls through to the
    // frame limit, if the caller wants it.
    if (waitForMessage && !rendered && AllowSuspendForInput()) {
        for (TTarnWindow* window : FOpenWindows)
            window->Fps().InternalSleeping();
        // Updating may have queued new events. Waiting then would leave them unhandled until the
        // system sent another, so the back end is asked without blocking.
        CollectEvents(std::ranges::none_of(FOpenWindows, &TTarnWindow::HasPendingEvents));
    } else if (waitToLimitFPS) {
        DoLimitFPS();
    }
    return true;
}

bool TTarnApplication::ProcessAllMessages()
{
    while (HandleNextEvent())
        if (Terminated())
            return false;

    UpdateAndRenderEverything();
    return !Terminated();
}

bool TTarnApplication::HandleNextEvent()
{
    // The back end is asked only when all queues are empty, so events already queued go first.
    if (std::ranges::none_of(FOpenWindows, &TTarnWindow::HasPendingEvents))
        CollectEvents(false);

    // The earliest opened window with events is served first, and a later one gets its turn when
    // that queue is empty.
    const auto window = std::ranges::find_if(FOpenWindows, &TTarnWindow::HasPendingEvents);
    if (window == FOpenWindows.end())
        return false;

    (*window)->HandleNextEvent();
    return true;
}

void TTarnApplication::CollectEvents(bool wait)
{
    for (TTarnWindow* window : FOpenWindows)
        window->UpdateNativeMenu();
    FBackend->CollectEvents(wait);
}

void TTarnApplication::ForEachOpenWindow(const std::function<void(TTarnWindow&)>& action)
{
    // The index moves on only if the window still holds its place. With A, B, C open, if A closes
    // itself at index 0 the list becomes B, C and index 0 now means B. The pointer is only
    // compared after the action, never dereferenced, since the window may be gone.
    for (size_t index = 0; index < FOpenWindows.size() && !Terminated();) {
        TTarnWindow* window = FOpenWindows[index];
        action(*window);
        // A window that closed has given its place to the next.
        if (index < FOpenWindows.size() && FOpenWindows[index] == window)
            ++index;
    }
}

bool TTarnApplication::UpdateAndRenderEverything()
{
    ApplicationProperties().Update();
    // All windows are updated before any is drawn, so a window that another one's update
    // invalidates is still drawn in this pass.
    ForEachOpenWindow([](TTarnWindow& window) { window.DoUpdate(); });
    if (Terminated())
        return false;
    ApplicationProperties().UpdateEnd();

    bool rendered = false;
    ForEachOpenWindow([&](TTarnWindow& window) {
        if (window.Invalidated()) {
            rendered = true;
            window.DoRender();
        } else {
            window.Fps().InternalSleeping();
        }
    });
    return rendered;
}

bool TTarnApplication::AllowSuspendForInput() const
{
    // One subscriber to OnUpdate is enough to keep the loop turning, since it expects calls
    // without any input.
    return ApplicationProperties().OnUpdate.IsEmpty() &&
           std::ranges::all_of(FOpenWindows, &TTarnWindow::AllowSuspendForInput);
}

void TTarnApplication::DoLimitFPS()
{
    const float limit = ApplicationProperties().LimitFPS;
    // Written as a negation so that NaN is turned away along with zero and negative limits.
    if (!(limit > 0))
        return;

    // With a limit of 50 a frame has 20 ms; if 12 ms have passed since the last call ended, this
    // sleeps 8 ms. A rest of 1 ms or less is not slept.
    const double remaining = 1.0 / limit - FLastLimitFPSTime.ElapsedTime();
    if (remaining > ShortestSleepSeconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::llround(remaining * 1000)));
    // Taken after the sleep, so the next interval starts here and a late frame is not made up for
    // by shorter ones.
    FLastLimitFPSTime = Timer();
}

void TTarnApplication::ShowException(const std::exception& error)
{
    const std::string report = ExceptMessage(error);
    WritelnLog("Exception", report);

    TTarnWindow* window = GuessedMainWindow();
    const bool canAsk = window && !window->Closed() && window->Visible && !Theme().InternalMessageFallbackLook;
    if (canAsk && UserWantsToContinue(*window, report))
        return;

    ErrorWrite(report);
    // std::exit does not unwind the stack, so destructors of the callers' locals do not run.
    std::exit(1);
}

void TTarnApplication::DoLog(TEventType, std::string_view message)
{
    WritelnLog("TarnWindow", message);
}

// CustomBackend wins even beside open windows. Otherwise the choice is free only while no window
// is open; a hidden window opened beside visible ones shares their desktop back end.
TWindowBackend& TTarnApplication::ChooseBackend(bool visible)
{
    TWindowBackend& headless = Immortal<THeadlessBackend>();
    if (CustomBackend)
        FBackend = CustomBackend;
    else if (FOpenWindows.empty())
        FBackend = visible ? &DesktopBackend() : &headless;
    else if (visible && FBackend == &headless)
        throw EError("Cannot open a visible window beside a hidden one, with which it could not share resources");
    return *FBackend;
}

TWindowBackend& TTarnApplication::Backend() const
{
    return *FBackend;
}

std::string_view TTarnApplication::BackendName() const
{
    return FBackend->Name();
}

int TTarnApplication::ScreenWidth() const
{
    return FBackend->ScreenSize().Width;
}

int TTarnApplication::ScreenHeight() const
{
    return FBackend->ScreenSize().Height;
}

void TTarnApplication::VideoChange(const TVideoMode& mode, bool onErrorWarnUserAndContinue) const
{
    // Modes are compared by their descriptions, so one with all settings 0 asks for no change and
    // returns quietly.
    if (mode.Describe() == TVideoMode{}.Describe())
        return;

    const std::string message = "Can't change display settings to : \n" + mode.Describe();
    if (!onErrorWarnUserAndContinue)
        throw EError(message);
    WarningWrite(message + ". Trying to continue anyway.");
}

} // namespace tarn
