#include "base/ApplicationProperties.h"
#include "base/text/Format.h"
#include "glbase/GLInformation.h"
#include "glbase/RenderContext.h"
#include "glbase/RenderOptions.h"
#include "glbase/context/OffscreenContext.h"
#include "renderer/cache/X3DGLSLProgram.h"
#include "renderer/pipeline/GLShape.h"
#include "renderer/pipeline/Renderer.h"
#include "scene/SceneCore.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "transform/render/RenderingCamera.h"
#include "x3d/Register.h"
#include "x3d/load/LoadSave.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

namespace tarn {
namespace {

/// A wall of 100 x 100 lit boxes in a context of its own, drawn once so that it has its buffers and its program.
class TWallOfBoxes : public TTarnSceneCore {
public:
    TWallOfBoxes()
    {
        FSurface.Initialize({});
        FSurface.MakeCurrent();
        RenderContext = &FContext;
        GLInformationInitialize();
        FContext.SetViewport({0, 0, FSurface.Width(), FSurface.Height()});
        FCamera.FromViewVectors({{150, 150, 400}, {0, 0, -1}, {0, 1, 0}}, PerspectiveProjection(45, 1, 1, 1000));

        std::string text = "#VRML V2.0 utf8\nDirectionalLight {}\n";
        for (int i = 0; i < 10'000; ++i)
            text += FormatDot("Transform {{ translation {} {} 0 children Shape {{ geometry Box {{}} "
                              "appearance Appearance {{ material Material {{}} }} }} }}\n",
                              i % 100 * 3, i / 100 * 3);
        RegisterX3D();
        Load(LoadNode(std::move(text), "", "model/vrml"));
        DrawWithRenderer();
    }

    ~TWallOfBoxes() override
    {
        BeginDestruction();
        FreeRootNode();
        ApplicationProperties().GLContextClose();
    }

    std::unique_ptr<TShape> CreateShape(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
                                        const TTraversingInfo* parentInfo) override
    {
        return std::make_unique<TGLShape>(this, geometry, state, parentInfo);
    }

    void DrawWithRenderer()
    {
        FRenderer.RenderBegin(nullptr, FCamera, {}, 0, 0, 0, nullptr);
        for (TShape* shape : Shapes().TraverseList())
            FRenderer.RenderShape(static_cast<TGLShape&>(*shape), FOptions, TMatrix4::Identity(), false,
                                  TDepthRange::drFull);
        FRenderer.RenderEnd();
        glFinish();
    }

    /// The least that draws the same picture: a matrix and a draw call for each box.
    void DrawBare(bool oneBuffer)
    {
        const TShapeList& shapes = Shapes().TraverseList();
        const auto& first = static_cast<TGLShape&>(*shapes[0]);
        const TGLSLUniform& modelView = first.ProgramCache[0]->ShaderProgram->UniformTarn_ModelViewMatrix;
        FContext.SetDepthTest(true);
        FContext.SetCullFace(true);

        for (TShape* shape : shapes) {
            const TShapeCache& cache = **(oneBuffer ? first : static_cast<TGLShape&>(*shape)).Cache;
            FContext.SetCurrentVao(&cache.Vao);
            modelView.SetValue(FCamera.Matrix() * shape->Transformation().Transform);
            if (cache.Arrays().HasIndexes())
                glDrawElements(GL_TRIANGLES, cache.Arrays().IndexesCount(), GL_UNSIGNED_INT, nullptr);
            else
                glDrawArrays(GL_TRIANGLES, 0, cache.Arrays().Count());
        }
        glFinish();
    }

private:
    TOffscreenContext FSurface{512, 512};
    TRenderContext FContext;
    TRenderingCamera FCamera;
    TTarnRenderOptions FOptions;
    TRenderer FRenderer;
};

void DrawBoxesWithRenderer(benchmark::State& state)
{
    TWallOfBoxes boxes;
    for (auto _ : state)
        boxes.DrawWithRenderer();
}
BENCHMARK(DrawBoxesWithRenderer)->Unit(benchmark::kMillisecond);

void DrawBoxesBare(benchmark::State& state, bool oneBuffer)
{
    TWallOfBoxes boxes;
    for (auto _ : state)
        boxes.DrawBare(oneBuffer);
}
BENCHMARK_CAPTURE(DrawBoxesBare, OwnBuffers, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawBoxesBare, OneBuffer, true)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarn
