/*
 * Builds 4x4 matrices for translation, scaling, rotation and cameras, and takes matrices apart
 * into translation, axis-angle rotation and scale. Matrices are held as columns: Data[0] to
 * Data[2] are the images of the axes and Data[3] is the translation. TransformFieldsOfMatrix ties
 * the decompositions together: it tests for shear and then chooses between plain column lengths
 * and a search for eigenvectors. The decompositions ignore the last row, so a matrix where it
 * isn't 0 0 0 1 should pass through AffinePart first. Nothing here keeps state between calls.
 */
#include "math/TransformMatrices.h"

#include "math/Directions.h"
#include "math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarn {
namespace {

/// Gives a direction to the unit axes that a zero scale has flattened, so that the three are right-handed.
void CompleteAxes(TMatrix3& axes)
{
    // With all three axes flattened there is no direction left to build on, so this case comes
    // before the loop, which needs at least one nonzero axis.
    if (axes == TMatrix3::Zero())
        axes = TMatrix3::Identity();

    for (int i = 0; i < 3; ++i) {
        if (!axes.Data[i].IsPerfectlyZero())
            continue;

        // The cyclic order makes next × last point along axis i of a right-handed set. With only Z
        // left, X is first chosen orthogonal to Z, and Y then follows as Z × X.
        const TVector3& next = axes.Data[(i + 1) % 3];
        const TVector3& last = axes.Data[(i + 2) % 3];
        TVector3 direction = CrossProduct(next, last);
        if (direction.IsPerfectlyZero())
            direction = MakeVectorOrthogonal(TVector3::One(i), next.IsPerfectlyZero() ? last : next);
        axes.Data[i] = direction.Normalize();
    }
}

} // namespace

TMatrix4 TransformFromCoordsMatrix(const TVector3& origin, const TVector3& x, const TVector3& y, const TVector3& z)
{
    TMatrix4 result = TransformFromCoordsMatrix(x, y, z);
    // The inverse of a rotation R after a move by origin moves by -Rᵀ origin, which is one dot
    // product per axis. With the coordinate axes and origin (5, 0, 0) the column is (-5, 0, 0, 1).
    result.Data[3] = {-DotProduct(origin, x), -DotProduct(origin, y), -DotProduct(origin, z), 1};
    return result;
}

TMatrix4 TransformFromCoordsMatrix(const TVector3& x, const TVector3& y, const TVector3& z)
{
    return TransformToCoordsMatrix(x, y, z).Transpose();
}

TMatrixAndInverse TransformCoordsMatrices(const TVector3& x, const TVector3& y, const TVector3& z)
{
    return {TransformToCoordsMatrix(x, y, z), TransformFromCoordsMatrix(x, y, z)};
}

void MultMatricesTranslation(TMatrix4& matrix, TMatrix4& inverse, const TVector3& translation)
{
    // Multiplying by a translation on the right changes the last column alone. In the inverse, the
    // opposite translation comes on the left and takes translation * W from each column.
    matrix.Data[3] = matrix * Vector4(translation, 1);
    for (TVector4& column : inverse.Data)
        column = Vector4(column.XYZ() - translation * column.W, column.W);
}

TMatrixAndInverse ScalingMatrices(const TVector3& scale, bool invertedMatrixIdentityIfNotExists)
{
    // Far below the usual tolerance: a model in small units is scaled by 0.0001 or less, and needs its true inverse.
    const auto flattens = [](float factor) { return std::abs(factor) <= 1e-9f; };
    if (invertedMatrixIdentityIfNotExists && (flattens(scale.X) || flattens(scale.Y) || flattens(scale.Z)))
        return {ScalingMatrix(scale), TMatrix4::Identity()};
    // A zero factor that gets here divides to infinity.
    return {ScalingMatrix(scale), ScalingMatrix({1 / scale.X, 1 / scale.Y, 1 / scale.Z})};
}

TMatrix4 RotationMatrixRad(float angle, const TVector3& axis)
{
    if (axis.IsPerfectlyZero())
        return TMatrix4::Identity();

    // The axis must have unit length for the formula below. A quarter turn about Z has s = 1, c =
    // 0, t = 1, so the first column is (0, 1, 0): X turns to Y.
    const auto [x, y, z] = Vector3Double(axis).Normalize();
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    const double t = 1 - c;
    return TransformToCoordsMatrix(Vector3(t * x * x + c, t * x * y + s * z, t * x * z - s * y),
                                   Vector3(t * x * y - s * z, t * y * y + c, t * y * z + s * x),
                                   Vector3(t * x * z + s * y, t * y * z - s * x, t * z * z + c));
}

TMatrix4 RotationMatrix(const TVector4& axisAngle)
{
    return RotationMatrixRad(axisAngle.W, axisAngle.XYZ());
}

TMatrixAndInverse RotationMatricesRad(float angle, const TVector3& axis)
{
    const TMatrix4 rotation = RotationMatrixRad(angle, axis);
    // The transpose inverts a rotation, and also the identity that a zero axis gives.
    return {rotation, rotation.Transpose()};
}

TMatrixAndInverse RotationMatricesRad(const TVector4& axisAngle)
{
    return RotationMatricesRad(axisAngle.W, axisAngle.XYZ());
}

TMatrix4 VectorMultTransposedSameVector(const TVector3& v)
{
    return TransformToCoordsMatrix(v * v.X, v * v.Y, v * v.Z);
}

TMatrix4 LookAtMatrix(const TVector3& eye, const TVector3& center, const TVector3& up)
{
    return LookDirMatrix(eye, center - eye, up);
}

TMatrix4 LookDirMatrix(const TVector3& eye, const TVector3& direction, const TVector3& up)
{
    const TVector3 forward = direction.Normalize();
    const TVector3 side = CrossProduct(direction, up).Normalize();
    // Up is computed again from side and forward, so an up that leans towards the direction still
    // gives orthonormal axes. Looking along (0, 0, -1) with up (0, 1, 0) gives side (1, 0, 0).
    return LookDirMatrix(eye, forward, side, CrossProduct(side, forward));
}

TMatrix4 LookDirMatrix(const TVector3& eye, const TVector3& direction, const TVector3& side, const TVector3& up)
{
    return TransformFromCoordsMatrix(eye, side, up, -direction);
}

TMatrix4 FastLookDirMatrix(const TVector3& direction, const TVector3& up)
{
    return TransformFromCoordsMatrix(CrossProduct(direction, up), up, -direction);
}

TMatrix3 ModelViewToNormalMatrix(const TMatrix4& modelView)
{
    const TMatrix3 linear = modelView.UpperLeft();
    const float determinant = linear.Determinant();
    // The results are not unit length: a scale of (2, 1, 1) gives factors (0.5, 1, 1).
    return determinant == 0 ? linear : linear.Inverse(determinant).Transpose();
}

TVector3 ScaleFromMatrix(const TMatrix4& m)
{
    return TVector3::Generate([&](int i) { return m.Data[i].XYZ().Length(); });
}

float Approximate3DScale(float x, float y, float z)
{
    return Approximate3DScale(Vector3(x, y, z));
}

float Approximate3DScale(const TVector3& scale)
{
    // Mixed signs would cancel in the mean: (1, -1, 1) gives 1 instead of a third. With all
    // factors negative the result stays negative.
    const bool signsDiffer = scale.Min() < 0 && scale.Max() > 0;
    return (signsDiffer ? scale.Abs() : scale).Average();
}

float Approximate3DScale(const TMatrix4& m)
{
    return ScaleFromMatrix(m).Average();
}

float Approximate2DScale(float x, float y)
{
    // The product is formed in double because two tiny floats of opposite sign could underflow to
    // zero and hide the difference.
    const bool signsDiffer = double(x) * y < 0;
    return (signsDiffer ? std::abs(x) + std::abs(y) : x + y) / 2;
}

float Approximate2DScale(const TVector2& scale)
{
    return Approximate2DScale(scale.X, scale.Y);
}

TDecomposedMatrix MatrixDecompose(const TMatrix4& m)
{
    TVector3 scale = ScaleFromMatrix(m);
    TMatrix3 axes = TMatrix3::Generate([&](int i) { return Vector3(Vector3Double(m.Data[i].XYZ()).Normalize()); });
    CompleteAxes(axes);

    if (axes.Determinant() < 0) {
        // Any axis could take the mirroring; the one that points most backwards leaves the smallest rotation.
        const int mirrored = MinVectorCoord(Vector3(axes(0, 0), axes(1, 1), axes(2, 2)));
        // Negating an axis together with its scale leaves their product unchanged. For a mirrored
        // Z the diagonal is (1, 1, -1), so Z is picked and no rotation remains.
        axes.Data[mirrored] = -axes.Data[mirrored];
        scale[mirrored] = -scale[mirrored];
    }
    return {TranslationFromMatrix(m), QuatFromRotationMatrix(axes).ToAxisAngle(), scale};
}

bool HasShear(const TMatrix4& m)
{
    const TMatrix3Double axes = m.UpperLeft().As<double>();
    for (int i = 0; i < 3; ++i) {
        const TVector3Double& a = axes.Data[i];
        // Each pair of axes is compared once. A flattened axis has length zero and never counts as
        // shear, since 0 > 0 is false.
        const TVector3Double& b = axes.Data[(i + 1) % 3];
        // As far from a right angle as single precision sees.
        if (std::abs(DotProduct(a, b)) > 1e-5 * a.Length() * b.Length())
            return true;
    }
    return false;
}

std::optional<TDecomposedShear> MatrixDecomposeWithShear(const TMatrix4& m)
{
    // The matrix is U Σ Vᵀ, of rotations U and V and the scales Σ: V's columns are the eigenvectors of Aᵀ A, which
    // Jacobi's rotations find, and the scales the roots of its eigenvalues. It then scales along V and turns by U Vᵀ.
    const TMatrix3Double a = m.UpperLeft().As<double>();
    TMatrix3Double s = a.Transpose() * a;
    TMatrix3Double v = TMatrix3Double::Identity();
    for (int sweep = 0; sweep < 50; ++sweep) {
        const double off = s(0, 1) * s(0, 1) + s(0, 2) * s(0, 2) + s(1, 2) * s(1, 2);
        const double diagonal = s(0, 0) * s(0, 0) + s(1, 1) * s(1, 1) + s(2, 2) * s(2, 2);
        // The limit is relative, so the size of the matrix doesn't matter. Later turns can disturb
        // an element already zeroed, hence the repeated sweeps.
        if (off <= 1e-30 * diagonal)
            break;
        for (const auto& [p, q] : {std::pair(0, 1), std::pair(0, 2), std::pair(1, 2)}) {
            if (s(p, q) == 0)
                continue;
            const double theta = (s(q, q) - s(p, p)) / (2 * s(p, q));
            // The smaller of the two possible tangents, so a turn is at most 45 degrees. Equal
            // diagonal elements give theta = 0 and t = 1, exactly 45 degrees.
            const double t = (theta < 0 ? -1 : 1) / (std::abs(theta) + std::sqrt(theta * theta + 1));
            const double c = 1 / std::sqrt(t * t + 1);
            TMatrix3Double turn = TMatrix3Double::Identity();
            turn(p, p) = c;
            turn(q, q) = c;
            turn(p, q) = t * c;
            turn(q, p) = -t * c;
            s = turn.Transpose() * s * turn;
            v = v * turn;
        }
    }

    // Rounding can leave a zero eigenvalue slightly negative, which would make the root NaN.
    TVector3Double scale = TVector3Double::Generate([&](int i) { return std::sqrt(std::max(s(i, i), 0.0)); });
    const double largest = std::max({scale.X, scale.Y, scale.Z});
    if (!(largest > 0) || !std::isfinite(largest) || std::min({scale.X, scale.Y, scale.Z}) <= 1e-6 * largest)
        return std::nullopt;
    // An eigenvector may have either sign. This must precede u, which is computed from these
    // columns.
    if (v.Determinant() < 0)
        v.Data[0] = -v.Data[0];
    TMatrix3Double u = TMatrix3Double::Generate([&](int i) { return (a * v.Data[i]) * (1 / scale[i]); });
    // A mirroring is one negative scale, so that U Vᵀ turns.
    if (u.Determinant() < 0) {
        u.Data[2] = -u.Data[2];
        scale.Z = -scale.Z;
    }
    const auto rotation = [](const TMatrix3Double& turn) {
        return QuatFromRotationMatrix(turn.As<float>()).ToAxisAngle();
    };
    // U Σ Vᵀ equals (U Vᵀ)(V Σ Vᵀ): a scale along the columns of V, then a rotation.
    return TDecomposedShear{{TranslationFromMatrix(m), rotation(u * v.Transpose()), scale.As<float>()}, rotation(v)};
}

TDecomposedShear TransformFieldsOfMatrix(const TMatrix4& m)
{
    // A sheared matrix that also flattens space falls through to MatrixDecompose, whose result
    // then only approximates it.
    if (HasShear(m))
        if (auto sheared = MatrixDecomposeWithShear(m))
            return *sheared;
    return {MatrixDecompose(m), TVector4(0, 0, 1, 0)};
}

namespace {

/// `m` divided by the last element of its last row, unless that is zero or so small that an element of the quotient
/// would be past the range of a float.
std::optional<TMatrix4> DividedByCorner(const TMatrix4& m)
{
    const float w = m.Data[3].W;
    if (w == 0)
        return std::nullopt;
    // For w = 1e-39 the reciprocal is already infinite, and the check below rejects the quotient.
    const TMatrix4 divided = m * (1 / w);
    const auto finite = [](const TVector4& column) {
        return TVector4::All([&](int i) { return std::isfinite(column[i]); });
    };
    if (!std::ranges::all_of(divided.Data, finite))
        return std::nullopt;
    return divided;
}

} // namespace

bool IsAffineUpToScale(const TMatrix4& m)
{
    return m.IsAffine() || (m.Row(3).XYZ().IsPerfectlyZero() && DividedByCorner(m));
}

TMatrix4 AffinePart(const TMatrix4& m)
{
    if (m.IsAffine())
        return m;

    // The division has to come before the last row is overwritten, since it reads w from there.
    TMatrix4 result = DividedByCorner(m).value_or(m);
    for (TVector4& column : result.Data)
        column.W = 0;
    result.Data[3].W = 1;
    return result;
}

} // namespace tarn
