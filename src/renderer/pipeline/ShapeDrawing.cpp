/*
 * Decides from the graph state and the camera's target which path a shape takes: whether its
 * joints move on the graphics card, and whether a small shadow map program can draw it.
 */
#include "renderer/pipeline/ShapeDrawing.h"

#include "glbase/GLFeatures.h"
#include "renderer/pipeline/GLShape.h"
#include "transform/render/RenderingCamera.h"
#include "x3d/nodes/tarnengine/SkinNode.h"

namespace tarn {

TSkinNode* GpuSkin(const TX3DGraphTraverseState& state)
{
    TSkinNode* skin = state.Skin;
    if (!skin || !state.SkinnedAnimatedShape() ||
        skin->InternalMeshCalculation() == TSkinNode::TInternalMeshCalculation::mcCpu)
        return nullptr;

    // Without exactly one matrix for each joint the skin counts as not moved by the shader: 20
    // joints with 19 matrices, or with none, give null.
    const size_t matrices = skin->InternalJointMatrix().size();
    return matrices > 0 && matrices == skin->FdJoints.Count() ? skin : nullptr;
}

bool TShapeDrawing::IsFirst() const
{
    return !Shape.Cache;
}

bool IntoShadowMapOnly(const TRenderingCamera* camera, const TX3DGraphTraverseState& state)
{
    if (GLFeatures->EnableFixedFunction || !camera)
        return false;
    // A skin that moves on the graphics card needs the generated program, except for maps of variances.
    const TRenderTarget target = camera->Target;
    return target == TRenderTarget::rtVarianceShadowMap || (target == TRenderTarget::rtShadowMap && !GpuSkin(state));
}

} // namespace tarn
