#include "renderer/pipeline/ShapeDrawing.h"

#include "renderer/pipeline/GLShape.h"
#include "x3d/nodes/tarnengine/SkinNode.h"

namespace tarn {

TSkinNode* TShapeDrawing::GpuSkin() const
{
    TSkinNode* skin = State.Skin;
    if (!skin || !State.SkinnedAnimatedShape() ||
        skin->InternalMeshCalculation() == TSkinNode::TInternalMeshCalculation::mcCpu)
        return nullptr;

    const size_t matrices = skin->InternalJointMatrix().size();
    return matrices > 0 && matrices == skin->FdJoints.Count() ? skin : nullptr;
}

bool TShapeDrawing::IsFirst() const
{
    return !Shape.Cache;
}

} // namespace tarn
