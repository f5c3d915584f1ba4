/*
 * Joins a native window to the container that holds its controls. Events wait in a queue and are
 * passed one by one to TWindowInput, while the application's loop calls DoUpdate for each pass and
 * DoRender when the window is invalidated. Updating, drawing and menu clicks first make this
 * window current, because the GL context and the global RenderContext have to switch together
 * between windows. Handlers may close the window or run a modal loop, so the code tests its state
 * again after them and calls copies of handlers that may be replaced.
 */
#include "window/Window.h"

#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/Log.h"
#include "base/Messaging.h"
#include "base/component/Property.h"
#include "base/text/Unicode.h"
#include "base/time/FrameProfiler.h"
#include "fonts/AbstractFont.h"
#include "glbase/GLVersion.h"
#include "glbase/RenderContext.h"
#include "glbase/drawable/DrawableImage.h"
#include "glbase/framebuffer/SaveScreen.h"
#include "images/Image.h"
#include "ui/controls/Edit.h"
#include "window/Application.h"
#include "window/WindowContainer.h"
#include "window/WindowInput.h"
#include "window/menu/MenuItem.h"
#include "window/menu/NativeMenu.h"

#include <epoxy/gl.h>

#include <cmath>

namespace tarn {
namespace {

// Measures the text before the caret as it is shown. In a password field that is one password
// character for each character typed, so the caret does not follow the widths of the hidden
// letters.
TVector2 CaretPosition(const TTarnEdit& edit)
{
    const std::string_view typed = std::string_view(edit.Text()).substr(0, edit.Line().Caret());
    const std::string shown = edit.PasswordChar() == 0
                                  ? std::string(typed)
                                  : CodePointsToUtf8(std::u32string(StringLength(typed), edit.PasswordChar()));
    return edit.LocalToContainerPosition(TVector2(edit.Font().TextWidth(shown) / edit.UIScale(), 0));
}

} // namespace

const TComponentClass& TTarnWindow::StaticClass()
{
    static const auto description = DescribeComponent<TTarnWindow, TTarnComponent>();
    return description;
}

TTarnWindow::TTarnWindow()
    : FCaption(ApplicationProperties().Caption.empty() ? ApplicationName() : ApplicationProperties().Caption)
{
    FContainer = std::make_unique<TWindowContainer>(*this);
    FMessages = Messaging().OnReceive.Subscribe(Bind<&TTarnWindow::MessageReceived>(this));
}

TTarnWindow::~TTarnWindow()
{
    // Close comes first because SetMainMenu raises if an open window goes from having a menu to
    // having none.
    Close();
    SetMainMenu(nullptr);
    FContainer->ReleaseControls();
    BeginDestruction();
    DestroyComponents();
}

TTarnContainer& TTarnWindow::Container() const
{
    return *FContainer;
}

TInternalChildrenControls& TTarnWindow::Controls() const
{
    return FContainer->Controls();
}

TFramesPerSecond& TTarnWindow::Fps() const
{
    return FContainer->Fps();
}

TRectangle TTarnWindow::Rect() const
{
    return FClosed ? TRectangle(0, 0, 0, 0) : TRectangle(0, 0, FWidth, FHeight);
}

void TTarnWindow::MakeCurrent()
{
    // FCurrent remembers which window was made current last, so repeated calls cost nothing.
    // Without a native window there is no context to switch to, and the previous one stays.
    if (FCurrent == this || !FNative)
        return;

    FNative->MakeCurrent();
    RenderContext = &FContainer->Context();
    FCurrent = this;
}

void TTarnWindow::SwapBuffers()
{
    if (FNative)
        FNative->SwapBuffers();
}

void TTarnWindow::FinishFrame()
{
    if (FHasDoubleBuffer)
        SwapBuffers();
    else
        glFlush();
}

void TTarnWindow::SetAutoRedisplay(bool value)
{
    // Turning it on asks for a first frame, and DoRender then asks for the next after each one.
    // Turning it off does not withdraw a frame already asked for.
    FAutoRedisplay = value;
    if (value)
        Invalidate();
}

bool TTarnWindow::AllowSuspendForInput() const
{
    // A pending frame, or a frame rate in the caption that has to stay fresh, keeps the loop from
    // blocking for input.
    return FContainer->AllowSuspendForInput() && !FInvalidated && !FpsShowOnCaption;
}

void TTarnWindow::DoUpdate()
{
    FrameProfiler().StartFrame();
    const TFrameMetricScope metric(TFrameMetric::fmUpdate);

    MakeCurrent();
    FContainer->EventUpdate();

    if (FpsShowOnCaption && FLastFpsOutputTime.ElapsedTime() >= FpsCaptionUpdateDelay) {
        FLastFpsOutputTime = Timer();
        FFpsCaption = " - FPS: " + Fps().ToString();
        UpdateNativeCaption();
    }
    UpdateFullScreenBackend();
}

void TTarnWindow::DoRender()
{
    {
        const TFrameMetricScope metric(TFrameMetric::fmBeforeRender);
        // Cleared before the container's events, so that an Invalidate made while they run is kept
        // and brings another frame.
        FInvalidated = false;
        MakeCurrent();
        FContainer->EventBeforeRender();
    }
    // The handlers just run may have closed the window, and then there is nothing left to draw
    // into.
    if (FClosed)
        return;

    const TFrameMetricScope metric(TFrameMetric::fmRender);
    Fps().InternalRenderBegin();
    // Pairs with InternalRenderBegin on each way out, including the return below for a window
    // closed while drawing.
    const TScopeExit renderEnd([this] { Fps().InternalRenderEnd(); });

    FContainer->EventRender();
    if (FClosed)
        return;

    if (GLVersion->BuggySwapNonStandardViewport)
        RenderContext->SetViewport(Rect());
    const TFrameMetricScope swapMetric(TFrameMetric::fmRenderSwapFlush);
    FinishFrame();
    if (FAutoRedisplay)
        Invalidate();
}

// An exception leaving a noexcept function would end the process, so errors are logged here and
// the frame is lost. The size is taken over first, so that the frame fits the native window.
// FNative is used untested, so a native window must exist.
void TTarnWindow::RenderNow() noexcept
{
    try {
        DoResize(FNative->Size(), false);
        DoRender();
    } catch (const std::exception& error) {
        WritelnWarning("Window", ExceptMessage(error));
    }
}

void TTarnWindow::RequireOpenToSaveScreen() const
{
    if (FClosed)
        throw EError("Cannot save the screen when the TTarnWindow is closed");
}

void TTarnWindow::SaveScreen(std::string_view url)
{
    FContainer->SaveScreen(url);
}

std::unique_ptr<TRGBImage> TTarnWindow::SaveScreen()
{
    return SaveScreen(Rect());
}

std::unique_ptr<TRGBImage> TTarnWindow::SaveScreen(const TRectangle& rect)
{
    return FContainer->SaveScreen(rect);
}

std::unique_ptr<TDrawableImage> TTarnWindow::SaveScreenToGL(bool smoothScaling)
{
    return SaveScreenToGL(Rect(), smoothScaling);
}

std::unique_ptr<TDrawableImage> TTarnWindow::SaveScreenToGL(const TRectangle& rect, bool smoothScaling)
{
    RequireOpenToSaveScreen();
    // Draws a new frame and reads it before any swap, because a swap leaves the content of the
    // back buffer undefined. With a double buffer the user does not see this frame.
    MakeCurrent();
    FContainer->EventBeforeRender();
    FContainer->EventRender();
    return SaveScreenToGL_NoFlush(rect, SaveScreenBuffer(), smoothScaling);
}

TColorBuffer TTarnWindow::SaveScreenBuffer() const
{
    return FHasDoubleBuffer ? TColorBuffer::cbBack : TColorBuffer::cbFront;
}

void TTarnWindow::SetCaption(std::string value)
{
    FCaption = std::move(value);
    UpdateNativeCaption();
}

void TTarnWindow::UpdateNativeCaption()
{
    if (FNative)
        FNative->SetCaption(FCaption + FFpsCaption);
}

void TTarnWindow::HandleNextEvent()
{
    // Taken out first, since handling it may run a loop of its own.
    const TWindowEvent event = std::move(FEvents.front());
    FEvents.pop_front();
    std::visit(TWindowInput(*this), event);
}

void TTarnWindow::DoCloseQuery()
{
    MakeCurrent();
    // Called through a copy, because a handler that asks a question with a message box has
    // OnCloseQuery replaced while it runs. With a handler set, the window stays open unless the
    // handler closes it.
    if (const auto handler = OnCloseQuery)
        handler(*FContainer);
    else
        Close();
}

void TTarnWindow::MessageReceived(const TServiceMessage& message, bool& handled)
{
    // Takes only a message of exactly two strings, the name and a URL; others are left unhandled
    // for other receivers.
    if (message.Strings.size() != 2 || message.Strings[0] != "open-associated-url")
        return;

    handled = true;
    MakeCurrent();
    // Skips the name, so the handler gets the one URL just as if it had been dropped on the
    // window.
    if (OnDropFiles)
        OnDropFiles(*FContainer, std::span(message.Strings).subspan(1));
}

TKeysPressed& TTarnWindow::Pressed() const
{
    return FContainer->Pressed();
}

TTarnMouseButtons TTarnWindow::MousePressed() const
{
    return FContainer->MousePressed();
}

TVector2 TTarnWindow::MousePosition() const
{
    return FContainer->MousePosition();
}

void TTarnWindow::SetMousePosition(const TVector2& position)
{
    FContainer->SetMousePosition(position);
}

void TTarnWindow::ReleaseAllKeysAndMouse()
{
    TWindowInput(*this).ReleaseAllKeysAndMouse();
}

void TTarnWindow::SetCursor(TMouseCursor value)
{
    // The cursor is stored even without a native window, and the native one is told only when the
    // value changes.
    if (std::exchange(FCursor, value) != value && FNative)
        FNative->SetCursor(value);
}

void TTarnWindow::UpdatePointerGrab()
{
    // Without focus the grab is let go even while the pointer lock is active, so this has to run
    // again when either changes.
    if (FNative)
        FNative->SetPointerGrabbed(FFocused && FContainer->PointerLock().Active());
}

TVector2 TTarnWindow::LeftTopToTarn(TPixelPosition position) const
{
    // Turns y from downward to upward by whole pixels: at a height of 600, row 0 becomes 599 and
    // row 599 becomes 0.
    return TVector2(position.X, FRealSize.Height - 1 - position.Y);
}

TPixelPosition TTarnWindow::TarnToLeftTopInt(const TVector2& position) const
{
    // Floor, not a plain cast, gives the pixel that holds the point on both sides of zero: -0.5
    // goes to -1, not 0. At a height of 600, y 10.7 gives row 589.
    return {int(std::floor(position.X)), FRealSize.Height - 1 - int(std::floor(position.Y))};
}

TPixelPosition TTarnWindow::InputMethodPosition() noexcept
{
    // At the caret of a focused edit, or else a little below the pointer; y points upward here, so
    // below means subtracting.
    if (const auto* edit = dynamic_cast<const TTarnEdit*>(FContainer->FocusFront()))
        return TarnToLeftTopInt(CaretPosition(*edit));

    constexpr float BelowPointer = 25;
    return TarnToLeftTopInt(MousePosition() - TVector2(0, BelowPointer));
}

void TTarnWindow::SetDemoOptions(TKey swapFullScreenKey, std::string closeKeyString, bool fpsShowOnCaption)
{
    SwapFullScreen_Key = swapFullScreenKey;
    Close_KeyString = std::move(closeKeyString);
    FpsShowOnCaption = fpsShowOnCaption;
}

TMenu* TTarnWindow::MainMenu() const
{
    return FMainMenu;
}

void TTarnWindow::SetMainMenu(TMenu* menu)
{
    // Only going between a menu and none is refused on an open window; exchanging one menu for
    // another is allowed.
    if (!FClosed && (menu == nullptr) != (FMainMenu == nullptr))
        throw EInternalError(
            "While TTarnWindow is not Closed, you can't set MainMenu from nil to non-nil or from non-nil to nil");

    // The old menu is released before the new one is linked, so setting the same menu again leaves
    // its parent in place.
    if (FMainMenu)
        FMainMenu->FParentWindow = nullptr;
    FMainMenu = menu;
    if (menu)
        menu->FParentWindow = this;
    InternalMenuChanged();
}

TMenu& TTarnWindow::SetMainMenu(std::unique_ptr<TMenu> menu)
{
    // Set before it is adopted: if the setter raises, the unique_ptr still owns the menu and frees
    // it.
    SetMainMenu(menu.get());
    return Adopt(std::move(menu));
}

void TTarnWindow::UpdateNativeMenu()
{
    // The flag gathers all changes since the last call, so many edits to the menu cost one
    // rebuild.
    if (std::exchange(FMenuChanged, false) && FMenuBarShown && FMainMenu)
        FNative->SetMenu(NativeMenuBar(*FMainMenu));
}

void TTarnWindow::DoMenuClick(TMenuItem& item)
{
    if (FMainMenu && !FMainMenu->Enabled())
        return;

    // A command may destroy its item, and a modal one replaces the handlers while they run.
    const TObserver<TMenuItem> living(&item);
    MakeCurrent();
    // An item that reports the click as handled ends it here, and neither of the window's handlers
    // hears of it.
    if (item.DoClick())
        return;

    // The item's command may have made another window current, so this one is made current again.
    MakeCurrent();
    if (const auto handler = OnMenuClick; handler && living)
        handler(*FContainer, item);
    // The item is tested again, since the handler above may have destroyed it.
    if (const auto handler = OnMenuItemClick; handler && living)
        handler(item);
}

} // namespace tarn
