/*
 * Gives tests a whole frame in a window of their own and lets them read the drawn pixels back.
 * Render updates the world, sets the viewport and projection, and calls RenderFromView, which
 * collects the shapes and lights of one view and draws them in passes. The world holds the same
 * function as its callback, so views that it asks for during a frame take the same path with
 * another camera. ColorAt and Picture read what the last Render left, and Statistics tells what
 * the last view cost.
 */
#pragma once

#include "base/Guards.h"
#include "base/time/FramesPerSecond.h"
#include "renderer/Register.h"
#include "renderer/RootTransform.h"
#include "renderer/Scene.h"
#include "renderer/background/BackgroundRenderer.h"
#include "renderer/passes/BasicRenderParams.h"
#include "renderer/passes/ShapesCollector.h"
#include "renderer/passes/ShapesRenderer.h"
#include "renderer/shadows/ShadowVolumeRenderer.h"
#include "support/OpenGL.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"
#include "x3d/support/ModelText.h"

#include <gmock/gmock.h>

namespace tarn {

/// A world with one scene, drawn over all of its context as a viewport would draw it. The camera starts at (0, 0, 10)
/// and looks along -Z; at Z = 0 it sees from -4 to 4, which makes 8 pixels to the unit in the default size.
/// There is no global ambient light.
class TSceneRendering {
public:
    explicit TSceneRendering(TGLRequestCapabilities capabilities = TGLRequestCapabilities::rcAutomatic,
                             uint32_t size = 64)
        : Context(size, size, capabilities, {.AlphaBits = 8, .StencilBits = 8})
    {
        RegisterRenderer();
        RenderContext->SetGlobalAmbient({0, 0, 0});
        ShapesRenderer.BlendingSort = TShapeSort::sort3D;
        World.Add(Scene);
        World.SetMainScene(&Scene);
        // The binding keeps a pointer to this object, which must therefore stay where it was made
        // for as long as the world may call it.
        World.InternalRenderEverythingEvent = Bind<&TSceneRendering::RenderFromView>(this);
        World.InternalProjectionNear = Projection.ProjectionNear;
        World.InternalProjectionFar = Projection.ProjectionFar;
    }

    /// From statements in the classic encoding.
    void Load(const std::string& statements) { Scene.Load(ModelFromText(ClassicFile(statements))); }

    /// One frame, from the update to the pixels.
    void Render(float secondsPassed = 0)
    {
        FFrames.InternalUpdateBegin();
        World.Update(secondsPassed);
        FFrames.InternalRenderBegin();

        TProjection projection = Projection;
        // Shadow volumes get a far plane of 0 instead of 100. A copy is changed, because ColorAt
        // goes on using the member; it needs no more than X, Y and W, which the far plane leaves
        // alone.
        if (Scene.InternalMainLightForShadowVolumes())
            projection.ProjectionFar = 0;
        RenderContext->SetViewport(Context.Rect());
        RenderContext->SetProjectionMatrix(projection.Matrix(1));

        TRenderingCamera camera;
        camera.FromViewVectors(View, RenderContext->ProjectionMatrix());
        RenderFromView(camera);
    }

    void Render(const std::string& statements)
    {
        Load(statements);
        Render();
    }

    /// The colour in which a point of the world was drawn.
    TVector3Byte ColorAt(const TVector3& point = {}) const
    {
        // Follows the point through the camera to its pixel: (2, 0, 0) lies at 2/4 = 0.5 of the
        // half width, so its column is (0.5 + 1) * 32 = 48. One half size serves both axes, which
        // takes a square context. What is read is the surface drawn there, even if it lies in
        // front of the point.
        const TVector4 clip = Projection.Matrix(1) * View.Matrix() * Vector4(point, 1);
        const float half = Context.Rect().Width / 2.0f;
        return ReadPixel(int((clip.X / clip.W + 1) * half), int((clip.Y / clip.W + 1) * half)).XYZ();
    }

    std::vector<TVector4Byte> Picture() const { return ReadPixels(Context.Rect()); }

    /// The picture of a frame drawn once, for an image.
    std::vector<TVector4Byte> PictureForImage()
    {
        // The flag falls back when this returns, so a later Render draws an ordinary frame again.
        const TScopedValue forImage(RenderContext->FrameForImage, true);
        Render();
        return Picture();
    }

    // Declared first, so that the context exists before the members below are made and goes after
    // them.
    TTestContext Context;
    TViewVectors View = {{0, 0, 10}, {0, 0, -1}, {0, 1, 0}};
    // The angle is 2 * atan(0.4): from a distance of 10, half the view is 10 * 0.4 = 4 units.
    TProjection Projection = {.ProjectionType = TProjectionTypeCore::ptPerspective,
                              .PerspectiveAnglesRad = {0.7610128f, 0.7610128f},
                              .Dimensions = {-4, -4, 8, 8},
                              .ProjectionNear = 0.1f,
                              .ProjectionFar = 100};
    TShapesRenderer ShapesRenderer;
    TGLShadowVolumeRenderer ShadowVolumeRenderer;
    TTarnRootTransform World;
    TTarnScene Scene;
    /// Of the last frame.
    TRenderStatistics Statistics;

private:
    void RenderFromView(TRenderingCamera& camera)
    {
        // A view that stores depths is cleared to white instead of black and gets neither a
        // background nor a blended pass.
        const bool depthsOnly =
            camera.Target == TRenderTarget::rtShadowMap || camera.Target == TRenderTarget::rtVarianceShadowMap;
        RenderContext->Clear({TClearBuffer::cbColor, TClearBuffer::cbDepth, TClearBuffer::cbStencil},
                             depthsOnly ? White : Black);
        if (TBackgroundRenderer* background = depthsOnly ? nullptr : Scene.InternalBackgroundRenderer()) {
            // The background turns with the camera but does not move with it. The flag must fall
            // back before the shapes are drawn.
            const TScopedValue rotationOnly(camera.RotationOnly, true);
            background->Render(camera, false, FloatRectangle(RenderContext->Viewport()), Projection, FAllShapes,
                               FFilteredShapes, ShapesRenderer);
        }

        const std::optional<TVector4> mainLight =
            camera.Target == TRenderTarget::rtScreen ? Scene.InternalMainLightForShadowVolumes() : std::nullopt;
        // The parameters outlive this call, while the camera they point to belongs to the caller,
        // so each view sets them anew before the world reads them.
        FParams.Statistics = {};
        FParams.RenderingCamera = &camera;
        FParams.Collector = &FAllShapes;
        FParams.RendererToPrepareShapes = &ShapesRenderer.Renderer();
        FParams.UsingShadowVolumes = mainLight.has_value();
        CollectGlobalLights();
        // Without this, the shapes of the view drawn before would be drawn again in this one.
        FAllShapes.Clear();
        World.Render(camera.Frustum, FParams);

        const auto renderPass = [&](TRenderParams& params, const TRenderOnePassParams& pass) {
            ShapesRenderer.RenderFiltered(FAllShapes, FFilteredShapes, params, pass);
        };
        if (mainLight) {
            ShadowVolumeRenderer.InitFrustumAndLight(camera.Frustum, *mainLight);
            ShadowVolumeRenderer.Render(FParams, renderPass, [&](TRenderParams& params) {
                World.RenderShadowVolume(params, ShadowVolumeRenderer);
            });
        } else {
            // Opaque shapes come first, so that blended ones mix with what lies behind them.
            renderPass(FParams, {});
            if (!depthsOnly)
                renderPass(FParams, {.UsingBlending = true});
        }
        Statistics = FParams.Statistics;
    }

    void CollectGlobalLights()
    {
        std::vector<TLightInstance>& lights = FParams.GlobalLights()->EditItems();
        lights.clear();
        if (TAbstractLightNode* headlight = World.InternalHeadlight()) {
            headlight->InternalHeadlight = true;
            TLightInstance& instance = lights.emplace_back(headlight->CreateLightInstance({}));
            // The headlight stays with the viewer's View, even when another camera draws a
            // texture.
            instance.Location = View.Translation;
            instance.Direction = View.Direction;
            instance.WorldCoordinates = true;
        }
        for (const TTarnScene* scene : World.InternalScenesCastGlobalLights())
            lights.insert(lights.end(), scene->InternalGlobalLights().begin(), scene->InternalGlobalLights().end());
    }

    TFramesPerSecond FFrames;
    TBasicRenderParams FParams;
    TShapesCollector FAllShapes;
    TShapesCollector FFilteredShapes;
};

/// For a `TVector3Byte`, with room for the rounding of drivers.
MATCHER_P3(IsRgb, red, green, blue, "")
{
    constexpr int Tolerance = 3;
    *result_listener << "which is " << int{arg.X} << " " << int{arg.Y} << " " << int{arg.Z};
    // Each channel is judged alone, so 128 accepts 125 to 131. Bytes widen to int before the
    // subtraction, so a difference may be negative.
    return std::abs(arg.X - red) <= Tolerance && std::abs(arg.Y - green) <= Tolerance &&
           std::abs(arg.Z - blue) <= Tolerance;
}

class TSceneRenderingTest : public testing::Test, public TSceneRendering {};

/// For `TEST_ON_ALL_PIPELINES`.
class TScenePipelinesTest : public testing::TestWithParam<TGLRequestCapabilities>, public TSceneRendering {
protected:
    TScenePipelinesTest() : TSceneRendering(GetParam()) {}
};

} // namespace tarn
