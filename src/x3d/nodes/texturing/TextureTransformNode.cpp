/*
 * Composes the matrix of a flat texture transform, whose rightmost factor acts first on a
 * coordinate.
 */
#include "x3d/nodes/texturing/TextureTransformNode.h"

#include "math/TransformMatrices.h"

namespace tarn {

TMatrix4 TTextureTransformNode::TransformMatrix() const
{
    // Scale 2 with center 0.5, and nothing else set, takes coordinate 0 to 2 * 0.5 - 0.5 = 0.5.
    return TranslationMatrix(Vector3(-Center(), 0)) * ScalingMatrix(Vector3(Scale(), 1)) *
           RotationMatrixRad(Rotation(), {0, 0, 1}) * TranslationMatrix(Vector3(Translation() + Center(), 0));
}

} // namespace tarn
