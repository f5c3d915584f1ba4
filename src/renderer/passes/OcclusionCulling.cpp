/*
 * Counts on the GPU the samples that a shape contributes, and uses the answer in the next frame to
 * choose between drawing the shape and drawing only its bounding box. Either one is drawn inside a
 * new query, so a hidden shape goes on being tested. Boxes share a GL state that is saved before
 * the first of them; renderShape has to call OcclusionBoxStateEnd before it draws, or the shape
 * would be drawn without color and depth.
 */
#include "renderer/passes/OcclusionCulling.h"

#include "base/Guards.h"
#include "base/time/FramesPerSecond.h"
#include "glbase/RenderContext.h"
#include "glbase/RenderOptions.h"
#include "renderer/pipeline/CollectedShape.h"
#include "renderer/pipeline/GLShape.h"
#include "scene/SceneCore.h"
#include "transform/render/RenderParams.h"
#include "transform/render/RenderingCamera.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

// Two triangles for each of the six sides, over the corners as DrawBox numbers them.
constexpr uint16_t BoxIndexes[] = {0, 1, 3, 0, 3, 2, 1, 5, 7, 1, 7, 3, 5, 4, 6, 5, 6, 7,
                                   4, 0, 2, 4, 2, 6, 2, 3, 7, 2, 7, 6, 0, 4, 5, 0, 5, 1};

/// Waits for the answer if it is not ready. One from before the last frame says nothing any more.
bool WasHidden(const TGLShape& shape)
{
    const TGLShape::TOcclusionQuery* query = shape.OcclusionQuery.get();
    // An answer asked for in frame 10 counts in frames 10 and 11. From frame 12 on the shape is
    // taken as visible, like one that was never asked about.
    if (!query || !query->Id || TFramesPerSecond::RenderFrameId() - query->AskedFrameId > 1)
        return false;

    GLuint samples = 0;
    glGetQueryObjectuiv(query->Id, GL_QUERY_RESULT, &samples);
    return samples == 0;
}

/// One query cannot stand for a shape that is drawn at several places.
bool CanQuery(const TGLShape& shape, const TRenderOnePassParams& passParams)
{
    return !passParams.InsideStencilTest && (!shape.ParentScene() || shape.ParentScene()->WorldReferences() <= 1);
}

} // namespace

void TOcclusionCullingRenderer::Render(const TCollectedShape& collected, TRenderParams& params,
                                       const TRenderOnePassParams& passParams, TFunctionRef<void()> renderShape)
{
    TGLShape& shape = *collected.Shape;
    const bool visible = !WasHidden(shape);
    // No new query is made here, but a recent answer still applies until it expires.
    if (!CanQuery(shape, passParams)) {
        if (visible)
            renderShape();
        return;
    }

    if (!shape.OcclusionQuery || !shape.OcclusionQuery->Id)
        shape.OcclusionQuery = std::make_unique<TGLShape::TOcclusionQuery>();
    shape.OcclusionQuery->AskedFrameId = TFramesPerSecond::RenderFrameId();

    glBeginQuery(GL_SAMPLES_PASSED, shape.OcclusionQuery->Id);
    // Ends the query on each way out, including the early return below.
    const TScopeExit endQuery([] { glEndQuery(GL_SAMPLES_PASSED); });
    if (visible)
        return renderShape();

    // The box is tested as the shape would be, whatever was drawn before it.
    RenderContext->SetDepthTest(collected.RenderOptions->DepthTest());
    RenderContext->SetDepthRange(collected.DepthRange);
    DrawBox(shape.BoundingBox(),
            RenderContext->ProjectionMatrix() * params.RenderingCamera->Matrix() * *collected.SceneTransform);
    if (params.InternalPass == 0)
        ++params.Statistics.BoxesOcclusionQueriedCount;
}

void TOcclusionCullingRenderer::OcclusionBoxStateBegin()
{
    // An earlier box has set the state already. Saving again would record the box state as the one
    // to restore.
    if (FSaved)
        return;

    if (!FBox)
        FBox.emplace(false);
    // They do not outlive a context, and the mesh may.
    FBox->SetIndexes(BoxIndexes);

    FSaved = {RenderContext->DepthBufferUpdate(), RenderContext->ColorChannels(), RenderContext->CullFace()};
    RenderContext->SetDepthBufferUpdate(false);
    RenderContext->SetColorChannels({});
    // A camera inside the box sees only the inner sides, which culling would drop.
    RenderContext->SetCullFace(false);
    RenderContext->FixedFunctionAlphaTestDisable();
}

void TOcclusionCullingRenderer::OcclusionBoxStateEnd()
{
    if (!FSaved)
        return;

    RenderContext->SetDepthBufferUpdate(FSaved->DepthBufferUpdate);
    RenderContext->SetColorChannels(FSaved->ColorChannels);
    RenderContext->SetCullFace(FSaved->CullFace);
    FSaved.reset();
}

void TOcclusionCullingRenderer::DrawBox(const TBox3D& box, const TMatrix4& modelViewProjection)
{
    if (box.IsEmpty())
        return;

    std::array<TVector4, 8> corners;
    // The bits of the index choose the corner: 5 is binary 101, so X and Z come from box.Data[1]
    // and Y from box.Data[0].
    for (size_t i = 0; i < corners.size(); ++i)
        corners[i] = {box.Data[i & 1].X, box.Data[i >> 1 & 1].Y, box.Data[i >> 2].Z, 1};

    OcclusionBoxStateBegin();
    FBox->SetVertexes(corners, true);
    FBox->ModelViewProjection = modelViewProjection;
    FBox->Render(TPrimitiveMode::pmTriangles);
}

} // namespace tarn
