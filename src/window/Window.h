#pragma once

#include "base/ListenerList.h"
#include "base/component/Component.h"
#include "base/time/Timer.h"
#include "input/InputEvents.h"
#include "math/Color.h"
#include "math/Rectangle.h"
#include "window/WindowGeometry.h"
#include "window/backend/WindowBackend.h"

#include <deque>
#include <span>

namespace tarn {

class TDrawableImage;
class TFileFilterList;
class TFramesPerSecond;
class TInternalChildrenControls;
class TKeysPressed;
class TMenu;
class TMenuItem;
class TRGBImage;
class TTarnImage;
class TTarnApplication;
class TTarnContainer;
class TWindowContainer;
class TWindowInput;
enum class TColorBuffer;
struct TServiceMessage;

/// As a size or a position: it is chosen when the window opens.
constexpr int WindowGeometryUnset = -1000000;

enum class TResizeAllowed { raNotAllowed, raOnlyAtOpen, raAllowed };

enum class TAntiAliasing {
    aaNone,
    aa2SamplesFaster,
    aa2SamplesNicer,
    aa4SamplesFaster,
    aa4SamplesNicer,
    aa8SamplesFaster,
    aa8SamplesNicer,
    aa16SamplesFaster,
    aa16SamplesNicer,
};

/// A top-level window with an OpenGL context, filled by one container of controls. It is made closed, set up, and then
/// opened; a closed one keeps its settings and may open again. Sizes and positions are in pixels, and are those of the
/// drawing area.
class TTarnWindow : public TTarnComponent, public TNativeWindowHost {
    TARN_COMPONENT

    /// Lowers the window's requirements; false when there is nothing left to lower.
    using TRetryOpenFunc = std::function<bool(TTarnWindow& window)>;

    TTarnWindow();
    ~TTarnWindow() override;

    // Settings that are read when it opens.

    /// A hidden window needs no display.
    bool Visible = true;
    bool MainMenuVisible = true;
    TResizeAllowed ResizeAllowed = TResizeAllowed::raAllowed;
    int MinWidth = 100;
    int MinHeight = 100;
    int MaxWidth = 1000000;
    int MaxHeight = 1000000;
    TGLContextRequirements Requirements;
    /// What the desktop shows for the window, with an alpha channel. Not owned; none for the platform's own.
    const TTarnImage* Icon = nullptr;

    TAntiAliasing AntiAliasing() const { return FAntiAliasing; }
    /// Sets the samples of Requirements too.
    void SetAntiAliasing(TAntiAliasing value);

    /// These follow the open window, but setting them does not move it.
    int Width() const { return FWidth; }
    void SetWidth(int value) { ChangeGeometry(FWidth, value, "Width"); }
    int Height() const { return FHeight; }
    void SetHeight(int value) { ChangeGeometry(FHeight, value, "Height"); }
    int Left() const { return FLeft; }
    void SetLeft(int value);
    int Top() const { return FTop; }
    void SetTop(int value);

    /// Takes the window's options out of Parameters. Raises EInvalidParams.
    void ParseParameters();
    static std::string ParseParametersHelp();

    // Opening and closing.

    /// Raises EGLContextNotPossible when `retry` gives up, and EShortErrorMessage when there is no display.
    void Open(const TRetryOpenFunc& retry = DefaultRetryOpen);
    /// Gives up anti-aliasing, then the stencil buffer, then depth bits.
    static bool DefaultRetryOpen(TTarnWindow& window);
    void OpenAndRun();
    void Close(bool quitWhenLastWindowClosed = true);

    bool Closed() const { return FClosed; }
    bool GLInitialized() const { return !FClosed; }

    /// When set, it decides what a request to close does.
    std::function<void(TTarnContainer& container)> OnCloseQuery;
    void DoCloseQuery();

    /// For the files that the platform asks the program to open.
    std::function<void(TTarnContainer& container, std::span<const std::string> fileNames)> OnDropFiles;

    // The contents.

    TTarnContainer& Container() const;
    TInternalChildrenControls& Controls() const;
    TFramesPerSecond& Fps() const;
    /// All zeros while it is closed.
    TRectangle Rect() const;

    void MakeCurrent();
    void SwapBuffers();

    void Invalidate() { FInvalidated = !FClosed; }
    bool Invalidated() const { return FInvalidated; }
    /// Whether it draws frame after frame, unasked.
    bool AutoRedisplay() const { return FAutoRedisplay; }
    void SetAutoRedisplay(bool value);

    virtual bool AllowSuspendForInput() const;
    virtual void DoUpdate();
    void DoRender();

    /// These draw a frame and read it back. They raise EError while the window is closed.
    void SaveScreen(std::string_view url);
    std::unique_ptr<TRGBImage> SaveScreen();
    std::unique_ptr<TRGBImage> SaveScreen(const TRectangle& rect);
    std::unique_ptr<TDrawableImage> SaveScreenToGL(bool smoothScaling = false);
    std::unique_ptr<TDrawableImage> SaveScreenToGL(const TRectangle& rect, bool smoothScaling = false);
    TColorBuffer SaveScreenBuffer() const;

    // The frame.

    const std::string& Caption() const { return FCaption; }
    void SetCaption(std::string value);
    bool FpsShowOnCaption = false;
    /// In seconds.
    float FpsCaptionUpdateDelay = 1;

    /// An open window follows with its next update, and keeps its context.
    bool FullScreen() const { return FFullScreenWanted; }
    void SetFullScreen(bool value);
    void SwapFullScreen() { SetFullScreen(!FullScreen()); }

    // Input.

    bool Focused() const { return FFocused; }
    TKeysPressed& Pressed() const;
    TTarnMouseButtons MousePressed() const;
    TVector2 MousePosition() const;
    void SetMousePosition(const TVector2& position);
    void ReleaseAllKeysAndMouse();

    TMouseCursor Cursor() const { return FCursor; }
    void SetCursor(TMouseCursor value);

    /// The container counts from the bottom left pixel, back ends from the top left one.
    TVector2 LeftTopToTarn(TPixelPosition position) const;
    TPixelPosition TarnToLeftTopInt(const TVector2& position) const;

    /// Keys that the window itself answers to, after the controls.
    TKey SwapFullScreen_Key = TKey::keyNone;
    std::string Close_KeyString;
    void SetDemoOptions(TKey swapFullScreenKey, std::string closeKeyString, bool fpsShowOnCaption);

    void Post(TWindowEvent event) noexcept override { FEvents.push_back(std::move(event)); }

    // The menu. Its shortcuts work whether or not the bar is shown.

    TMenu* MainMenu() const;
    /// Raises EInternalError when an open window would gain its first menu, or be left with none.
    void SetMainMenu(TMenu* menu);
    /// The same for a menu that is to go with the window.
    TMenu& SetMainMenu(std::unique_ptr<TMenu> menu);

    std::function<void(TTarnContainer& container, TMenuItem& item)> OnMenuClick;
    std::function<void(TMenuItem& item)> OnMenuItemClick;
    /// Runs the item, enabled or not, unless the whole main menu is disabled.
    void DoMenuClick(TMenuItem& item);
    void InternalMenuChanged() { FMenuChanged = true; }

    // Dialogs. They return when the user has answered, and give nothing for a cancel.

    /// Takes and gives a URL.
    std::optional<std::string> FileDialog(std::string title, std::string_view url, bool openDialog,
                                          const TFileFilterList& filters);
    std::optional<std::string> FileDialog(std::string title, std::string_view url, bool openDialog,
                                          std::string_view filters = {});
    void SaveScreenDialog(std::string_view proposedUrl);

    /// The alpha stays as it is.
    std::optional<TTarnColor> ColorDialog(const TTarnColor& color);
    std::optional<TTarnColorRGB> ColorDialog(const TTarnColorRGB& color);
    std::optional<TVector3Byte> ColorDialog(const TVector3Byte& color);

    void MessageOK(std::string_view text);
    bool MessageYesNo(std::string_view text);

    /// Free for the program to use.
    void* UserData = nullptr;

private:
    friend TTarnApplication;
    friend TWindowContainer;
    friend TWindowInput;

    void RenderNow() noexcept override;
    TPixelPosition InputMethodPosition() noexcept override;

    void ChangeGeometry(int& setting, int value, std::string_view name);
    void ApplyGeometry(std::string_view argument);

    void OpenCore();
    void ResolveGeometry(TPixelSize screen);
    TNativeWindowSettings NativeSettings() const;
    void OpenBackend(TWindowBackend& backend);
    void AnnounceOpen();
    void DrawLoadingScreen();
    void FinishFrame();
    void RequireOpenToSaveScreen() const;

    bool HasPendingEvents() const { return !FEvents.empty(); }
    void HandleNextEvent();
    void DoResize(TPixelSize size, bool fromIndependentOpen);
    void MessageReceived(const TServiceMessage& message, bool& handled);

    void UpdateNativeCaption();
    void UpdateNativeMenu();
    void UpdateFullScreenBackend();
    void UpdatePointerGrab();

    /// The window whose context is current.
    static inline TTarnWindow* FCurrent = nullptr;

    int FWidth = WindowGeometryUnset;
    int FHeight = WindowGeometryUnset;
    int FLeft = WindowGeometryUnset;
    int FTop = WindowGeometryUnset;
    /// From the command line. They become Left and Top once the screen is known.
    std::optional<TScreenOffset> FOffsetX;
    std::optional<TScreenOffset> FOffsetY;
    /// What the platform reported last, which may lie outside the limits.
    TPixelSize FRealSize;
    TAntiAliasing FAntiAliasing = TAntiAliasing::aaNone;

    bool FClosed = true;
    bool FDuringOpen = false;
    bool FEventOpenCalled = false;
    bool FHasDoubleBuffer = true;
    bool FInvalidated = false;
    bool FAutoRedisplay = true;
    bool FFocused = false;
    bool FFullScreenWanted = false;
    bool FFullScreenBackend = false;
    /// The next size comes from a switch of full screen, which even a window of fixed size has to follow.
    bool FExpectsNewSize = false;
    TMouseCursor FCursor = TMouseCursor::mcDefault;

    std::string FCaption;
    std::string FFpsCaption;
    TTimerResult FLastFpsOutputTime;

    TObserver<TMenu> FMainMenu;
    bool FMenuBarShown = false;
    bool FMenuChanged = false;

    std::deque<TWindowEvent> FEvents;
    std::unique_ptr<TNativeWindow> FNative;
    std::unique_ptr<TWindowContainer> FContainer;
    TSubscription FMessages;
};

} // namespace tarn
