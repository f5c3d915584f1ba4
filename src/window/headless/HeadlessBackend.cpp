/*
 * Replaces the desktop with offscreen contexts and a constant screen size. A window passes its
 * drawing calls to its context, and its size is that of the context. No input arrives; the one
 * event sent here is the resize that a window posts about itself.
 */
#include "window/headless/HeadlessBackend.h"

#include "glbase/context/OffscreenContext.h"

#include <thread>

namespace tarn {
namespace {

constexpr TPixelSize Screen{1920, 1080};
constexpr float ScreenDpi = 96;

class THeadlessWindow final : public TNativeWindow {
public:
    THeadlessWindow(const TNativeWindowSettings& settings, TNativeWindowHost& host)
        : FHost(host), FNormalSize(settings.Size),
          FContext(SizeFor(settings.FullScreen).Width, SizeFor(settings.FullScreen).Height)
    {
        FContext.Initialize(settings.Requirements);
    }

    void MakeCurrent() override { FContext.MakeCurrent(); }
    void SwapBuffers() override { FContext.SwapBuffers(); }
    TPixelSize Size() const override { return {int(FContext.Width()), int(FContext.Height())}; }
    float Dpi() const override { return ScreenDpi; }

    void SetFullScreen(bool fullScreen) override
    {
        // The context is resized before the event is posted, so Size agrees with the event. A
        // window made with 800 x 600 goes to 1920 x 1080 and back to 800 x 600.
        const TPixelSize size = SizeFor(fullScreen);
        FContext.Resize(size.Width, size.Height);
        FHost.Post(TResizeEvent{size});
    }

private:
    TPixelSize SizeFor(bool fullScreen) const { return fullScreen ? Screen : FNormalSize; }

    TNativeWindowHost& FHost;
    // Must stay above FContext, whose initialiser reads it through SizeFor.
    TPixelSize FNormalSize;
    TOffscreenContext FContext;
};

} // namespace

TPixelSize THeadlessBackend::ScreenSize() const
{
    return Screen;
}

std::unique_ptr<TNativeWindow> THeadlessBackend::CreateWindow(const TNativeWindowSettings& settings,
                                                              TNativeWindowHost& host)
{
    return std::make_unique<THeadlessWindow>(settings, host);
}

void THeadlessBackend::CollectEvents(bool wait)
{
    // Nothing will ever happen, so a real wait would never end.
    if (wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace tarn
