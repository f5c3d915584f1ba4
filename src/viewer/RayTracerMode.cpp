/*
 * Asks which ray tracer to use and with what numbers, then renders the scene over a copy of the
 * window's picture and shows the result until the user goes back. The answers travel as a
 * TTracerChoice from AskTracer to TRayTracerScreen, whose Run renders synchronously. The tracer
 * calls back into PixelsMade, which processes window messages, so menu clicks arrive in the middle
 * of the render. Cancel and Return only set FEscape: PixelsMade turns it into an exception that
 * unwinds the tracer, and the loop at the end of Run stops on the same flag.
 */
#include "viewer/RayTracerMode.h"

#include "base/ApplicationProperties.h"
#include "base/Errors.h"
#include "base/PlainMessage.h"
#include "base/text/Format.h"
#include "base/url/LoadFailure.h"
#include "glbase/RenderContext.h"
#include "glbase/drawable/DrawableImage.h"
#include "images/ImageFiles.h"
#include "images/ImageFormats.h"
#include "input/Keys.h"
#include "math/TransformMatrices.h"
#include "raytracer/ClassicRayTracer.h"
#include "raytracer/PathTracer.h"
#include "raytracer/SceneOctree.h"
#include "scene/bindables/BindableStack.h"
#include "transform/render/PrepareParams.h"
#include "ui/Container.h"
#include "viewer/NumberPrompts.h"
#include "viewer/StatusText.h"
#include "viewer/Viewer.h"
#include "window/Application.h"
#include "window/Messages.h"
#include "window/WindowMode.h"
#include "window/menu/MenuItem.h"
#include "x3d/nodes/environmentaleffects/AbstractBackgroundNode.h"
#include "x3d/nodes/environmentaleffects/FogNode.h"

#include <cmath>

namespace tarn {
namespace {

constexpr int ItemSave = 10;
constexpr int ItemReturn = 20;

/// Thrown from the progress of the rendering to stop it; it is no error.
struct TBreakRaytracing {};

/// Lines of statistics, and nothing else.
class TRayTracerStatus final : public TStatusText {
public:
    // Empty until ExecuteStats returns, so no lines are given while the picture is being rendered.
    TTarnStringList Stats;

protected:
    void CalculateText(TTarnStringList& lines) const override
    {
        TStatusText::CalculateText(lines);
        lines = Stats;
    }
};

/// The image at its own size in the bottom left corner, on black.
class TRayTracerImage final : public TTarnUserInterface {
public:
    explicit TRayTracerImage(const TTarnImage& image) : FImage(image) { SetFullSize(true); }

    void Render() override
    {
        TTarnUserInterface::Render();
        RenderContext->Clear({TClearBuffer::cbColor}, {0, 0, 0, 1});
        // The image changes between frames, so each one uploads it anew.
        TDrawableImage drawable(&FImage, false);
        const TFloatRectangle rect = RenderRect();
        drawable.Draw(rect.Left, rect.Bottom);
    }

private:
    // Only a reference: the image must outlive this control.
    const TTarnImage& FImage;
};

/// The menus of the two phases.
struct TRayTracerMenus {
    // Cancel and Return share ItemReturn, so MenuClick treats them alike and the phase decides
    // what they end. Saving is offered only in Done, when the picture is complete.
    TRayTracerMenus()
    {
        Working.Append<TMenu>("_Raytracer working").Append<TMenuItem>("_Cancel", ItemReturn, CharEscape);
        TMenu& done = Done.Append<TMenu>("_Raytracer done");
        done.Append<TMenuItem>("_Save output to file", ItemSave, CtrlChar('S'));
        done.Append<TMenuItem>("_Return to main screen", ItemReturn, CharEscape);
    }

    TMenu Working{"Işın izleyici çalışıyor"};
    TMenu Done{"Işın izleme bitti"};
};

/// What the user chose to render with.
struct TTracerChoice {
    bool PathTracer = false;
    // The prompt starts from this value. The classic tracer takes the answer as its InitialDepth,
    // the path tracer as its MinDepth.
    uint32_t Depth = 3;
    // Asked for and used only with the path tracer.
    uint32_t Samples = 4;
};

// Empty when the user gives up at any question; RaytraceToWin then returns before it makes a
// screen.
std::optional<TTracerChoice> AskTracer(TTarnWindow& window)
{
    // The characters stand in the order of the buttons, and the answer is the character, not the
    // position of the button.
    const char32_t answer =
        MessageChoice(window, "Hangi ışın izleyiciyi kullanmak istersiniz?",
                      {"Klasik (Whitted)", "Yol izleyici", "İptal (Esc)"}, std::u32string{U'c', U'p', CharEscape});
    if (answer == CharEscape)
        return {};

    TTracerChoice choice;
    choice.PathTracer = answer == U'p';
    // Escape at either number gives up as it does at the first question.
    const auto depth = MessageInputQueryCardinal(
        window, "Işın izleme derinliği (klasikte azami, yol izleyicide asgari):", choice.Depth, {}, TurkishNumbers);
    if (!depth)
        return {};
    choice.Depth = *depth;
    if (choice.PathTracer) {
        // A path tracer without samples has nothing to draw.
        const auto samples = MessageInputQueryCardinal(window, "Piksel başına kaç örnek (birincil olmayan)?",
                                                       choice.Samples, {}, TurkishCountOf("örnek"));
        if (!samples)
            return {};
        choice.Samples = *samples;
    }
    return choice;
}

/// The window while the ray tracer works in it and shows what it made.
class TRayTracerScreen {
public:
    // The picture is taken here, before Run puts its own controls into the window, so rendering
    // starts over the old contents.
    TRayTracerScreen(TTarnWindow& window, std::function<std::string(std::string_view url)> outputName)
        : FWindow(window), FOutputName(std::move(outputName)), FImage(window.SaveScreen()), FImageControl(*FImage)
    {}

    void Run(const TTracerChoice& choice, const TLightInstancesList& baseLights, TTarnScene& scene,
             const TViewVectors& camera, const TProjection& projection, const TTarnColorRGB& backgroundColor)
    {
        // A local of Run, so that each way out, by the return after a cancel or by an exception,
        // gives the window back while the controls, the menus and the object captured by the click
        // handler still exist.
        const TGLMode mode(FWindow);
        FWindow.Controls().InsertFront(FStatus);
        FWindow.Controls().InsertBack(FImageControl);
        FWindow.SetMainMenu(&FMenus.Working);
        FWindow.OnMenuItemClick = [this](TMenuItem& item) { MenuClick(item); };

        try {
            const std::unique_ptr<TRayTracer> tracer = MakeTracer(choice, baseLights, scene);
            const std::unique_ptr<TTriangleOctree> octree = CreateOctreeVisibleTrianglesForScene(scene);
            // The tracer gets plain pointers to the image and the octree; both live past
            // ExecuteStats, the octree until the end of this block.
            tracer->Image = FImage.get();
            tracer->Octree = octree.get();
            tracer->CamPosition = camera.Translation;
            tracer->CamDirection = camera.Direction;
            tracer->CamUp = camera.Up;
            tracer->Projection = projection;
            tracer->SceneBGColor = backgroundColor;
            tracer->Background = scene.BackgroundStack().Top();
            tracer->PixelsMadeNotifier = [this](uint32_t pixelsDone) { PixelsMade(pixelsDone); };
            // PixelsMade runs inside this call. When it throws TBreakRaytracing, Stats stays empty
            // and the second phase is skipped.
            FStatus.Stats = tracer->ExecuteStats();
        } catch (const TBreakRaytracing&) {
            return;
        }

        FStatus.Stats.push_back("");
        FStatus.Stats.push_back("<font color=\"#FFFFFF\">Press Escape to return to normal 3D view.</font>");
        FWindow.Invalidate();
        FWindow.SetCaption("Marlo3D - Işın İzleme - bitti");
        FWindow.SetMainMenu(&FMenus.Done);

        // The loop has no body because the work happens in ProcessMessage, which delivers the
        // clicks to MenuClick. Saving leaves FEscape alone, so the picture stays and can be saved
        // again.
        while (!FEscape && !FWindow.Closed() && Application().ProcessMessage(true, true)) {
        }
    }

private:
    std::unique_ptr<TRayTracer> MakeTracer(const TTracerChoice& choice, const TLightInstancesList& baseLights,
                                           TTarnScene& scene) const
    {
        if (choice.PathTracer) {
            auto tracer = std::make_unique<TPathTracer>();
            // MinDepth is signed but the answer is not: 3000000000 would become negative, so it is
            // cut to 2147483647.
            tracer->MinDepth = int32_t(std::min<uint32_t>(choice.Depth, INT32_MAX));
            tracer->RRoulContinue = 0.5f;
            tracer->PrimarySamplesCount = 1;
            tracer->NonPrimarySamplesCount = choice.Samples;
            tracer->DirectIllumSamplesCount = 1;
            return tracer;
        }
        auto tracer = std::make_unique<TClassicRayTracer>();
        tracer->InitialDepth = choice.Depth;
        // The fog and the base lights are handed to the classic tracer alone; the path tracer
        // above gets neither.
        tracer->FogNode = scene.FogStack().Top();
        tracer->GlobalLights = baseLights;
        return tracer;
    }

    /// After each row the caption shows the progress; every tenth row the window is drawn and answers the user.
    void PixelsMade(uint32_t pixelsDone)
    {
        const uint32_t width = FImage->Width();
        if (pixelsDone % width != 0)
            return;
        // For an image of 640 by 480, 6400 pixels are 10 rows: the caption says %2, rounded from
        // 2.08, and the window is drawn.
        const uint32_t rows = pixelsDone / width;
        FWindow.SetCaption("Marlo3D - Işın İzleme - %" + std::to_string(std::lround(rows * 100.0 / FImage->Height())));
        if (rows % 10 != 0)
            return;
        FWindow.Invalidate();
        // Clicks are delivered during this call, so FEscape may be set when it returns. A false
        // result ends the render just as Cancel does.
        if (!Application().ProcessAllMessages())
            FEscape = true;
        // Thrown here and not in MenuClick, so that it unwinds the tracer and does not pass
        // through the handling of messages.
        if (FEscape)
            throw TBreakRaytracing();
    }

    void MenuClick(const TMenuItem& item)
    {
        if (item.IntData == ItemReturn)
            FEscape = true;
        else if (item.IntData == ItemSave)
            Save();
    }

    // Runs from the message loop of the second phase. A dismissed dialog gives no url and changes
    // nothing.
    void Save()
    {
        const std::optional<std::string> url =
            FWindow.FileDialog("Görüntüyü kaydet", ApplicationName() + "_rt.png", false, SaveImage_FileFilters());
        if (!url)
            return;
        // A failure must not end the screen: the image would be lost.
        try {
            SaveImage(*FImage, *url);
        } catch (const std::exception& error) {
            // Calling an empty std::function would throw out of this handler, so without
            // FOutputName the url itself is quoted.
            MessageOK(FWindow, FormatDot("Görüntü kaydedilemedi: {}: {}",
                                         FOutputName ? FOutputName(*url) : FormatDot("\"{}\"", UrlInMessage(*url)),
                                         PlainMessage(error)));
        }
    }

    // The mode of Run gives the window back before any of these is freed; the menus go last.
    TTarnWindow& FWindow;
    std::function<std::string(std::string_view url)> FOutputName;
    TRayTracerMenus FMenus;
    // Must stay declared before FImageControl, which is built from a reference to this image.
    std::unique_ptr<TRGBImage> FImage;
    TRayTracerImage FImageControl;
    TRayTracerStatus FStatus;
    // Never reset: a screen object serves a single Run.
    bool FEscape = false;
};

} // namespace

void RaytraceToWin(TTarnWindow& window, const TLightInstancesList& baseLights, TTarnScene& scene,
                   const TViewVectors& camera, const TProjection& projection, const TTarnColorRGB& backgroundColor,
                   std::function<std::string(std::string_view url)> outputName)
{
    const std::optional<TTracerChoice> choice = AskTracer(window);
    if (!choice)
        return;
    TRayTracerScreen screen(window, std::move(outputName));
    screen.Run(*choice, baseLights, scene, camera, projection, backgroundColor);
}

void Raytrace(TViewer& viewer)
{
    TLumoViewport& viewport = viewer.MainViewport;
    // The lambda may hold the viewer by reference because RaytraceToWin returns only after the
    // screen that keeps the lambda is gone.
    RaytraceToWin(viewer.Window, viewport.BaseLightsForRaytracer(), viewer.Scene, viewport.Camera()->WorldView(),
                  viewport.Projection(), viewer.Display.BGColor.XYZ(),
                  [&viewer](std::string_view url) { return viewer.OutputOfModel(url); });
}

} // namespace tarn
