/*
 * Draws the controls of a container and saves the result as an image. EventRender settles waiting
 * motion and view changes, clears the background, then has RenderControls draw the list from back
 * to front with the tooltip on top, in a batch if that is enabled. RenderControl draws one control
 * outside that path, lending it this container for the time. The screen-saving methods run a whole
 * frame first and then read it from the back buffer.
 */
#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/Log.h"
#include "base/os/Files.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"
#include "glbase/RenderContext.h"
#include "glbase/drawable/DrawableImage.h"
#include "glbase/framebuffer/SaveScreen.h"
#include "images/ImageFiles.h"
#include "ui/Container.h"
#include "ui/container/TooltipTracker.h"

#include <epoxy/gl.h>

namespace tarn {

// The projection starts at 0 whatever the place of the viewport: with Left 100 and Width 800, x
// runs from 0 to 800, and 0 is the left edge of the viewport.
void TTarnContainer::RenderControlPrepare(const TRectangle& viewportRect)
{
    if (GLFeatures->EnableFixedFunction) {
        RenderContext->SetFixedFunctionLighting(false);
        glDisable(GL_FOG);
        GLEnableTexture(TEnableTextureTarget::etNone);
        glLoadIdentity();
        WindowPos = {};
    }
    RenderContext->SetDepthTest(false);
    RenderContext->SetViewport(viewportRect);
    OrthoProjection(TFloatRectangle(0, 0, viewportRect.Width, viewportRect.Height));
}

void TTarnContainer::EventRender()
{
    FlushCollectedMotion();
    // Must precede the flag below and the drawing, so that the list of controls is settled before
    // it is walked.
    ProcessViewChanges();

    const TScopedValue processing(FProcessingEvents, true);
    if (BackgroundEnable)
        RenderContext->Clear(TClearBuffer::cbColor, BackgroundColor);
    TDrawableImage::Statistics = {};

    if (!UserInterfaceBatching)
        return RenderControls();

    // Not a guard, because the end draws, and so may raise.
    TDrawableImage::BatchingBegin();
    try {
        RenderControls();
    } catch (...) {
        // The batch must be closed on this path too, or the next frame would begin one inside it.
        TDrawableImage::BatchingEnd();
        throw;
    }
    TDrawableImage::BatchingEnd();
}

void TTarnContainer::RenderControls()
{
    const TRectangle viewportRect = PixelsRect();
    // The count is read at each step, as drawing may run code that changes the list.
    for (size_t i = 0; i < FControls.Count(); ++i)
        FControls[i].InternalRecursiveRender(viewportRect);

    if (TTarnUserInterface* parent = FTooltip->Parent()) {
        RenderControlPrepare(viewportRect);
        parent->TooltipRender(FTooltip->Position());
    }
    // Leaves a known state to whatever draws next, since the last control or the tooltip may have
    // changed it.
    RenderControlPrepare(viewportRect);
}

void TTarnContainer::RenderControl(TTarnUserInterface& control, const TRectangle& viewportRect)
{
    TTarnContainer* const home = control.Container();
    const bool wasOpen = control.GLInitialized();
    // Runs on exceptions too. Resources are closed only if they were opened here, and before the
    // control goes back to `home`, so that they are closed in the container that opened them.
    // `home` may be null for a control that was in no container.
    const TScopeExit restore = [&] {
        if (!wasOpen && control.GLInitialized())
            control.GLContextClose();
        if (home != this) {
            control.InternalSetContainer(home);
            control.CheckUIScaleChanged();
        }
    };

    if (home != this)
        control.InternalSetContainer(this);
    if (!wasOpen)
        control.GLContextOpen();

    // The children have taken our scale on being attached.
    control.CheckUIScaleChanged();
    // The same order as before an ordinary frame: scale, size, BeforeRender, and only then the
    // drawing.
    control.CheckResize();
    control.BeforeRender();
    control.InternalRecursiveRender(viewportRect);
}

std::unique_ptr<TRGBImage> TTarnContainer::SaveScreen(const TRectangle& rect)
{
    // BeforeRender must come before the frame, as controls get their scale and size there.
    EventBeforeRender();
    EventRender();
    return SaveScreen_NoFlush(rect, TColorBuffer::cbBack);
}

std::unique_ptr<TRGBImage> TTarnContainer::SaveScreen(const TFloatRectangle& rect)
{
    return SaveScreen(rect.Round());
}

std::unique_ptr<TRGBImage> TTarnContainer::SaveScreen()
{
    return SaveScreen(PixelsRect());
}

std::unique_ptr<TRGBAlphaImage> TTarnContainer::SaveScreenRgba(const TRectangle& rect)
{
    EventBeforeRender();
    EventRender();
    auto image = std::make_unique<TRGBAlphaImage>(rect.Width, rect.Height);
    SaveScreen_NoFlush(*image, rect.Left, rect.Bottom, TColorBuffer::cbBack);
    return image;
}

std::unique_ptr<TRGBAlphaImage> TTarnContainer::SaveScreenRgba()
{
    return SaveScreenRgba(PixelsRect());
}

void TTarnContainer::SaveScreen(std::string_view url)
{
    SaveImage(*SaveScreen(), url);
    WritelnLog("SaveScreen", "Screen saved to {}", url);
}

std::string TTarnContainer::SaveScreenToDefaultFile()
{
    // Without a folder for screens nothing is drawn or saved, and the empty result tells the
    // caller so.
    if (SaveScreenPath().empty())
        return {};

    std::string url = FilenameToUriSafe(FileNameAutoInc(SaveScreenPath() + ApplicationName(), "_screen_%d.png"));
    SaveScreen(url);
    WritelnLog("Screen saved to " + url);
    return url;
}

} // namespace tarn
