/*
 * Builds a chain of steps by multiplying each new matrix on the right and its inverse on the left
 * of a second matrix, so the whole product need not be inverted. Scaling steps also update a
 * running scale and a flag for even scaling, which ScaleToIdentity reads to skip chains with no
 * scale to remove.
 */
#include "math/Transformation.h"

#include "base/Log.h"
#include "math/TransformMatrices.h"

namespace tarn {
namespace {

constexpr TVector3 NoScale{1, 1, 1};

/// A product of affine matrices is affine, but an element past the range of a float, which a chain of large scales or
/// a script may give, would make 0 times it NaN in the last row, and then no direction could be transformed.
void KeepAffine(TMatrix4& m)
{
    for (TVector4& column : m.Data)
        column.W = 0;
    m.Data[3].W = 1;
}

void Append(TTransformation& chain, const TMatrixAndInverse& step)
{
    chain.Transform = chain.Transform * step.Matrix;
    chain.InverseTransform = step.Inverse * chain.InverseTransform;
    KeepAffine(chain.Transform);
    KeepAffine(chain.InverseTransform);
}

void AppendRotation(TTransformation& chain, const TVector3& axis, float angle)
{
    if (angle != 0)
        Append(chain, RotationMatricesRad(angle, axis));
}

void AppendScale(TTransformation& chain, const TVector3& scale, const TVector4& orientation)
{
    if (scale == NoScale)
        return;

    // Turns to the scale's own axes, scales, then turns back. An orientation with angle 0 adds
    // neither turn.
    AppendRotation(chain, orientation.XYZ(), orientation.W);
    Append(chain, ScalingMatrices(scale, true));
    AppendRotation(chain, orientation.XYZ(), -orientation.W);

    chain.Scale *= Approximate3DScale(scale);
    chain.UniformScale = chain.UniformScale && scale.X == scale.Y && scale.Y == scale.Z;
}

} // namespace

void TTransformation::Translate(const TVector3& translation)
{
    if (!translation.IsPerfectlyZero())
        MultMatricesTranslation(Transform, InverseTransform, translation);
}

void TTransformation::Multiply(const TVector3& center, const TVector4& rotation, const TVector3& scale,
                               const TVector4& scaleOrientation, const TVector3& translation)
{
    // Points meet these steps in reverse. With center (1, 0, 0), scale 2 and no rotation or
    // translation, (3, 0, 0) becomes (2, 0, 0), then (4, 0, 0), then (5, 0, 0).
    Translate(translation + center);
    AppendRotation(*this, rotation.XYZ(), rotation.W);
    AppendScale(*this, scale, scaleOrientation);
    Translate(-center);
}

void TTransformation::Multiply(const TVector4& rotation, const TVector3& scale, const TVector3& translation)
{
    Multiply(TVector3::Zero(), rotation, scale, TVector4::Zero(), translation);
}

void TTransformation::MultiplyMatrix(const TMatrix4& given)
{
    const TMatrix4 matrix = AffinePart(given);
    Transform = Transform * matrix;
    KeepAffine(Transform);
    // On failure Transform already holds the step but InverseTransform does not, so the two no
    // longer undo each other.
    if (const auto inverse = TryInverseHarder(matrix)) {
        InverseTransform = *inverse * InverseTransform;
        KeepAffine(InverseTransform);
    } else {
        WritelnLogMultiline("Matrix", "Cannot invert matrix:\n" + matrix.ToRawString("  "));
    }

    Scale *= Approximate3DScale(matrix);
    UniformScale = false;
}

void TTransformation::ScaleToIdentity()
{
    if (UniformScale && SameValue(Scale, 1.0f))
        return;

    // Must come before Init, which resets Transform to the identity.
    const TDecomposedMatrix parts = MatrixDecompose(Transform);
    Init();
    Multiply(parts.Rotation, NoScale, parts.Translation);
}

} // namespace tarn
