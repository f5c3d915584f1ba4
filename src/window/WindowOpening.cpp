/*
 * Opens and closes a window with its OpenGL context. Open repeats OpenCore, and after each failure
 * to get a context asks the retry function to lower the requirements. OpenCore settles the
 * geometry, creates the native window, reads what the context offers, and then tells the
 * application and the container that the window is open. FClosed and FEventOpenCalled record how
 * far this got, so that Close can undo a partly opened window and sends a close event only after
 * an open event.
 */
#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/Log.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLInformation.h"
#include "glbase/GLUtils.h"
#include "glbase/GLVersion.h"
#include "glbase/RenderContext.h"
#include "glbase/drawable/ImagePersistent.h"
#include "images/Image.h"
#include "ui/Theme.h"
#include "window/Application.h"
#include "window/Window.h"
#include "window/WindowContainer.h"
#include "window/menu/Menu.h"
#include "window/menu/NativeMenu.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

constexpr uint32_t LeastDepthBits = 16;

/// After aaNone the levels come in pairs, the faster and then the nicer.
uint32_t SamplesOf(TAntiAliasing level)
{
    // Both levels of a pair give the same count: 0 gives 1 sample, 1 and 2 give 2, 3 and 4 give 4.
    return 1u << ((static_cast<int>(level) + 1) / 2);
}

bool IsNicer(TAntiAliasing level)
{
    return level != TAntiAliasing::aaNone && static_cast<int>(level) % 2 == 0;
}

void LogRetry(std::string_view concession)
{
    WritelnLog("OpenGL context", "OpenGL context cannot be initialized. {}, trying to initialize once again.",
               concession);
}

} // namespace

void TTarnWindow::SetAntiAliasing(TAntiAliasing value)
{
    FAntiAliasing = value;
    Requirements.MultiSampling = SamplesOf(value);
}

bool TTarnWindow::DefaultRetryOpen(TTarnWindow& window)
{
    // Gives up one thing per call, and each change makes its own test fail next time, so the
    // retries end. From 4 samples, 8 stencil bits and 24 depth bits it drops multi-sampling, then
    // the stencil buffer, then goes to 16 depth bits; the fourth call returns false and Open
    // rethrows.
    if (window.AntiAliasing() != TAntiAliasing::aaNone) {
        window.SetAntiAliasing(TAntiAliasing::aaNone);
        LogRetry("Multi-sampling (anti-aliasing) turned off");
    } else if (window.Requirements.StencilBits != 0) {
        window.Requirements.StencilBits = 0;
        LogRetry("Stencil buffer (shadow volumes) turned off");
    } else if (window.Requirements.DepthBits > LeastDepthBits) {
        window.Requirements.DepthBits = LeastDepthBits;
        LogRetry(FormatDot("Depth bits decreased to {}", LeastDepthBits));
    } else {
        return false;
    }
    return true;
}

void TTarnWindow::Open(const TRetryOpenFunc& retry)
{
    if (!FClosed)
        return;

    // SetFullScreen reads this flag to warn about a change made while the window opens.
    const TScopedValue duringOpen(FDuringOpen, true);
    while (true) {
        try {
            OpenCore();
            return;
        } catch (const EGLContextNotPossible&) {
            // Each attempt must start from a closed window, so the remains of the failed one go
            // before the retry function is asked.
            Close();
            if (!retry(*this))
                throw;
        } catch (...) {
            Close();
            throw;
        }
    }
}

void TTarnWindow::OpenAndRun()
{
    Open();
    Application().Run();
}

void TTarnWindow::OpenCore()
{
    ApplicationProperties().FileAccessSafe = true;
    TWindowBackend& backend = Application().ChooseBackend(Visible);
    ResolveGeometry(backend.ScreenSize());

    // Set before the native window exists, because Close does nothing while FClosed is true and
    // could not tidy up after a failed OpenBackend.
    FClosed = false;
    FInvalidated = false;
    FHasDoubleBuffer = Requirements.DoubleBuffer;
    OpenBackend(backend);
    GLInformationInitialize();

    if (GLVersion->BuggyDepth32 && Requirements.StencilBits == 0 && glGetInteger(GL_DEPTH_BITS) >= 32) {
        WritelnLog("Rendering Context Initialization",
                   "Got >= 32-bit depth buffer, unfortunately it is known to be buggy on this OpenGL implementation. "
                   "We will try to force 24-bit depth buffer by forcing stencil buffer.");
        // The false keeps the application from quitting when this was its last window. With
        // StencilBits at 8 the test above fails in the nested call, so this happens once at most.
        Close(false);
        Requirements.StencilBits = 8;
        OpenCore();
        return;
    }

    RenderContext->SetViewport(Rect());
    if (IsNicer(FAntiAliasing) && GLFeatures->NV_multisample_filter_hint)
        glHint(GL_MULTISAMPLE_FILTER_HINT_NV, GL_NICEST);

    // Errors from the opening events go to the application's handler first, since Open would close
    // the window for them.
    try {
        AnnounceOpen();
    } catch (const std::exception& error) {
        Application().HandleException(*this, error);
    }
    MakeCurrent();
    // Opening handlers may have asked for another full-screen state, which SetFullScreen only
    // records.
    UpdateFullScreenBackend();
}

namespace {

TNativeIcon NativeIcon(const TTarnImage* image)
{
    if (!image || image->Class() != TTarnImageClass::RGBAlpha)
        return {};
    TNativeIcon icon{static_cast<int>(image->Width()), static_cast<int>(image->Height()), {}};
    const size_t rowSize = size_t{image->Width()} * 4;
    icon.Pixels.reserve(rowSize * image->Height());
    // Our rows go up from the bottom.
    for (int y = icon.Height - 1; y >= 0; --y)
        icon.Pixels.insert(icon.Pixels.end(), image->RowPtr(y), image->RowPtr(y) + rowSize);
    return icon;
}

} // namespace

TNativeWindowSettings TTarnWindow::NativeSettings() const
{
    return {
        .Caption = FCaption + FFpsCaption,
        .Position = {FLeft, FTop},
        .Size = {FWidth, FHeight},
        .MinSize = {MinWidth, MinHeight},
        .MaxSize = {MaxWidth, MaxHeight},
        .Resizable = ResizeAllowed == TResizeAllowed::raAllowed,
        .FullScreen = FFullScreenBackend,
        .Visible = Visible,
        .Menu = FMenuBarShown ? std::optional(NativeMenuBar(*FMainMenu)) : std::nullopt,
        .Icon = NativeIcon(Icon),
        .Requirements = Requirements,
        .CoreProfile = TGLFeatures::RequestCapabilities() == TGLRequestCapabilities::rcForceModern,
        .DebugContext = TGLFeatures::Debug(),
    };
}

void TTarnWindow::OpenBackend(TWindowBackend& backend)
{
    // This field and the next are set before NativeSettings, which reads them; it dereferences
    // FMainMenu only when FMenuBarShown is true.
    FMenuBarShown = FMainMenu && MainMenuVisible;
    FFullScreenBackend = FFullScreenWanted;
    FNative = backend.CreateWindow(NativeSettings(), *this);
    if (const auto granted = FNative->GrantedFormat())
        Requirements.CheckRequestedBufferAttributes(backend.Name(), granted->StencilBits, granted->DepthBits,
                                                    granted->AlphaBits, granted->MultiSampling);

    Application().FOpenWindows.push_back(this);
    FNative->SetCursor(FCursor);
    FNative->Show();
    MakeCurrent();

    DoResize(FNative->Size(), FFullScreenBackend);
    // Sizes from the time of laying out are older than the one just taken.
    std::erase_if(FEvents, [](const TWindowEvent& event) { return std::holds_alternative<TResizeEvent>(event); });
    FExpectsNewSize = FFullScreenBackend;

    if (const auto pointer = FNative->PointerPosition())
        FContainer->InitializeMousePosition(LeftTopToTarn(*pointer));
    FContainer->SetDpi(FNative->Dpi());
}

void TTarnWindow::AnnounceOpen()
{
    ApplicationProperties().GLContextEarlyOpen();
    if (Visible)
        DrawLoadingScreen();
    Application().TarnEngineInitialize();
    if (FClosed)
        return;

    // Set before the event, so that Close sends the matching close event even if the handler
    // raises or closes the window itself.
    FEventOpenCalled = true;
    FContainer->EventOpen(Application().OpenWindowsCount());
    // The true announces the first size even to a window whose ResizeAllowed forbids later
    // changes.
    if (!FClosed)
        DoResize(FRealSize, true);
}

void TTarnWindow::DrawLoadingScreen()
{
    TTarnTheme& theme = Theme();
    const TFloatRectangle area = FloatRectangle(Rect());
    OrthoProjection(area);
    RenderContext->Clear(TClearBuffer::cbColor, theme.LoadingBackgroundColor);

    const float scale =
        InternalCalculateUIScale(theme.LoadingUIScaling, theme.LoadingUIReferenceWidth, theme.LoadingUIReferenceHeight,
                                 theme.LoadingUIExplicitScale, FContainer->Dpi(), FRealSize.Width, FRealSize.Height);
    const TTarnImagePersistent& image = theme.GetImagePersistent(TThemeImage::tiLoading);
    theme.Draw(area.CenterInside(image.Width() * scale, image.Height() * scale), TThemeImage::tiLoading, scale,
               theme.LoadingColor);
    FinishFrame();
}

void TTarnWindow::Close(bool quitWhenLastWindowClosed)
{
    if (FClosed)
        return;

    // Runs on leaving the function, even when EventClose raises. The native window and its context
    // therefore still exist when the close handlers start.
    const TScopeExit closeBackend([&] {
        FNative.reset();
        FEvents.clear();
        FFocused = false;
        FInvalidated = false;
        FClosed = true;
        FCurrent = nullptr;
        Application().OpenWindowsRemove(*this, quitWhenLastWindowClosed);
    });

    if (std::exchange(FEventOpenCalled, false)) {
        MakeCurrent();
        FContainer->EventClose(Application().OpenWindowsCount());
    }
}

} // namespace tarn
