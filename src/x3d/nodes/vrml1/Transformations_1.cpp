/*
 * Multiplies the matrix of each node into the top of the traverse state stack: the texture
 * transform goes to the texture matrix, the others to the transformation of shapes.
 */
#include "x3d/nodes/vrml1/Transformations_1.h"

#include "math/TransformMatrices.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/instantreality/MatrixTransformNode.h"

namespace tarn {

namespace {

// The angle, last, is 0; the axis is still a unit vector.
constexpr TVector4 NoRotation = {0, 0, 1, 0};
constexpr TVector3 NoScale = {1, 1, 1};

} // namespace

void TMatrixTransformNode_1::MiddleTraverse(TX3DGraphTraverseStateStack& stack)
{
    ApplyNodeMatrix(stack.Top().Transformation, Matrix(), *this, FWarnedNotAffine);
}

void TRotationNode_1::MiddleTraverse(TX3DGraphTraverseStateStack& stack)
{
    stack.Top().Transformation.Multiply(Rotation(), NoScale, {});
}

void TRotationXYZNode_1::MiddleTraverse(TX3DGraphTraverseStateStack& stack)
{
    const int axis = FdAxis.Value();
    // The comparisons pick the unit axis: 1 gives {0, 1, 0, angle}.
    const TVector4 rotation = {float(axis == 0), float(axis == 1), float(axis == 2), Angle()};
    stack.Top().Transformation.Multiply(rotation, NoScale, {});
}

void TScaleNode_1::MiddleTraverse(TX3DGraphTraverseStateStack& stack)
{
    stack.Top().Transformation.Multiply(NoRotation, ScaleFactor(), {});
}

void TTransformNode_1::MiddleTraverse(TX3DGraphTraverseStateStack& stack)
{
    stack.Top().Transformation.Multiply(Center(), Rotation(), ScaleFactor(), ScaleOrientation(), Translation());
}

void TTranslationNode_1::MiddleTraverse(TX3DGraphTraverseStateStack& stack)
{
    stack.Top().Transformation.Translate(Translation());
}

TMatrix4 TTexture2TransformNode_1::TextureMatrixTransformation() const
{
    // The rightmost matrix acts first. With centre 0.5, scale 2 and no rotation or translation,
    // coordinate 1 becomes (1 - 0.5) * 2 + 0.5 = 1.5, while 0.5 stays in place.
    return TranslationMatrix(Vector3(Translation() + Center(), 0)) * RotationMatrixRad(Rotation(), {0, 0, 1}) *
           ScalingMatrix(Vector3(ScaleFactor(), 1)) * TranslationMatrix(Vector3(-Center(), 0));
}

void TTexture2TransformNode_1::MiddleTraverse(TX3DGraphTraverseStateStack& stack)
{
    stack.Top().MultVrml1TextureTransform(TextureMatrixTransformation());
}

} // namespace tarn
