/*
 * Switches blending on for a pass, picks the factors for each shape in it, and goes back to the
 * opaque state at the end. RenderBegin sets FActive; the other two methods return at once without
 * it, so the caller need not ask which kind of pass it is in.
 */
#include "renderer/passes/BlendingRenderer.h"

#include "glbase/GLFeatures.h"
#include "glbase/RenderContext.h"
#include "glbase/RenderOptions.h"
#include "scene/shapes/Shape.h"
#include "x3d/nodes/tarnengine/BlendModeNode.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

bool NeedsConstantColor(TBlendingSourceFactor factor)
{
    // Relies on the enum listing the constant factors last.
    return factor >= TBlendingSourceFactor::bsConstantColor;
}

void EnableBlending(TBlendingSourceFactor source, TBlendingDestinationFactor destination, const TTarnColor& constant)
{
    RenderContext->BlendingEnable(source, destination);
    if ((NeedsConstantColor(source) || NeedsConstantColor(AsSourceFactor(destination))) && GLFeatures->BlendConstant)
        glBlendColor(constant.X, constant.Y, constant.Z, constant.W);
}

} // namespace

void TBlendingRenderer::RenderBegin()
{
    FActive = true;
    // Without depth writes, a blended surface does not hide what is drawn behind it later.
    RenderContext->SetDepthBufferUpdate(false);
    RenderContext->BlendingEnable(DefaultSourceFactor, DefaultDestinationFactor);
}

void TBlendingRenderer::BeforeRenderShape(TShape& shape, const TTarnRenderOptions& renderOptions) const
{
    if (!FActive)
        return;

    // A blend mode node wins over the render options. Its transparency of 0.25 gives a constant
    // alpha of 0.75.
    if (const TBlendModeNode* mode = shape.State().BlendMode())
        EnableBlending(mode->SrcFactor(), mode->DestFactor(), Vector4(mode->Color(), 1 - mode->ColorTransparency()));
    else
        EnableBlending(renderOptions.BlendingSourceFactor(), renderOptions.BlendingDestinationFactor(), White);
}

void TBlendingRenderer::RenderEnd()
{
    if (!std::exchange(FActive, false))
        return;

    RenderContext->SetDepthBufferUpdate(true);
    RenderContext->BlendingDisable();
}

} // namespace tarn
