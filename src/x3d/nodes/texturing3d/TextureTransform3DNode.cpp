/*
 * Composes the matrix of a volume texture transform, which scales and rotates about the center and
 * then translates.
 */
#include "x3d/nodes/texturing3d/TextureTransform3DNode.h"

#include "math/TransformMatrices.h"

namespace tarn {

TMatrix4 TTextureTransform3DNode::TransformMatrix() const
{
    // Scale 2 with center 0.5, and nothing else set, takes coordinate 1 to 2 * (1 - 0.5) + 0.5 =
    // 1.5.
    return TranslationMatrix(Translation() + Center()) *
           RotationMatrixRad(FdRotation.RotationRad(), FdRotation.Axis()) * ScalingMatrix(Scale()) *
           TranslationMatrix(-Center());
}

} // namespace tarn
