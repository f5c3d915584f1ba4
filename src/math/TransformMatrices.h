#pragma once

#include "math/Matrix.h"
#include "math/Vector.h"

#include <optional>

// Building transformation matrices and taking them apart. Rotations are right-handed, in radians; as a TVector4 they
// have the axis in X, Y, Z and the angle in W.

namespace tarn {

struct TMatrixAndInverse {
    TMatrix4 Matrix;
    TMatrix4 Inverse;
};

/// From the coordinate system with this origin and these axes to the one they are expressed in.
constexpr TMatrix4 TransformToCoordsMatrix(const TVector3& origin, const TVector3& x, const TVector3& y,
                                           const TVector3& z)
{
    return TMatrix4::FromColumns(Vector4(x, 0), Vector4(y, 0), Vector4(z, 0), Vector4(origin, 1));
}

constexpr TMatrix4 TransformToCoordsMatrix(const TVector3& x, const TVector3& y, const TVector3& z)
{
    return TransformToCoordsMatrix({}, x, y, z);
}

constexpr TVector3 TransformToCoords(const TVector3& v, const TVector3& x, const TVector3& y, const TVector3& z)
{
    return TMatrix3::FromColumns(x, y, z) * v;
}

/// The inverse of TransformToCoordsMatrix, for orthonormal axes.
TMatrix4 TransformFromCoordsMatrix(const TVector3& origin, const TVector3& x, const TVector3& y, const TVector3& z);
TMatrix4 TransformFromCoordsMatrix(const TVector3& x, const TVector3& y, const TVector3& z);

/// TransformToCoordsMatrix and TransformFromCoordsMatrix.
TMatrixAndInverse TransformCoordsMatrices(const TVector3& x, const TVector3& y, const TVector3& z);

constexpr TMatrix4 TranslationMatrix(const TVector3& translation)
{
    return TransformToCoordsMatrix(translation, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

/// Appends a translation to the matrix and prepends the opposite one to its inverse, without full products.
void MultMatricesTranslation(TMatrix4& matrix, TMatrix4& inverse, const TVector3& translation);

constexpr TMatrix4 ScalingMatrix(const TVector3& scale)
{
    return TransformToCoordsMatrix({scale.X, 0, 0}, {0, scale.Y, 0}, {0, 0, scale.Z});
}

/// With a factor near zero the inverse is the identity if that is asked for, and else huge or infinite.
TMatrixAndInverse ScalingMatrices(const TVector3& scale, bool invertedMatrixIdentityIfNotExists);

/// The axis may have any length; a zero axis gives the identity.
TMatrix4 RotationMatrixRad(float angle, const TVector3& axis);
TMatrix4 RotationMatrix(const TVector4& axisAngle);
TMatrixAndInverse RotationMatricesRad(float angle, const TVector3& axis);
TMatrixAndInverse RotationMatricesRad(const TVector4& axisAngle);

/// The outer product of v with itself, in the upper left of the identity.
TMatrix4 VectorMultTransposedSameVector(const TVector3& v);

/// Camera matrices: from the world to a space where the eye looks along -Z, with +Y up.
/// Direction and up need not be normalized or orthogonal, only not parallel.
TMatrix4 LookAtMatrix(const TVector3& eye, const TVector3& center, const TVector3& up);
TMatrix4 LookDirMatrix(const TVector3& eye, const TVector3& direction, const TVector3& up);

/// For orthonormal vectors.
TMatrix4 LookDirMatrix(const TVector3& eye, const TVector3& direction, const TVector3& side, const TVector3& up);

/// For orthonormal vectors and an eye at the origin.
TMatrix4 FastLookDirMatrix(const TVector3& direction, const TVector3& up);

/// Where a camera is and how it is turned.
struct TViewVectors {
    TVector3 Translation;
    TVector3 Direction;
    TVector3 Up;

    TMatrix4 Matrix() const { return LookDirMatrix(Translation, Direction, Up); }
    TMatrix4 RotationMatrix() const { return LookDirMatrix({}, Direction, Up); }

    friend constexpr bool operator==(const TViewVectors&, const TViewVectors&) = default;
};

/// Transforms normals: the inverse transpose of the upper left, or that part itself when it is singular.
TMatrix3 ModelViewToNormalMatrix(const TMatrix4& modelView);

constexpr TVector3 TranslationFromMatrix(const TMatrix4& m)
{
    return m.Data[3].XYZ();
}

/// The lengths of the axes, never negative.
TVector3 ScaleFromMatrix(const TMatrix4& m);

/// One factor that stands for a scale: the mean, of the absolute values when the signs differ.
float Approximate3DScale(float x, float y, float z);
float Approximate3DScale(const TVector3& scale);
float Approximate3DScale(const TMatrix4& m);
float Approximate2DScale(float x, float y);
float Approximate2DScale(const TVector2& scale);

/// Applied in the order scale, rotation, translation.
struct TDecomposedMatrix {
    TVector3 Translation;
    TVector4 Rotation;
    TVector3 Scale;
};

/// Takes apart an affine matrix without shear. Mirroring comes out as one negative scale.
TDecomposedMatrix MatrixDecompose(const TMatrix4& m);

/// The parts of a transformation that scales along axes of its own, as a Transform does by its scaleOrientation: it
/// scales along the axes that `ScaleOrientation` turns the coordinate axes to, then turns and moves as `Parts` says.
struct TDecomposedShear {
    TDecomposedMatrix Parts;
    TVector4 ScaleOrientation;
};

/// Whether the axes of an affine matrix are no longer at right angles to one another, so that MatrixDecompose cannot
/// give it back.
bool HasShear(const TMatrix4& m);

/// Takes apart any affine matrix, also one with shear, which scaling along turned axes gives exactly. None where the
/// matrix flattens space, so that those axes are not known.
std::optional<TDecomposedShear> MatrixDecomposeWithShear(const TMatrix4& m);

/// The fields of a Transform that places as the affine matrix does: MatrixDecompose, and a scale along turned axes
/// where the matrix shears.
TDecomposedShear TransformFieldsOfMatrix(const TMatrix4& m);

/// Whether the matrix moves points as an affine one does: its last row is 0 0 0 w, with w not zero, so that the
/// division by w only scales the whole matrix. A w so small that the division would make an element infinite counts
/// as zero.
bool IsAffineUpToScale(const TMatrix4& m);

/// The affine matrix that stands for `m`, which any point and direction can be transformed by: `m` divided by the
/// last element of its last row unless that is zero (as IsAffineUpToScale counts it), with that row then made
/// 0 0 0 1. It is `m` itself where `m` is affine, and the same transformation where IsAffineUpToScale; of a projection
/// it keeps what happens at the origin and loses the perspective. It is finite where `m` is.
TMatrix4 AffinePart(const TMatrix4& m);

} // namespace tarn
