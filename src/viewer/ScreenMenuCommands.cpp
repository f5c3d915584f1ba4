#include "base/Guards.h"
#include "base/PlainMessage.h"
#include "base/text/Format.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"
#include "base/url/UriParser.h"
#include "glbase/GLFeatures.h"
#include "glbase/RenderContext.h"
#include "glbase/framebuffer/SaveScreen.h"
#include "images/CompositeImage.h"
#include "images/ImageFiles.h"
#include "images/ImageFormats.h"
#include "input/Keys.h"
#include "math/TransformMatrices.h"
#include "renderer/CubeMapCapture.h"
#include "ui/Container.h"
#include "viewer/CommandLine.h"
#include "viewer/ExtendedStatusText.h"
#include "viewer/MenuCommands.h"
#include "viewer/NumberPrompts.h"
#include "viewer/RayTracerMode.h"
#include "viewer/Viewer.h"
#include "window/Messages.h"

#include <cmath>

// The Screen menu: the layout of the viewports, and what renders the view into files.

namespace tarn {
namespace {

template <TViewportsConfig Config>
void SetViewportsConfig(TViewer& viewer)
{
    viewer.Viewports.SetConfig(Config, viewer.Window.Container());
}

void SaveScreenshot(TViewer& viewer)
{
    viewer.ScreenShotImage("Ekran Görüntüsünü Kaydet ...", false);
}

void SaveScreenshotTransparent(TViewer& viewer)
{
    viewer.ScreenShotImage("Ekran Görüntüsünü Kaydet (Saydam Arka Plan) ...", true);
}

/// The time step that a movie is offered: 25 frames per second.
constexpr double OfferedStep = 0.04;

void ScreenShotToVideo(TViewer& viewer, bool transparent)
{
    TTarnWindow& window = viewer.Window;
    // The start is offered as the status line tells the time: in whole seconds after the moment of loading, once the
    // scene has one. It is the first whole second from now on, so that the movie goes on from what the window shows;
    // an earlier start shows the world as it was then.
    const double loaded = viewer.Scene.TimeAtLoad();
    const double offered = std::ceil(viewer.Scene.Time() - loaded);
    const std::optional<double> timeBegin = MessageInputQuery(
        window,
        loaded != 0 ? "Film kaydı için başlangıç zamanı (durum satırındaki gibi, yükleme anından sonraki saniye):"
                    : "Film kaydı için başlangıç zamanı:",
        offered, SecondsAsTold(offered), {}, TurkishNumbers);
    if (!timeBegin)
        return;
    const std::optional<double> timeStep = MessageInputQuery(
        window,
        FormatDot("Time step between capturing movie frames:\n\nNote that if you later choose to record to a single "
                  "movie file, like \"output.avi\", then we'll generate a movie with a frame for each time step, so "
                  "that it plays with the same speed as animation in {}. The default value, 1/25, makes 25 frames "
                  "per second.\n\nInput time step between capturing movie frames:",
                  ProgramName()),
        // Frames of one moment would make a still picture; a step back in time plays the world backwards. Whether a
        // step is kept so far from 0 is asked of the start and the step together, as the command line does.
        OfferedStep, {}, {}, TurkishNumbersExcept([start = loaded + *timeBegin](double step) {
            if (step == 0)
                return std::string("0 dışında bir süre yazın; örneğin 1/25.");
            return TRangeScreenShot::StepKeptAt(start, step)
                       ? std::string()
                       : std::string("Bu başlangıçta bu kadar kısa bir adım korunamaz; daha uzun bir süre yazın.");
        }));
    if (!timeStep)
        return;
    TNumberRefusal framesRefusal = TurkishCountOf("kare");
    framesRefusal.Number = [counted = framesRefusal.Number, start = loaded + *timeBegin,
                            step = *timeStep](double count) {
        if (std::string refused = counted(count); !refused.empty())
            return refused;
        return TRangeScreenShot::StepKeptThrough(start, step, static_cast<uint32_t>(count))
                   ? std::string()
                   : std::string("Son karenin zamanında bu adım korunamaz; daha az kare yazın.");
    };
    const std::optional<uint32_t> framesCount =
        MessageInputQueryCardinal(window, "Yakalanacak kare sayısı:", 25, {}, framesRefusal);
    if (!framesCount)
        return;
    const std::optional<std::string> url =
        window.FileDialog("Kaydedilecek görüntü deseni ya da film dosyası", "image@counter(4).png", false);
    if (!url)
        return;

    auto owned = std::make_unique<TRangeScreenShot>(loaded + *timeBegin, *timeStep, *framesCount, *url);
    const TRangeScreenShot& range = *owned;
    viewer.ScreenShots.Requests.push_back(std::move(owned));
    // However the capture ends, the viewer must not stay in screenshot mode.
    const TScopeExit clear([&] { viewer.ScreenShots.Requests.clear(); });
    try {
        viewer.MakeAllScreenShotsFBO(transparent);
    } catch (const EInvalidScreenShotURL& error) {
        // A name without a counter is of one file for all the frames: a movie, though not one that the encoder makes.
        MessageOK(window, "Film kaydedilemedi: \n\n" + error.Reason);
    } catch (const EError& error) {
        // A movie or a frame that cannot be written, named as the user gave it, with the model; a movie is said as
        // one, frames as the screenshots that they are.
        MessageOK(window, (range.SingleMovieFile() ? "Film kaydedilemedi: \n\n" : "Ekran kaydedilemedi: \n\n") +
                              PlainMessage(error));
    }
}

void ScreenShotToVideoOpaque(TViewer& viewer)
{
    ScreenShotToVideo(viewer, false);
}

void ScreenShotToVideoTransparent(TViewer& viewer)
{
    ScreenShotToVideo(viewer, true);
}

/// The model's name, as the user sees it, with its extension replaced; the program's when there is no model.
std::string NameAfterModel(const TViewer& viewer, std::string_view suffix)
{
    if (viewer.SceneUrl.empty())
        return ProgramName() + std::string(suffix);
    return UrlDecode(DeleteUriExt(ExtractUriName(viewer.SceneUrl))) + std::string(suffix);
}

/// A side is drawn into a render buffer of its size, which the driver bounds.
std::optional<uint32_t> AskCubeMapSize(TViewer& viewer)
{
    return MessageInputQueryCardinal(viewer.Window, "Küp harita görüntülerinin boyutu", 256, {},
                                     TurkishSizesUpTo(GLFeatures->MaxRenderbufferSize));
}

/// Does what draws and saves into `url`, and says in a box what cannot be saved, naming the file and the model, as
/// the screenshot does; the viewer goes on.
template <class TSave>
void SavedOrSaid(TViewer& viewer, std::string_view url, TSave save)
{
    try {
        save();
    } catch (const std::exception& error) {
        MessageOK(viewer.Window,
                  FormatDot("Ekran kaydedilemedi: {}: {}", viewer.OutputOfModel(url), PlainMessage(error)));
    }
}

/// What draws the world around the main camera, and from where.
struct TCubeMapCapture {
    TVector3 Position;
    TRenderFromViewFunction Render;
    float Near;
    float Far;
};

TCubeMapCapture CubeMapCaptureOf(TViewer& viewer)
{
    const TTarnCamera& camera = *viewer.MainViewport.Camera();
    return {camera.WorldView().Translation,
            Bind<&TTarnViewport::RenderFromViewEverything>(static_cast<TTarnViewport*>(&viewer.MainViewport)),
            camera.EffectiveProjectionNear(), camera.EffectiveProjectionFar()};
}

/// The name of a side and the image that it gets, in an orientation.
struct TCubeMapSideName {
    TCubeMapSide Side;
    std::string_view Name;
};

void ScreenShotToCubeMap(TViewer& viewer)
{
    using enum TCubeMapSide;
    TTarnWindow& window = viewer.Window;
    const char32_t orientation = MessageChoice(
        window,
        "This function will save six separate image files that show cube map environment around you.\n\nIn a moment "
        "you will be asked to choose directory and base filename for saving these images, right now you have to "
        "decide how the cube map faces will be oriented and named.\n\n[B] : VRML/X3D Background orientation "
        "(left/right/...)\n[O] : OpenGL orientation (positive/negative x/y/z)\n[D] : DirectX (and DDS) orientation "
        "(positive/negative x/y/z, in left-handed coord system)",
        {"VRML/X3D Arka Planı", "OpenGL", "DirectX", "İptal (Esc)"}, std::u32string{U'b', U'o', U'd', CharEscape}, {},
        true);
    if (orientation == CharEscape)
        return;

    const std::optional<std::string> pattern =
        window.FileDialog("Kaydedilecek görüntü adı şablonu", NameAfterModel(viewer, "_cubemap_@side.png"), false);
    if (!pattern)
        return;
    // Without the side in the name all six would be saved over one file.
    if (pattern->find("@side") == std::string::npos) {
        MessageOK(window, "Küp harita görüntülerinin adı \"@side\" içermelidir; her yüzün adı onun yerine yazılır.");
        return;
    }
    const std::optional<uint32_t> size = AskCubeMapSize(viewer);
    if (!size)
        return;

    TCubeMapImages images;
    for (std::unique_ptr<TTarnImage>& image : images)
        image = std::make_unique<TRGBImage>(*size, *size);
    const TCubeMapCapture capture = CubeMapCaptureOf(viewer);
    GLCaptureCubeMapImages(images, capture.Position, capture.Render, capture.Near, capture.Far);
    RenderContext->SetViewport(window.Rect());

    constexpr TCubeMapSideName Background[] = {{csPositiveX, "right"},  {csNegativeX, "left"}, {csPositiveY, "top"},
                                               {csNegativeY, "bottom"}, {csPositiveZ, "back"}, {csNegativeZ, "front"}};
    constexpr TCubeMapSideName OpenGL[] = {{csPositiveX, "positive_x"}, {csNegativeX, "negative_x"},
                                           {csPositiveY, "positive_y"}, {csNegativeY, "negative_y"},
                                           {csPositiveZ, "positive_z"}, {csNegativeZ, "negative_z"}};
    // Left-handed: up and down trade places.
    constexpr TCubeMapSideName DirectX[] = {{csPositiveX, "positive_x"}, {csNegativeX, "negative_x"},
                                            {csNegativeY, "positive_y"}, {csPositiveY, "negative_y"},
                                            {csPositiveZ, "positive_z"}, {csNegativeZ, "negative_z"}};
    const std::span<const TCubeMapSideName> names = orientation == U'b'   ? std::span(Background)
                                                    : orientation == U'o' ? std::span(OpenGL)
                                                                          : std::span(DirectX);
    if (orientation == U'b')
        for (const TCubeMapSide side : {csPositiveX, csNegativeX, csPositiveZ, csNegativeZ})
            images[static_cast<size_t>(side)]->Rotate(2);
    // The sides saved before one that fails stay: each is a picture of its own.
    for (const TCubeMapSideName& side : names) {
        const std::string url = StringReplaceAll(*pattern, "@side", side.Name);
        bool saved = false;
        SavedOrSaid(viewer, url, [&] {
            SaveImage(*images[static_cast<size_t>(side.Side)], url);
            saved = true;
        });
        if (!saved)
            return;
    }
}

void ScreenShotToCubeMapComposite(TViewer& viewer)
{
    const std::optional<std::string> url =
        viewer.Window.FileDialog("Görüntüyü dosyaya kaydet", NameAfterModel(viewer, "_cubemap.dds"), false);
    if (!url)
        return;
    const std::optional<uint32_t> size = AskCubeMapSize(viewer);
    if (!size)
        return;
    const TCubeMapCapture capture = CubeMapCaptureOf(viewer);
    const std::unique_ptr<TCompositeImage> composite =
        GLCaptureCubeMapComposite(*size, capture.Position, capture.Render, capture.Near, capture.Far);
    RenderContext->SetViewport(viewer.Window.Rect());
    SavedOrSaid(viewer, *url, [&] { composite->SaveToFile(*url); });
}

void ScreenShotDepthToImage(TViewer& viewer)
{
    // The model's name is a literal prefix: a "%" in it is no pattern.
    const std::string proposed = FileNameAutoInc(NameAfterModel(viewer, ""), "_depth_%d.png");
    const std::optional<std::string> url =
        viewer.Window.FileDialog("Derinliği dosyaya kaydet", proposed, false, SaveImage_FileFilters());
    if (!url)
        return;
    TTarnContainer& container = viewer.Window.Container();
    container.EventBeforeRender();
    container.EventRender();
    const std::unique_ptr<TGrayscaleImage> depth = SaveScreenDepth_NoFlush(viewer.Window.Rect());
    SavedOrSaid(viewer, *url, [&] { SaveImage(*depth, *url); });
}

void ToggleControlsOnScreenshots(TViewer& viewer)
{
    viewer.ControlsOnScreenshots = !viewer.ControlsOnScreenshots;
}

constexpr TMenuCommand Commands[] = {
    {125, Raytrace},
    {150, SaveScreenshot},
    {151, SaveScreenshotTransparent},
    {540, ScreenShotToVideoOpaque},
    {542, ScreenShotToVideoTransparent},
    {550, ScreenShotToCubeMap},
    {555, ScreenShotToCubeMapComposite},
    {560, ScreenShotDepthToImage},
    {570, ToggleControlsOnScreenshots},
    {3600, SetViewportsConfig<TViewportsConfig::vc1>},
    {3601, SetViewportsConfig<TViewportsConfig::vc2Horizontal>},
    {3602, SetViewportsConfig<TViewportsConfig::vc4>},
};

} // namespace

std::span<const TMenuCommand> ScreenMenuCommands()
{
    return Commands;
}

} // namespace tarn
