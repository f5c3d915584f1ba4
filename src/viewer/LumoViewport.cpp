/*
 * Draws one of the viewer's viewports: the world goes through the viewer's visualizations, then
 * the walking frustum and the selected triangle go over it. Display settings are applied before
 * the base class prepares and renders, and the near plane is fitted before the projection is
 * applied. The main viewport's walking frustum is kept in the viewer, so that a viewport which
 * isn't walking can show it. One mesh serves both overlays and is dropped with the context, and a
 * guard restores the state that they change.
 */
#include "viewer/LumoViewport.h"

#include "glbase/RenderContext.h"
#include "glbase/RenderOptions.h"
#include "renderer/Scene.h"
#include "scene/shapes/Shape.h"
#include "transform/camera/Camera.h"
#include "transform/render/RenderingCamera.h"
#include "ui/Container.h"
#include "viewer/BoxLines.h"
#include "viewer/Viewer.h"
#include "viewport/navigation/WalkNavigation.h"
#include "x3d/graph/traverse/SensorList.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"

namespace tarn {
namespace {

/// The edges of a frustum between its points: the near rectangle, the far one, and the four that join them.
constexpr uint16_t FrustumLineIndexes[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};

constexpr TTarnColor SelectedBackColor{0.5f, 0.3f, 0.3f, 0.5f};
constexpr TTarnColor SelectedFrontColor{0.4f, 0.4f, 1, 0.4f};

/// Puts back the state of the context that the drawing over the world changes, however it ends.
class TRenderStateGuard {
public:
    TRenderStateGuard()
        : FDepthTest(RenderContext->DepthTest()), FCullFace(RenderContext->CullFace()),
          FLineWidth(RenderContext->LineWidth()), FPointSize(RenderContext->PointSize())
    {}
    TRenderStateGuard(const TRenderStateGuard&) = delete;
    TRenderStateGuard& operator=(const TRenderStateGuard&) = delete;
    // Guards nest: the one in RenderFrustum gives back the depth test that RenderVisualizations
    // set, and the outer one then gives back what the drawing of the world left. Blending is not
    // covered.
    ~TRenderStateGuard()
    {
        RenderContext->SetDepthTest(FDepthTest);
        RenderContext->SetCullFace(FCullFace);
        RenderContext->SetLineWidth(FLineWidth);
        RenderContext->SetPointSize(FPointSize);
    }

private:
    bool FDepthTest;
    bool FCullFace;
    float FLineWidth;
    float FPointSize;
};

bool AnyEnabled(const TPointingDeviceSensorList* sensors)
{
    return sensors && sensors->EnabledCount() != 0;
}

} // namespace

TLumoViewport::TLumoViewport(TViewer& viewer) : TTarnAutoNavigationViewport(TDesignUse::Never), FViewer(viewer)
{
    PreventInfiniteFallingDown = true;
}

TLightInstancesList TLumoViewport::BaseLightsForRaytracer()
{
    return BaseLights();
}

void TLumoViewport::Update(float secondsPassed, bool& handleInput)
{
    TTarnAutoNavigationViewport::Update(secondsPassed, handleInput);
    const TTarnScene* scene = MainScene();
    // An active sensor keeps the hand even when the list has no enabled one, as when a drag leaves
    // the shape.
    const bool sensors = scene && (AnyEnabled(scene->PointingDeviceSensors()) || scene->PointingDeviceActive());
    SetCursor(sensors ? TMouseCursor::mcHand : TMouseCursor::mcDefault);
}

void TLumoViewport::Resize()
{
    TTarnAutoNavigationViewport::Resize();
    if (const TTarnContainer* container = Container())
        FViewer.Viewports.Resize(*container);
}

void TLumoViewport::BeforeRender()
{
    FViewer.Display.ApplyTo(*this);
    TTarnAutoNavigationViewport::BeforeRender();
}

void TLumoViewport::Render()
{
    FViewer.Display.ApplyTo(*this);
    TTarnAutoNavigationViewport::Render();
}

void TLumoViewport::GLContextClose()
{
    // Goes before the base class closes, while the context is still there for its buffers; the
    // next call of Mesh() makes a new one.
    FMesh.reset();
    TTarnAutoNavigationViewport::GLContextClose();
}

void TLumoViewport::ApplyProjection()
{
    // The camera must be there before its near plane can be fitted, and the plane must be fitted
    // before the base class applies the projection. A camera outside the root is left as it is.
    EnsureCameraDetected();
    if (TTarnCamera* camera = InternalCamera(); camera && camera->ExistsInRoot())
        FViewer.FitNearPlane(*camera);
    TTarnAutoNavigationViewport::ApplyProjection();
}

void TLumoViewport::RenderFromView3D(TRenderParams& params)
{
    FViewer.Visualizations.RenderView(*params.RenderingCamera,
                                      [&] { TTarnAutoNavigationViewport::RenderFromView3D(params); });
    RenderVisualizations(*params.RenderingCamera);
}

void TLumoViewport::RenderOnePass(TRenderParams& params, const TRenderOnePassParams& passParams)
{
    const float solid = passParams.DisableShadowVolumeCastingLights ? 0.5f : 1;
    // The options belong to the scene and outlast the pass, so the colour is set anew for each
    // one; otherwise the 0.5 grey of one pass would stay for the next.
    FViewer.Scene.RenderOptions().SetSolidColor({solid, solid, solid});
    TTarnAutoNavigationViewport::RenderOnePass(params, passParams);
}

TTarnRenderUnlitMesh& TLumoViewport::Mesh()
{
    if (!FMesh)
        FMesh.emplace(true);
    return *FMesh;
}

void TLumoViewport::RenderVisualizations(const TRenderingCamera& camera)
{
    const bool screen = camera.Target == TRenderTarget::rtScreen;
    const bool walking = FViewer.MainViewport.WalkNavigation(false) != nullptr;
    // Recorded before the early return, so hiding the extras doesn't stop it. When walking ends
    // the last frustum stays, and that is the one drawn afterwards.
    if (screen && walking)
        FViewer.WalkFrustum = FViewer.MainViewport.Camera()->Frustum();
    if (!screen || FViewer.HideExtrasForScreenshot)
        return;

    const TRenderStateGuard guard;
    RenderContext->SetDepthTest(true);
    RenderContext->SetLineWidth(FViewer.Scene.RenderOptions().LineWidth());
    const TMatrix4 modelViewProjection = RenderContext->ProjectionMatrix() * camera.CurrentMatrix();

    // This asks about the viewport being drawn, while the test above asks about the main one: a
    // second viewport in another mode shows the frustum of a main viewport that walks.
    if (FViewer.Display.ShowFrustum && !WalkNavigation(false))
        RenderFrustum(modelViewProjection, FViewer.Display.ShowFrustumAlwaysVisible);
    // A shape that is hidden, by the menu or by the model, shows no highlight; it stays selected.
    const TTriangle* selected = FViewer.Selection.Item();
    // A shape without a node has no visibility to ask for and counts as shown.
    const TAbstractShapeNode* node = selected ? selected->InternalShape->Node() : nullptr;
    if (selected && (!node || node->Visible()))
        RenderSelected(modelViewProjection, selected->InternalShape->BoundingBox(), selected->SceneSpace.Triangle,
                       FViewer.Selection.PointWorld());
}

void TLumoViewport::RenderFrustum(const TMatrix4& modelViewProjection, bool alwaysVisible)
{
    if (!FViewer.WalkFrustum)
        return;
    const TRenderStateGuard guard;
    if (alwaysVisible)
        RenderContext->SetDepthTest(false);
    // Homogeneous, so that a far plane at infinity gives directions.
    const TFrustumPoints points = FViewer.WalkFrustum->CalculatePoints();
    TTarnRenderUnlitMesh& mesh = Mesh();
    mesh.Color = White;
    mesh.ModelViewProjection = modelViewProjection;
    mesh.SetVertexes(points, true);
    mesh.SetIndexes(FrustumLineIndexes);
    mesh.Render(TPrimitiveMode::pmLines);
}

void TLumoViewport::RenderSelected(const TMatrix4& modelViewProjection, const TBox3D& box, const TTriangle3& triangle,
                                   const TVector3& point)
{
    const TRenderStateGuard guard;
    RenderContext->SetDepthTest(false);
    RenderContext->SetCullFace(true);
    RenderContext->SetLineWidth(2);
    RenderContext->SetPointSize(5);

    TTarnRenderUnlitMesh& mesh = Mesh();
    mesh.ModelViewProjection = modelViewProjection;
    // The mesh may still hold the frustum's 24 indexes, which reach up to 7, while only three
    // vertexes follow here.
    mesh.SetIndexes({});
    const auto corner = [&](int i) { return Vector4(triangle.Data[i], 1); };

    // With culling on, each side shows one colour.
    RenderContext->BlendingEnable(TBlendingSourceFactor::bsSrcAlpha, TBlendingDestinationFactor::bdOneMinusSrcAlpha);
    // Corners 0, 2, 1 wind the other way from 0, 1, 2, so culling drops this triangle where it
    // keeps the front one, and the reverse.
    const TVector4 back[3] = {corner(0), corner(2), corner(1)};
    mesh.Color = SelectedBackColor;
    mesh.SetVertexes(back, true);
    mesh.Render(TPrimitiveMode::pmTriangles);
    const TVector4 front[3] = {corner(0), corner(1), corner(2)};
    mesh.Color = SelectedFrontColor;
    mesh.SetVertexes(front, true);
    mesh.Render(TPrimitiveMode::pmTriangles);
    // The guard doesn't restore blending, so it is ended here, before the outline.
    RenderContext->BlendingDisable();

    mesh.Color = White;
    // The vertexes are still those of the front triangle, so the loop outlines it with three
    // lines.
    mesh.Render(TPrimitiveMode::pmLineLoop);
    const TVector4 clicked[1] = {Vector4(point, 1)};
    mesh.SetVertexes(clicked, true);
    mesh.Render(TPrimitiveMode::pmPoints);

    DrawCornerMarkers(box, SelectionCornerMarkersColor, modelViewProjection);
}

} // namespace tarn
