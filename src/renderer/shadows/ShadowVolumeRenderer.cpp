/*
 * Draws shadows by counting shadow volumes in the stencil buffer. InitFrustumAndLight starts a
 * frame and prepares the planes against which casters are tested. For each caster InitCaster then
 * decides whether its shadow can be seen and how to count, and RenderSilhouetteShadowVolume has to
 * follow it, since it relies on those decisions. Render sets the order of the passes and reaches
 * the casters through a callback. The volumes of shapes are kept from frame to frame and dropped
 * when a frame goes by without them.
 */
#include "renderer/shadows/ShadowVolumeRenderer.h"

#include "base/Guards.h"
#include "glbase/RenderContext.h"
#include "scene/shadows/ShapeShadowVolumes.h"
#include "scene/shapes/Shape.h"
#include "transform/render/RenderingCamera.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

constexpr TTarnColor DebugColor = {1, 1, 0, 0.3f};

// Positive on the side the normal points to, zero on the plane. It is a true distance only for a
// normal of length 1, but the callers need just the sign.
float PlaneValue(const TVector4& plane, const TVector3& point)
{
    return DotProduct(plane, Vector4(point, 1));
}

// Tests the corner that lies farthest against the normal; if that one is in front, the whole box
// is. A plane without a normal, as three points in a line give, rules nothing out.
bool IsPartlyBehind(const TBox3D& box, const TVector4& plane)
{
    return plane.XYZ() == TVector3() || PlaneValue(plane, box.MinimumCorner(plane.XYZ())) <= 0;
}

// Ends by turning the test off rather than restoring it, so these scopes must not be nested.
auto ScopedStencilTest()
{
    glEnable(GL_STENCIL_TEST);
    return TScopeExit([] { glDisable(GL_STENCIL_TEST); });
}

auto ScopedDepthFunction(TDepthFunction function)
{
    const TDepthFunction saved = RenderContext->DepthFunc();
    RenderContext->SetDepthFunc(function);
    return TScopeExit([saved] { RenderContext->SetDepthFunc(saved); });
}

/// Both sides of a volume are tested against the depths of the scene, and leave them alone.
auto ScopedVolumeState(TDepthRange depthRange, TColorChannels channels)
{
    TRenderContext& context = *RenderContext;
    // The captures read the old state here, before the setters below change it.
    const auto restore = [&context, test = context.DepthTest(), update = context.DepthBufferUpdate(),
                          range = context.DepthRange(), cull = context.CullFace(), colors = context.ColorChannels()] {
        context.SetDepthTest(test);
        context.SetDepthBufferUpdate(update);
        context.SetDepthRange(range);
        context.SetCullFace(cull);
        context.SetColorChannels(colors);
    };

    context.SetDepthTest(true);
    context.SetDepthBufferUpdate(false);
    context.SetDepthRange(depthRange);
    // Front and back faces count in opposite directions, so neither may be culled.
    context.SetCullFace(false);
    context.SetColorChannels(channels);
    return TScopeExit(restore);
}

} // namespace

void TGLShadowVolumeRenderer::InitFrustumAndLight(const TFrustum& frustum, const TVector4& lightPosition)
{
    FFrustum = frustum;
    FLightPosition = lightPosition;
    // Render sets stencil operations of its own, so the remembered choice no longer matches OpenGL
    // and has to be forgotten.
    FStencilZFail.reset();
    FCounts = {};

    FindPlanesTowardsLight();
    FindNearPyramid();
    DropUnusedVolumes();
}

void TGLShadowVolumeRenderer::FindPlanesTowardsLight()
{
    // For a directional light the vector runs along the rays. Negated, it points towards the
    // light, like a position does.
    const TVector4 light = FLightPosition.W == 0 ? -FLightPosition : FLightPosition;
    FFrustumAndLightPlanes.clear();
    // An infinite far plane is the last one and bounds nothing, so it is left out.
    for (const TVector4& plane : std::span(FFrustum.Planes).first(FFrustum.Planes.size() - FFrustum.FarInfinity))
        if (DotProduct(plane, light) >= 0)
            FFrustumAndLightPlanes.push_back(plane);
}

void TGLShadowVolumeRenderer::FindNearPyramid()
{
    const TFrustumPoints points = FFrustum.CalculatePoints();
    const TVector4 nearPlane = TrianglePlane(points[2].XYZ(), points[1].XYZ(), points[0].XYZ());
    const bool positional = FLightPosition.W != 0;
    const bool reversed = (DotProduct(nearPlane, FLightPosition) > 0) == positional;

    FNearPyramid.clear();
    // For a positional light the near plane is turned so that the light lies on its negative side,
    // the side that IsPartlyBehind looks for.
    if (positional)
        FNearPyramid.push_back(reversed ? -nearPlane : nearPlane);

    for (size_t corner = 0; corner < 4; ++corner) {
        TVector3 from = points[corner].XYZ();
        TVector3 to = points[(corner + 1) % 4].XYZ();
        if (reversed)
            std::swap(from, to);
        FNearPyramid.push_back(
            TrianglePlane(from, to, positional ? FLightPosition.XYZ() : from + FLightPosition.XYZ()));
    }
}

void TGLShadowVolumeRenderer::DropUnusedVolumes()
{
    // The order matters: clearing the marks first would erase all volumes. A shape drawn in frame
    // 1 but not in frame 2 loses its volume at the start of frame 3.
    std::erase_if(FVolumes, [](const auto& entry) { return !entry.second.UsedInFrame; });
    for (auto& [shape, kept] : FVolumes)
        kept.UsedInFrame = false;
}

bool TGLShadowVolumeRenderer::GetCasterShadowPossiblyVisible(const TBox3D& casterBox) const
{
    // Tests the corner farthest along the normal. With the plane (1, 0, 0, 0) and a box from x =
    // -3 to -1 that corner gives -1, so the whole box is outside. An empty box casts nothing.
    return !casterBox.IsEmpty() && std::ranges::none_of(FFrustumAndLightPlanes, [&](const TVector4& plane) {
        return PlaneValue(plane, casterBox.MaximumCorner(plane.XYZ())) < 0;
    });
}

void TGLShadowVolumeRenderer::InitCaster(const TBox3D& casterBox)
{
    FCasterShadowPossiblyVisible = GetCasterShadowPossiblyVisible(casterBox);
    // Counting passed depths goes wrong where the near plane cuts into a volume. A box that may
    // reach between the near rectangle and the light is counted by failed depths instead, which
    // needs closed volumes but does not depend on the near plane.
    FZFail = FCasterShadowPossiblyVisible &&
             std::ranges::all_of(FNearPyramid, [&](const TVector4& plane) { return IsPartlyBehind(casterBox, plane); });
    // The light cap lies at the caster itself, so it can matter only if the caster may be in the
    // frustum.
    FZFailAndLightCap = FZFail && FFrustum.Box3DCollisionPossibleSimple(casterBox);

    if (Count)
        CountCaster();
    if (FCasterShadowPossiblyVisible)
        SetStencilOperations();
}

// Each caster adds to exactly one of the four kinds, so these sum up to Casters.
void TGLShadowVolumeRenderer::CountCaster()
{
    ++FCounts.Casters;
    if (!FCasterShadowPossiblyVisible)
        ++FCounts.ShadowsNotVisible;
    else if (!FZFail)
        ++FCounts.ZPass;
    else if (FZFailAndLightCap)
        ++FCounts.ZFailAndLightCap;
    else
        ++FCounts.ZFailNoLightCap;
}

void TGLShadowVolumeRenderer::SetStencilOperations()
{
    // Skips the calls when the last caster counted the same way. After a reset the empty optional
    // equals neither value, so the first visible caster of a frame sets them.
    if (std::exchange(FStencilZFail, FZFail) == FZFail)
        return;

    if (FZFail) {
        // Counts what lies behind the scene: back faces add and front faces subtract where the
        // depth test fails.
        glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_DECR_WRAP, GL_KEEP);
        glStencilOpSeparate(GL_BACK, GL_KEEP, GL_INCR_WRAP, GL_KEEP);
    } else {
        // Counts what lies before the scene. Wrapping makes the order of faces irrelevant: in 8
        // bits, subtracting first takes 0 to 255, and the later addition brings it back to 0.
        glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_INCR_WRAP);
        glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_DECR_WRAP);
    }
}

void TGLShadowVolumeRenderer::RenderSilhouetteShadowVolume(const TRenderParams& params, TShape& shape,
                                                           const TMatrix4& transformation, bool forceOpaque,
                                                           bool wholeSceneManifold)
{
    TShapeShadowVolumes& caster = shape.InternalShadowVolumes();
    // A border edge belongs to a single triangle, so the silhouette may stay open and the counts
    // would not cancel out. If the scene as a whole is closed, other shapes make up for it.
    if (!wholeSceneManifold && !caster.BorderEdges().empty())
        return;

    // A blended shape writes no depths, so its volume can be looked into and has to be closed.
    const bool opaque = forceOpaque || !shape.Blending();
    TKeptVolume& kept = FVolumes[&shape];
    kept.UsedInFrame = true;
    // Counting passed depths for an opaque shape needs the sides alone, so it goes without both
    // caps.
    kept.Volume.Update(caster, {.LightPosition = FLightPosition,
                                .Transformation = transformation,
                                .LightCap = !opaque || FZFailAndLightCap,
                                .DarkCap = !opaque || FZFail});

    FMesh.ModelViewProjection = RenderContext->ProjectionMatrix() * params.RenderingCamera->CurrentMatrix();
    DrawTriangles(kept.Volume.Sides());

    // The light cap of an opaque shape lies in its surface, where rounding must not decide the test.
    const auto depthFunction =
        ScopedDepthFunction(opaque && FZFail ? TDepthFunction::dfNever : RenderContext->DepthFunc());
    DrawTriangles(kept.Volume.Caps());
}

void TGLShadowVolumeRenderer::DrawTriangles(const std::vector<TVector4>& vertices)
{
    if (vertices.empty())
        return;

    FMesh.SetVertexes(vertices, true);
    FMesh.Render(TPrimitiveMode::pmTriangles);
}

void TGLShadowVolumeRenderer::Render(TRenderParams& params, TRenderOnePass renderOnePass,
                                     TRenderShadowVolumes renderShadowVolumes)
{
    // The first two passes fill the depth buffer that the volumes are tested against, so they have
    // to come before the stencil pass. Receivers get only the light that casts no volumes for now.
    renderOnePass(params, {.FilterShadowVolumesReceivers = false});
    renderOnePass(params, {.FilterShadowVolumesReceivers = true, .DisableShadowVolumeCastingLights = true});
    RenderVolumesToStencil(params, renderShadowVolumes);

    // Holds until the end of the method, so the debug and blended passes run with the raised
    // number too.
    const TScopedValue secondPass(params.InternalPass, params.InternalPass + 1);
    {
        // The receivers are drawn again, lit, over their own depths and where no volume covers them.
        const auto depthFunction = ScopedDepthFunction(TDepthFunction::dfLessEqual);
        const auto stencilTest = ScopedStencilTest();
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        // A count of 0 means that no volume encloses the point. This relies on the stencil buffer
        // being 0 before the volumes are drawn.
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        renderOnePass(params, {.FilterShadowVolumesReceivers = true, .InsideStencilTest = true});
    }

    if (DebugRender)
        RenderVolumesVisibly(params, renderShadowVolumes);
    // Blended shapes come last, over the finished opaque picture and outside of the stencil test.
    renderOnePass(params, {.UsingBlending = true});
}

void TGLShadowVolumeRenderer::RenderVolumesToStencil(TRenderParams& params, TRenderShadowVolumes renderShadowVolumes)
{
    const auto stencilTest = ScopedStencilTest();
    const auto state = ScopedVolumeState(params.DepthRange, {});
    // The stencil test lets everything through, so the depth test alone decides what is counted.
    // The operations themselves are set for each caster by InitCaster.
    glStencilFunc(GL_ALWAYS, 0, 0);
    renderShadowVolumes(params);
}

void TGLShadowVolumeRenderer::RenderVolumesVisibly(TRenderParams& params, TRenderShadowVolumes renderShadowVolumes)
{
    // The callback goes through the casters a second time, which would double the counts.
    const TScopedValue uncounted(Count, false);
    const TScopedValue colored(FMesh.UseColor, true);
    FMesh.Color = DebugColor;

    const auto state = ScopedVolumeState(params.DepthRange, RenderContext->ColorChannels());
    RenderContext->BlendingEnable(TBlendingSourceFactor::bsSrcAlpha, TBlendingDestinationFactor::bdOneMinusSrcAlpha);
    const TScopeExit endBlending([] { RenderContext->BlendingDisable(); });
    renderShadowVolumes(params);
}

} // namespace tarn
