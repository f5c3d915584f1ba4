#include "base/Guards.h"
#include "base/Log.h"
#include "base/PlainMessage.h"
#include "base/os/BrokenPipe.h"
#include "base/os/StopSignals.h"
#include "base/text/Format.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"
#include "base/url/UriParser.h"
#include "glbase/GLFeatures.h"
#include "glbase/RenderContext.h"
#include "glbase/framebuffer/RenderToTexture.h"
#include "glbase/framebuffer/SaveScreen.h"
#include "images/ImageFiles.h"
#include "images/ImageFormats.h"
#include "scene/bindables/BindableStack.h"
#include "ui/Container.h"
#include "viewer/CommandLine.h"
#include "viewer/ConsoleWarnings.h"
#include "viewer/Viewer.h"
#include "viewport/navigation/WalkNavigation.h"
#include "window/Messages.h"
#include "x3d/nodes/environmentaleffects/Abstract3DBackgroundNode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tarn {
namespace {

/// Drawing goes off-screen, into a target of the window's size and samples, while this lives. Only a transparent one,
/// or one that keeps the alpha of the sky, has an alpha channel; a transparent one makes the viewports leave their
/// background undrawn meanwhile.
class TCaptureTarget {
public:
    TCaptureTarget(const TTarnWindow& window, uint32_t multiSampling, TViewports& viewports, bool transparent,
                   bool alphaOfSky = false)
        : Target(window.Width(), window.Height()), FViewports(viewports)
    {
        Target.Buffer = TGLRenderToTextureBuffer::tbNone;
        Target.ColorBufferAlpha = transparent || alphaOfSky;
        Target.Stencil = window.Requirements.StencilBits > 0;
        Target.MultiSampling = multiSampling;
        Target.GLContextOpen();
        Target.RenderBegin();
        FViewports.SetTransparent(transparent);
        // A framebuffer of our own has the alpha asked for, whatever the window's buffer lacks.
        const bool alpha = Target.ColorBuffer() == TColorBuffer::cbColorAttachment0 || GLFeatures->AlphaBits > 0;
        if (Target.ColorBufferAlpha && !alpha)
            WritelnWarning("OpenGL", "We did not manage to create a render buffer with alpha channel. This means that "
                                     "screenshot will not capture the transparency. You need a better GPU for this to "
                                     "work.");
    }
    TCaptureTarget(const TCaptureTarget&) = delete;
    TCaptureTarget& operator=(const TCaptureTarget&) = delete;
    ~TCaptureTarget()
    {
        Target.RenderEnd();
        FViewports.SetTransparent(false);
    }

    TGLRenderToTexture Target;

private:
    TViewports& FViewports;
};

/// A frame of a movie: the longest step of the scene's time on the way to a frame to capture.
constexpr double CaptureStep = 1.0 / 25;
/// However far away that frame is, the scene gets there in at most so many steps.
constexpr double CaptureMaxSteps = 25 * 60 * 10;

/// Moves the scene forward to `time` in steps, as the window moves it frame by frame, so that what one run starts
/// when another ends follows in time. The steps lie on a grid from 0: a frame shows the same whichever came before.
/// `step` takes the scene to the time it is given.
template <class TStep>
void AdvanceInFrames(const TTarnScene& scene, double time, TStep step)
{
    const double length = std::max(CaptureStep, (time - scene.Time()) / CaptureMaxSteps);
    for (double k = std::floor(scene.Time() / length) + 1; k * length < time; ++k)
        step(k * length);
    step(time);
}

/// Does to the navigation what one frame in the window does to it without the user: a walker falls to the ground,
/// nothing moves as the keys would move it.
void StepNavigation(TTarnAutoNavigationViewport& viewport, float secondsPassed)
{
    TTarnNavigation* navigation = viewport.Navigation();
    if (!navigation || secondsPassed <= 0)
        return;
    // A long fall turns the walker a little to a side drawn by lot, and a picture should be the same on every run.
    std::optional<TScopedValue<bool>> noTurn;
    if (auto* walk = dynamic_cast<TTarnWalkNavigation*>(navigation))
        noTurn.emplace(walk->FallingEffect, false);
    bool handleInput = false;
    navigation->Update(secondsPassed, handleInput);
}

TTarnImageClass CaptureImageClass(bool transparent)
{
    return transparent ? TTarnImageClass::RGBAlpha : TTarnImageClass::RGB;
}

/// Whether the bound sky lets what lies behind it show, which a picture with alpha keeps.
bool SkyShowsThrough(const TTarnScene& scene)
{
    const auto* sky = NodeCast<TAbstract3DBackgroundNode>(scene.BackgroundStack().Top());
    return sky && sky->Transparency() > 0;
}

} // namespace

void TViewer::SaveScreenRender()
{
    TTarnContainer& container = Window.Container();
    const TScopedValue forImage(RenderContext->FrameForImage, true);
    if (ControlsOnScreenshots) {
        container.EventBeforeRender();
        container.EventRender();
        return;
    }
    const TScopedValue hideExtras(HideExtrasForScreenshot, true);
    Viewports.Render(container);
}

std::unique_ptr<TTarnImage> TViewer::CaptureScreen(bool transparent)
{
    if (!transparent) {
        Window.Container().EventBeforeRender();
        SaveScreenRender();
        return SaveScreen_NoFlush(CaptureImageClass(false), Window.Rect(), Window.SaveScreenBuffer());
    }

    TCaptureTarget capture(Window, FOpenedMultiSampling, Viewports, true);
    Window.Container().EventBeforeRender();
    // Transparent viewports clear no colour of their own.
    RenderContext->Clear({TClearBuffer::cbColor}, {0, 0, 0, 0});
    SaveScreenRender();
    return capture.Target.SaveScreen(CaptureImageClass(true), Window.Rect());
}

void TViewer::ScreenShotImage(std::string title, bool transparent)
{
    const std::unique_ptr<TTarnImage> image = CaptureScreen(transparent);
    const std::string prefix =
        SceneUrl.empty() ? ProgramName() + "_screenshot" : UrlDecode(DeleteUriExt(ExtractUriName(SceneUrl)));
    const std::string proposed = FileNameAutoInc(prefix, "_%d.png");
    if (const std::optional<std::string> url =
            Window.FileDialog(std::move(title), proposed, false, SaveImage_FileFilters())) {
        try {
            SaveImage(*image, *url);
        } catch (const std::exception& error) {
            MessageOK(Window, FormatDot("Ekran kaydedilemedi: {}: {}", OutputOfModel(*url), PlainMessage(error)));
        }
    }
}

void TViewer::MakeAllScreenShotsFBO(bool transparent)
{
    const bool alphaOfSky = SkyShowsThrough(Scene);
    TCaptureTarget capture(Window, FOpenedMultiSampling, Viewports, transparent, alphaOfSky);
    // The user goes on from the moment shown in the window, as the world is then.
    const double time = Scene.Time();
    const TScopeExit restoreTime([&] {
        if (time < Scene.Time())
            Scene.RewindTo(time);
        else
            AdvanceInFrames(Scene, time, [&](double stepTime) { Scene.UpdateTo(stepTime); });
    });
    MakeAllScreenShots(CaptureImageClass(transparent || alphaOfSky), capture.Target, transparent, false);
}

void TViewer::MakeAllScreenShots(TTarnImageClass imageClass, TGLRenderToTexture& target, bool transparent,
                                 bool fromLoad)
{
    MainViewport.BeforeRender();
    // No frame ran before, so the world has not learnt yet how its generated textures are rendered.
    Window.Container().EventUpdate();
    bool loadedNow = fromLoad;
    const bool timeMoves = std::ranges::any_of(ScreenShots.Requests, [](const std::unique_ptr<TScreenShot>& request) {
        return request->Count() > 0 && (request->UseTime(0) > 0 || request->UseTime(request->Count() - 1) > 0);
    });
    const auto renderFrame = [&] {
        // Generated textures, such as mirrors and shadow maps, follow the time of each frame.
        if (const TTarnAbstractRootTransform* world = Scene.World())
            Scene.UpdateGeneratedTextures(world->InternalRenderEverythingEvent, world->InternalProjectionNear,
                                          world->InternalProjectionFar);
        Window.Container().EventBeforeRender();
        // Transparent viewports clear no colour, and frames would pile up.
        if (transparent)
            RenderContext->Clear({TClearBuffer::cbColor}, {0, 0, 0, 0});
        SaveScreenRender();
    };
    const auto bringSceneTo = [&](double time) {
        if (fromLoad && (loadedNow || time < Scene.Time())) {
            if (!loadedNow) {
                if (ConsoleWarnings)
                    ConsoleWarnings->ReadAgain();
                ReloadScene();
            }
            loadedNow = false;
            // As the window's first frame does, the drawing loads the textures, and so tells the length of each movie.
            // Pictures of the moment of loading alone need no frame before their own.
            if (timeMoves)
                renderFrame();
            // The runs that ended before the load are ended already, and what the load started starts again.
            Scene.ResetTime(std::min(0.0, time));
        } else if (time < Scene.Time()) {
            // The world as it was then, whatever it has done since.
            Scene.RewindTo(time);
        }
        AdvanceInFrames(Scene, time, [&](double stepTime) {
            // As in the window's frame, the navigation moves first, and then the scene sees the camera and the time.
            // Pictures asked for in the window leave its camera where the user has it.
            if (fromLoad) {
                const auto seconds = static_cast<float>(stepTime - Scene.Time());
                StepNavigation(MainViewport, seconds);
                for (const std::unique_ptr<TTarnAutoNavigationViewport>& extra : Viewports.VisibleExtra())
                    StepNavigation(*extra, seconds);
            }
            Scene.UpdateTo(stepTime);
        });
    };

    // A stop signal removes the frames of a movie, which no frame after is to bring back.
    const TStoppableWork stoppable;
    ScreenShots.BeginCapture();
    for (const std::unique_ptr<TScreenShot>& request : ScreenShots.Requests) {
        request->ModelName = ModelName(SceneUrl);
        request->BeginCapture();
        try {
            for (uint32_t frame = 0; frame < request->Count(); ++frame) {
                stoppable.Step();
                bringSceneTo(request->UseTime(frame));
                renderFrame();
                const std::unique_ptr<TTarnImage> image = target.SaveScreen(imageClass, Window.Rect());
                const std::string url = request->UseURL(frame, ScreenShots.ScreenShotCounter);
                try {
                    SaveImage(*image, url);
                } catch (const EBrokenPipe&) {
                    throw; // A picture written to a pipe, whose reader has all that it wanted.
                } catch (const EError& error) {
                    throw EShortErrorMessage("Cannot write {}: {}", request->FrameName(url), PlainMessage(error));
                }
            }
        } catch (...) {
            request->EndCapture(false, ScreenShots.ScreenShotCounter);
            throw;
        }
        request->EndCapture(true, ScreenShots.ScreenShotCounter);
    }
}

void TViewer::ReloadScene()
{
    // Only a model read from a file can be read again; the others are as fresh as resetting the time makes them.
    // A copy, as loading forgets the name first.
    const std::string url = SceneUrl;
    // Seen again from the viewpoint that the command line chose for it: loading takes that choice once.
    const uint32_t index = Scene.InitialViewpointIndex;
    Options.Viewpoint = TViewpointChoice{
        index > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ? -1 : static_cast<int32_t>(index),
        Scene.InitialViewpointName};
    const TScopeExit forget([&] { Options.Viewpoint.reset(); });
    if (url.empty() || !LoadScene(url))
        Scene.ResetTimeAtLoad();
    // A walker put back at the viewpoint falls from there anew.
    const auto land = [](TTarnAutoNavigationViewport& viewport) {
        if (TTarnWalkNavigation* walk = viewport.WalkNavigation(false))
            walk->CancelFalling();
    };
    land(MainViewport);
    for (const std::unique_ptr<TTarnAutoNavigationViewport>& extra : Viewports.Extra())
        land(*extra);
}

void TViewer::MakeCommandLineScreenShots()
{
    // The program ends after these, so the time is not set back: that would only run the scene once more.
    const bool alphaOfSky = SkyShowsThrough(Scene);
    TCaptureTarget capture(Window, FOpenedMultiSampling, Viewports, Options.ScreenShotTransparent, alphaOfSky);
    MakeAllScreenShots(CaptureImageClass(Options.ScreenShotTransparent || alphaOfSky), capture.Target,
                       Options.ScreenShotTransparent, true);
}

} // namespace tarn
