/*
 * Holds the state that the controls of one surface share, and leaves input capture, focus,
 * tooltips and views to helper objects. Changes that affect the look of the controls come together
 * in ControlsVisibleChange, which asks for a redraw and, where needed, marks the focus as out of
 * date. Requests for views go to a pending stack first, and ProcessViewChanges carries them out,
 * at once or later. Sizes are kept in pixels and divided by the UI scale when they are read in
 * units.
 */
#include "ui/Container.h"

#include "base/CheckedIndex.h"
#include "base/Log.h"
#include "base/Messaging.h"
#include "base/Scalar.h"
#include "base/component/Property.h"
#include "base/text/Numbers.h"
#include "fonts/AbstractFont.h"
#include "glbase/RenderContext.h"
#include "ui/container/DevicePoller.h"
#include "ui/container/FocusTracker.h"
#include "ui/container/InputInspector.h"
#include "ui/container/InputRouter.h"
#include "ui/container/TooltipTracker.h"
#include "ui/container/ViewStack.h"
#include "ui/settings/Settings.h"

namespace tarn {

std::function<TTarnContainer*()> OnMainContainer;

const TComponentClass& TTarnContainer::StaticClass()
{
    static const auto description = DescribeComponent<TTarnContainer, TTarnComponent>();
    return description;
}

// Members are initialized in the order of their declaration, whatever the order here. The focus
// tracker takes a reference to the router, so FRouter must stay declared before FFocus.
TTarnContainer::TTarnContainer()
    : FContext(std::make_unique<TRenderContext>()),
      FMessages(Messaging().OnReceive.Subscribe(Bind<&TTarnContainer::MessageReceived>(this))),
      FRouter(std::make_unique<TInputRouter>(*this)), FFocus(std::make_unique<TFocusTracker>(*this, *FRouter)),
      FTooltip(std::make_unique<TTooltipTracker>(*this)), FDevices(std::make_unique<TDevicePoller>(*this)),
      FViews(std::make_unique<TViewStack>(*this))
{
    FControls.SetContainer(this);
}

TTarnContainer::~TTarnContainer()
{
    // By now the descendant's part is gone, and with it PixelsWidth and PixelsHeight, which are
    // pure virtual here. That is why descendants call ReleaseControls in their own destructors,
    // and why it must bear being run twice.
    BeginDestruction();
    ReleaseControls();
}

void TTarnContainer::ReleaseControls()
{
    // The waiting motion is dropped first, so that nothing delivers it during the teardown. The
    // views are then stopped while the controls are still in the list.
    FCollectedMotion.reset();
    FViews->StopAll();
    FControls.Clear();
    DestroyComponents();
}

TRectangle TTarnContainer::PixelsRect() const
{
    return TRectangle(0, 0, PixelsWidth(), PixelsHeight());
}

void TTarnContainer::ControlsVisibleChange(TTarnUserInterfaceChanges changes, bool changeInitiatedByChildren)
{
    using enum TTarnUserInterfaceChange;
    // A change that only comes up from children is ignored, both for the redraw and for the focus.
    if (changeInitiatedByChildren)
        return;

    Invalidate();
    // Only these changes can alter which controls lie under the pointer or which cursor applies.
    // For others a redraw is enough.
    if (changes.Intersects({chRectangle, chCursor, chExists, chChildren}))
        FFocus->Invalidate();
}

void TTarnContainer::DetachNotification(TTarnUserInterface& control)
{
    // Each helper may still refer to the control, so all three have to let go of it.
    FRouter->ReleaseCapture(control);
    FTooltip->Detach(control);
    FFocus->Detach(control);
}

void TTarnContainer::SetMousePosition(const TVector2& position)
{
    // The position is stored even without a context. The system's pointer is moved only when the
    // value differs and the surface is open.
    if (std::exchange(FMousePosition, position) != position && GLInitialized())
        SystemSetMousePosition(position);
}

const TTouch& TTarnContainer::Touches(size_t index) const
{
    return CheckedItem(FTouches, index);
}

const TTarnUserInterfaceList& TTarnContainer::Focus() const
{
    return FFocus->Focus();
}

TTarnUserInterface* TTarnContainer::FocusFront() const
{
    // The list runs from back to front, so its last element is the front one.
    return Focus().empty() ? nullptr : Focus().back();
}

void TTarnContainer::UpdateFocusAndMouseCursor()
{
    FFocus->Update();
}

TMouseCursor TTarnContainer::OverrideCursor() const
{
    return FFocus->OverrideCursor;
}

void TTarnContainer::SetOverrideCursor(TMouseCursor cursor)
{
    if (std::exchange(FFocus->OverrideCursor, cursor) != cursor)
        FFocus->Invalidate();
}

void TTarnContainer::InternalSetOverrideCursor(TMouseCursor cursor)
{
    FFocus->InternalOverrideCursor = cursor;
    // Unlike SetOverrideCursor, this does not compare with the old cursor, and it asks for a
    // redraw as well as a new focus.
    ControlsVisibleChange(TTarnUserInterfaceChange::chCursor);
}

void TTarnContainer::InternalCapturePointerEvents(TFingerIndex finger, TTarnUserInterface& control)
{
    FRouter->Capture(finger, control);
}

void TTarnContainer::ReleaseCapture(const TTarnUserInterface& control)
{
    FRouter->ReleaseCapture(control);
}

TTarnUserInterface* TTarnContainer::ForceCaptureInput() const
{
    return FRouter->ForceCaptureInput;
}

void TTarnContainer::SetForceCaptureInput(TTarnUserInterface* control)
{
    FRouter->ForceCaptureInput = control;
}

TTarnAbstractPointerLock& TTarnContainer::PointerLock()
{
    // Creation waits for the first use because CreatePointerLock is virtual: called from the
    // constructor, it would not reach a descendant's version.
    if (!FPointerLock)
        FPointerLock = CreatePointerLock();
    return *FPointerLock;
}

std::unique_ptr<TTarnAbstractPointerLock> TTarnContainer::CreatePointerLock()
{
    return std::make_unique<TTarnDesktopPointerLock>(*this);
}

void TTarnContainer::InternalTooltipHide()
{
    FTooltip->Hide();
}

TKey TTarnContainer::InspectorKey()
{
    return InputInspector.Key;
}

void TTarnContainer::SetInspectorKey(TKey key)
{
    InputInspector.Key = key;
}

void TTarnContainer::ToggleInspector()
{
    // FInspector has to read as null once the inspector is freed, or the next toggle would free it
    // again. Without OnCreateInspector there is nothing to show and the call does nothing.
    if (FInspector) {
        FInspector->Free();
    } else if (OnCreateInspector) {
        FInspector = &Adopt(OnCreateInspector());
        FControls.InsertFront(*FInspector);
    }
}

TFloatRectangle TTarnContainer::UnscaledRect() const
{
    const TFloatRectangle rect = FloatRectangle(PixelsRect());
    // Only the size is divided: 1600 x 1200 pixels at a scale of 2 give 800 x 600 units, from the
    // same corner.
    return rect.IsEmpty() ? rect : FloatRectangle(rect.LeftBottom(), rect.Width / FUIScale, rect.Height / FUIScale);
}

void TTarnContainer::SetDpi(float value)
{
    // The value is kept in every mode, but only usDpiScale recalculates the scale for it.
    if (std::exchange(FDpi, value) != value && FUIScaling == TUIScaling::usDpiScale)
        UpdateUIScale();
}

void TTarnContainer::UpdateUIScale()
{
    // A surface without a context has no size yet, and a size of 0 gives the scale 1.
    const TRectangle surface = GLInitialized() ? PixelsRect() : TRectangle::Empty();
    const float scale = InternalCalculateUIScale(FUIScaling, FUIReferenceWidth, FUIReferenceHeight, FUIExplicitScale,
                                                 FDpi, surface.Width, surface.Height);
    if (std::exchange(FUIScale, scale) != scale) {
        // Rectangles worked out under the old scale must be forgotten before the controls are told
        // of the change.
        TTarnUserInterface::InternalForgetRectangles();
        ControlsVisibleChange(TTarnUserInterfaceChange::chRectangle);
    }

    // The borders are stored in pixels, so their size in units depends on the scale. Borders that
    // are all zero stay zero at any scale, and nobody is told.
    if (FSafeBorderScaled != TVector4() && OnSafeBorderChanged)
        OnSafeBorderChanged(*this);
}

const TBorder& TTarnContainer::SafeBorder()
{
    // Recalculated at each call into one shared member, so a later call changes what an earlier
    // reference shows. Pixels of 60, 0, 40, 0 at a scale of 2 give a top of 30 and a bottom of 20.
    const TVector4 sides = FSafeBorderScaled / FUIScale;
    FSafeBorder.SetTop(sides.X);
    FSafeBorder.SetRight(sides.Y);
    FSafeBorder.SetBottom(sides.Z);
    FSafeBorder.SetLeft(sides.W);
    return FSafeBorder;
}

int TTarnContainer::ScaledStatusBarHeight() const
{
    return Round<int>(FSafeBorderScaled.X);
}

void TTarnContainer::InternalSetSafeBorderScaled(const TVector4& value)
{
    FSafeBorderScaled = value;
    WritelnLog("", "Safe borders updated. Size scaled (in final pixels): {}, size accounting for UI scaling: {}",
               value.ToString(), SafeBorder().ToString());
    if (OnSafeBorderChanged)
        OnSafeBorderChanged(*this);
}

void TTarnContainer::MessageReceived(const TServiceMessage& message, bool& handled)
{
    const std::vector<std::string>& parts = message.Strings;
    // The name must be followed by exactly four numbers, in the order top, right, bottom, left.
    // Other messages are left unhandled for other listeners.
    if (parts.size() != 5 || parts[0] != "safe-borders")
        return;

    InternalSetSafeBorderScaled(
        TVector4(StrToInt(parts[1]), StrToInt(parts[2]), StrToInt(parts[3]), StrToInt(parts[4])));
    handled = true;
}

TTarnAbstractFont* TTarnContainer::DefaultFont() const
{
    return FDefaultFont;
}

void TTarnContainer::SetDefaultFont(TTarnAbstractFont* font)
{
    FDefaultFont = font;
    // Sizes worked out with the previous font may no longer hold.
    TTarnUserInterface::InternalForgetRectangles();
}

void TTarnContainer::LoadSettings(std::string_view settingsUrl)
{
    SettingsLoad(*this, settingsUrl);
}

TTarnView* TTarnContainer::View() const
{
    // This is the first element, the bottom of the stack. Front() with a capital letter, used by
    // PendingFrontView, gives the other end.
    return FViews->Pending().empty() ? nullptr : FViews->Pending().front();
}

void TTarnContainer::SetView(TTarnView* view)
{
    // The request is recorded before the test below, so a delayed change is already visible
    // through View and the other pending accessors.
    FViews->RequestSet(view);
    // The first view can start in the middle of an event, since no other is in use.
    if (!DelaysViewChanges() || (!InternalForceViewChangeDelayed && FViews->Current().empty()))
        ProcessViewChanges();
}

void TTarnContainer::PushView(TTarnView* view)
{
    FViews->RequestPush(view);
    if (!DelaysViewChanges())
        ProcessViewChanges();
}

void TTarnContainer::PopView()
{
    FViews->RequestPop();
    if (!DelaysViewChanges())
        ProcessViewChanges();
}

void TTarnContainer::PopView(const TTarnView& checkFrontView)
{
    FViews->RequestPop(checkFrontView);
    if (!DelaysViewChanges())
        ProcessViewChanges();
}

void TTarnContainer::ProcessViewChanges()
{
    FViews->ProcessViewChanges();
}

TTarnView* TTarnContainer::FrontView() const
{
    return FViews->Current().Front();
}

size_t TTarnContainer::ViewStackCount() const
{
    return FViews->Current().size();
}

TTarnView& TTarnContainer::ViewStack(size_t index) const
{
    return *CheckedItem(FViews->Current(), index);
}

TTarnView* TTarnContainer::PendingFrontView() const
{
    return FViews->Pending().Front();
}

size_t TTarnContainer::PendingViewStackCount() const
{
    return FViews->Pending().size();
}

TTarnView& TTarnContainer::PendingViewStack(size_t index) const
{
    return *CheckedItem(FViews->Pending(), index);
}

} // namespace tarn
