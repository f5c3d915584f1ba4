#include "base/ApplicationProperties.h"
#include "base/text/Format.h"
#include "formats/Register.h"
#include "glbase/GLInformation.h"
#include "glbase/RenderContext.h"
#include "glbase/context/OffscreenContext.h"
#include "input/InputEvents.h"
#include "renderer/Register.h"
#include "renderer/Scene.h"
#include "transform/Register.h"
#include "ui/Container.h"
#include "ui/Register.h"
#include "viewport/Register.h"
#include "viewport/Viewport.h"
#include "x3d/Register.h"
#include "x3d/load/LoadSave.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace tarn {
namespace {

constexpr int GridSide = 400;

/// Rolling ground of (GridSide - 1)² squares, two triangles each, seen from above one corner.
std::string TerrainText()
{
    std::string heights;
    heights.reserve(size_t{GridSide} * GridSide * 8);
    for (int z = 0; z < GridSide; ++z)
        for (int x = 0; x < GridSide; ++x)
            heights += FormatDot("{} ", std::sin(x * 0.1f) * std::cos(z * 0.13f) * 3);
    return FormatDot("#X3D V4.0 utf8\nNavigationInfo {{ headlight TRUE }}\n"
                     "Shape {{ appearance Appearance {{ material Material {{ }} }} geometry ElevationGrid {{ "
                     "xDimension {} zDimension {} xSpacing 0.5 zSpacing 0.5 height [ {} ] }} }}\n",
                     GridSide, GridSide, heights);
}

/// A window's container on an off-screen surface, whose time the benchmark advances.
class TSurfaceContainer : public TTarnContainer {
public:
    TSurfaceContainer()
    {
        FSurface.Initialize({.StencilBits = 8});
        FSurface.MakeCurrent();
        RenderContext = &Context();
        GLInformationInitialize();
        ApplicationProperties().GLContextEarlyOpen();
        EventOpen(1);
    }

    ~TSurfaceContainer() override
    {
        ReleaseControls();
        EventClose(1);
    }

    int PixelsWidth() const override { return FSurface.Width(); }
    int PixelsHeight() const override { return FSurface.Height(); }

    void Frame()
    {
        FNow.Value += TimerFrequency / 60;
        EventUpdate(FNow);
        EventBeforeRender();
        EventRender();
        glFinish();
    }

private:
    TOffscreenContext FSurface{800, 600};
    TTimerResult FNow{TimerFrequency};
};

void RegisterLayers()
{
    RegisterX3D();
    RegisterFormats();
    RegisterTransform();
    RegisterRenderer();
    RegisterUI();
    RegisterViewport();
}

/// A model in a viewport that fills the container, drawn twice so that it has its buffers and its program. Without a
/// view it is seen whole, from the front.
class TModelViewport {
public:
    explicit TModelViewport(TNodePtr<TX3DRootNode> root, std::optional<TViewVectors> view = std::nullopt)
    {
        FViewport.SetFullSize(true);
        FContainer.Controls().InsertFront(FViewport);
        FScene.SetPreciseCollisions(true);
        FScene.Load(std::move(root));
        FViewport.Items().Add(FScene);
        FViewport.Items().SetMainScene(&FScene);
        if (!view) {
            const TBox3D box = FScene.BoundingBox();
            view = TViewVectors{box.Center() + TVector3(0, 0, box.MaxSize() * 1.5f), {0, 0, -1}, {0, 1, 0}};
        }
        FViewport.Camera()->SetWorldView(*view);
        FContainer.Frame();
        FContainer.Frame();
    }

    ~TModelViewport() { FContainer.Controls().Remove(FViewport); }

    TSurfaceContainer& Container() { return FContainer; }
    TTarnViewport& Viewport() { return FViewport; }

private:
    TSurfaceContainer FContainer;
    TTarnViewport FViewport{TTarnViewport::TDesignUse::Never};
    TTarnScene FScene;
};

/// The terrain, seen from above one corner.
class TTerrainViewport : public TModelViewport {
public:
    TTerrainViewport()
        : TModelViewport((RegisterLayers(), LoadNode(TerrainText(), "", "model/x3d+vrml")),
                         TViewVectors{{-20, 40, -20}, TVector3(1, -1, 1).Normalize(), {0, 1, 0}})
    {}
};

/// Update, projection, collection and both passes of one frame, with the world box asked for on the way.
void ViewportTerrainFrame(benchmark::State& state)
{
    TTerrainViewport terrain;
    for (auto _ : state)
        terrain.Container().Frame();
}
BENCHMARK(ViewportTerrainFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

/// A pointer motion over the terrain: the pick ray, its hit on the octree and the sensors along it.
void ViewportTerrainPointerMotion(benchmark::State& state)
{
    TTerrainViewport terrain;
    TVector2 position{400, 300};
    for (auto _ : state) {
        // Across the middle, where every ray meets the ground.
        const TVector2 next{position.X + 1 > 500 ? 300 : position.X + 1, position.Y};
        terrain.Container().EventMotion(InputMotion(position, next, {}));
        terrain.Container().FlushCollectedMotion();
        position = next;
        if (!terrain.Viewport().MouseRayHit())
            state.SkipWithError("The pointer should be over the terrain");
    }
}
BENCHMARK(ViewportTerrainPointerMotion)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

/// A warm frame of a large model from the folder that TARN_LARGE_MODELS names, as the window draws it: "mesh.wrl",
/// one mesh of two million triangles, "mesh.stl", the same as separate triangles, and "shapes.wrl", 10,000 boxes.
void ViewportFrameOfFile(benchmark::State& state, std::string_view name)
{
    const char* folder = std::getenv("TARN_LARGE_MODELS");
    const std::filesystem::path path = folder ? std::filesystem::path(folder) / name : std::filesystem::path();
    if (!folder || !std::filesystem::exists(path)) {
        state.SkipWithError("TARN_LARGE_MODELS names no folder with the large models");
        return;
    }
    RegisterLayers();
    TModelViewport model(LoadNode(path.string()));
    for (auto _ : state)
        model.Container().Frame();
}
BENCHMARK_CAPTURE(ViewportFrameOfFile, Mesh, "mesh.wrl")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ViewportFrameOfFile, Stl, "mesh.stl")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ViewportFrameOfFile, Shapes, "shapes.wrl")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
} // namespace tarn
