#pragma once

#include "base/time/FramesPerSecond.h"
#include "input/KeysPressed.h"
#include "ui/UserInterface.h"
#include "ui/container/PointerLock.h"
#include "ui/container/Touches.h"
#include "ui/container/UIScaling.h"

namespace tarn {

class TDevicePoller;
class TFocusTracker;
class TInputRouter;
class TRenderContext;
class TRGBAlphaImage;
class TRGBImage;
class TTarnAbstractFont;
class TTarnView;
class TTooltipTracker;
class TViewStack;
struct TServiceMessage;

/// The root of the user interface on one surface: it takes the surface's events, offers them to the controls, and
/// draws those. A descendant supplies the surface, and its destructor begins with ReleaseControls().
class TTarnContainer : public TTarnComponent {
    TARN_COMPONENT

    TTarnContainer();
    ~TTarnContainer() override;

    /// The top-level controls.
    TInternalChildrenControls& Controls() { return FControls; }
    const TInternalChildrenControls& Controls() const { return FControls; }

    // The surface.

    virtual int PixelsWidth() const = 0;
    virtual int PixelsHeight() const = 0;
    virtual TRectangle PixelsRect() const;
    int Width() const { return PixelsWidth(); }
    int Height() const { return PixelsHeight(); }
    TRectangle Rect() const { return PixelsRect(); }

    /// Whether it has an OpenGL context, and with that a size.
    virtual bool GLInitialized() const { return true; }
    /// Whether it has the keyboard.
    virtual bool Focused() const { return true; }
    /// Asks for a redraw.
    virtual void Invalidate() {}
    virtual void SetInternalCursor(TMouseCursor) {}
    virtual bool SettingMousePositionCausesMotion() const { return true; }

    /// Replaced by a new one when the last context closes.
    TRenderContext& Context() const { return *FContext; }
    TFramesPerSecond& Fps() { return FFps; }

    // Events from the surface. Those that return true were handled.

    /// The count is that of the application's open contexts, this one included.
    void EventOpen(int initializedContextsCount);
    void EventClose(int initializedContextsCount);
    void EventResize();

    /// The surface updates Pressed() before it sends a key.
    bool EventPress(const TInputPressRelease& event);
    bool EventRelease(const TInputPressRelease& event);
    /// Motions are merged, and reach the controls with the next event of another kind.
    void EventMotion(const TInputMotion& event);
    void FlushCollectedMotion();
    bool EventSensorRotation(double x, double y, double z, double angle, float secondsPassed);
    bool EventSensorTranslation(double x, double y, double z, double length, float secondsPassed);

    void EventUpdate(TTimerResult now = Timer());
    void EventBeforeRender();
    void EventRender();

    /// Whether the main loop may sleep until there is input.
    bool AllowSuspendForInput();

    /// For the controls and their lists.
    void ControlsVisibleChange(TTarnUserInterfaceChanges changes, bool changeInitiatedByChildren = false);
    void DetachNotification(TTarnUserInterface& control);

    // The state of the input.

    TKeysPressed& Pressed() { return FPressed; }
    const TKeysPressed& Pressed() const { return FPressed; }
    TTarnMouseButtons MousePressed() const { return FMousePressed; }

    /// In pixels. While the controls handle a motion it is still the old position.
    const TVector2& MousePosition() const { return FMousePosition; }
    /// Moves the system's pointer too.
    void SetMousePosition(const TVector2& position);
    void InitializeMousePosition(const TVector2& position) { FMousePosition = position; }

    /// Raises EListError.
    const TTouch& Touches(size_t index) const;
    size_t TouchesCount() const { return FTouches.size(); }

    /// The controls under the pointer from back to front, and then those that capture input.
    const TTarnUserInterfaceList& Focus() const;
    TTarnUserInterface* FocusFront() const;
    void UpdateFocusAndMouseCursor();

    /// Wins over the cursors of the controls.
    TMouseCursor OverrideCursor() const;
    void SetOverrideCursor(TMouseCursor cursor);
    /// The pointer lock's, which wins over that.
    void InternalSetOverrideCursor(TMouseCursor cursor);

    /// The motions and the release of that finger go to this control alone.
    void InternalCapturePointerEvents(TFingerIndex finger, TTarnUserInterface& control);
    void ReleaseCapture(const TTarnUserInterface& control);

    /// The control that is offered every event first.
    TTarnUserInterface* ForceCaptureInput() const;
    void SetForceCaptureInput(TTarnUserInterface* control);

    TTarnAbstractPointerLock& PointerLock();

    /// A tooltip shows once the pointer has stayed for more than that many seconds within that many pixels.
    float TooltipDelay = 1;
    uint32_t TooltipDistance = 10;
    void InternalTooltipHide();

    /// Shared by all containers.
    static TKey InspectorKey();
    static void SetInspectorKey(TKey key);
    /// Null while it is not shown.
    TTarnUserInterface* Inspector() const { return FInspector; }
    void ToggleInspector();

    // Scaling.

    /// Pixels for each unit.
    float UIScale() const { return FUIScale; }
    float UnscaledWidth() const { return PixelsWidth() / FUIScale; }
    float UnscaledHeight() const { return PixelsHeight() / FUIScale; }
    TFloatRectangle UnscaledRect() const;

    TUIScaling UIScaling() const { return FUIScaling; }
    void SetUIScaling(TUIScaling value) { ChangeScaling(FUIScaling, value); }
    float UIReferenceWidth() const { return FUIReferenceWidth; }
    void SetUIReferenceWidth(float value) { ChangeScaling(FUIReferenceWidth, value); }
    float UIReferenceHeight() const { return FUIReferenceHeight; }
    void SetUIReferenceHeight(float value) { ChangeScaling(FUIReferenceHeight, value); }
    float UIExplicitScale() const { return FUIExplicitScale; }
    void SetUIExplicitScale(float value) { ChangeScaling(FUIExplicitScale, value); }
    float Dpi() const { return FDpi; }
    void SetDpi(float value);

    /// The edges of the surface that something else covers, in units.
    const TBorder& SafeBorder();
    float StatusBarHeight() { return SafeBorder().Top(); }
    int ScaledStatusBarHeight() const;
    /// In pixels: top, right, bottom, left.
    void InternalSetSafeBorderScaled(const TVector4& value);
    std::function<void(TTarnContainer& sender)> OnSafeBorderChanged;

    /// For controls without a font of their own. Not owned.
    TTarnAbstractFont* DefaultFont() const;
    void SetDefaultFont(TTarnAbstractFont* font);

    /// Applies a settings file: see SettingsLoad.
    void LoadSettings(std::string_view settingsUrl);

    // Views. A change that is asked for during an event is pending until the event is over. Asking for one from a
    // view's Start, Resume, Pause or Stop raises EInternalError.

    /// The bottom of the pending stack.
    TTarnView* View() const;
    /// Replaces the whole stack.
    void SetView(TTarnView* view);
    void PushView(TTarnView* view);
    void PopView();
    /// Only warns unless that view is the pending front one.
    void PopView(const TTarnView& checkFrontView);
    void ProcessViewChanges();

    /// From the bottom up. An index outside the stack raises EListError.
    TTarnView* FrontView() const;
    size_t ViewStackCount() const;
    TTarnView& ViewStack(size_t index) const;
    TTarnView* PendingFrontView() const;
    size_t PendingViewStackCount() const;
    TTarnView& PendingViewStack(size_t index) const;

    /// Has changes wait for the next event even when none is being handled.
    bool InternalForceViewChangeDelayed = false;

    // Drawing.

    bool BackgroundEnable = true;
    TTarnColor BackgroundColor{0.1f, 0.1f, 0.1f, 1};
    /// Draws between TDrawableImage::BatchingBegin and BatchingEnd.
    bool UserInterfaceBatching = false;

    /// Sets the viewport, a projection in its pixels and the rest of the state that 2D drawing expects.
    static void RenderControlPrepare(const TRectangle& viewportRect);
    /// Draws a control that need not be ours into the current target.
    void RenderControl(TTarnUserInterface& control, const TRectangle& viewportRect);

    /// These draw a frame and read it back.
    virtual std::unique_ptr<TRGBImage> SaveScreen(const TRectangle& rect);
    std::unique_ptr<TRGBImage> SaveScreen(const TFloatRectangle& rect);
    std::unique_ptr<TRGBImage> SaveScreen();
    std::unique_ptr<TRGBAlphaImage> SaveScreenRgba(const TRectangle& rect);
    std::unique_ptr<TRGBAlphaImage> SaveScreenRgba();
    void SaveScreen(std::string_view url);
    /// Saves into the user's pictures folder and returns the URL; empty when there is no such folder.
    std::string SaveScreenToDefaultFile();

protected:
    virtual void SystemSetMousePosition(const TVector2&) {}
    /// Called when the lock is first needed.
    virtual std::unique_ptr<TTarnAbstractPointerLock> CreatePointerLock();

    /// Stops the views and lets go of the controls, which may still ask about the surface meanwhile.
    void ReleaseControls();

private:
    template <class T>
    void ChangeScaling(T& setting, T value)
    {
        if (std::exchange(setting, value) != value)
            UpdateUIScale();
    }

    /// Runs one pass over the controls, and then the changes of views that it asked for.
    template <class TPass>
    bool Dispatch(const TPass& pass);

    void EventMotionNoCollect(TInputMotion event);
    void RenderControls();
    void UpdateUIScale();
    void MessageReceived(const TServiceMessage& message, bool& handled);
    bool DelaysViewChanges() const { return InternalForceViewChangeDelayed || FProcessingEvents; }

    std::unique_ptr<TRenderContext> FContext;
    TFramesPerSecond FFps;
    bool FProcessingEvents = false;

    TKeysPressed FPressed;
    TTarnMouseButtons FMousePressed;
    TVector2 FMousePosition{1, 1};
    TTouchList FTouches;
    std::optional<TInputMotion> FCollectedMotion;

    TUIScaling FUIScaling = TUIScaling::usNone;
    float FUIReferenceWidth = 0;
    float FUIReferenceHeight = 0;
    float FUIExplicitScale = 1;
    float FDpi = DefaultDpi;
    float FUIScale = 1;
    TVector4 FSafeBorderScaled;
    TBorder FSafeBorder;
    TSubscription FMessages;

    TObserver<TTarnAbstractFont> FDefaultFont;
    TObserver<TTarnUserInterface> FInspector;

    std::unique_ptr<TTarnAbstractPointerLock> FPointerLock;
    std::unique_ptr<TInputRouter> FRouter;
    std::unique_ptr<TFocusTracker> FFocus;
    std::unique_ptr<TTooltipTracker> FTooltip;
    std::unique_ptr<TDevicePoller> FDevices;
    std::unique_ptr<TViewStack> FViews;
    TInternalChildrenControls FControls;
};

/// Set by the application, to give the container of its main window.
extern std::function<TTarnContainer*()> OnMainContainer;

inline TTarnContainer* GetMainContainer()
{
    return OnMainContainer ? OnMainContainer() : nullptr;
}

} // namespace tarn
