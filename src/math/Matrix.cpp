/*
 * Holds the larger matrix algorithms: determinant and inverse, both built on Cofactor, and the
 * raising of errors for transformations that mix up points and directions. Cofactors are computed
 * in double precision whatever the scalar of the matrix, and rounded at the end. TryInverseHarder
 * adds a second attempt for matrices whose determinant is too small in single precision.
 */
#include "math/Matrix.h"

namespace tarn {
namespace {

/// The determinant of the matrix without one row and one column, with the sign of that position.
template <class T, int N>
double Cofactor(const TMatrix<T, N>& m, int row, int column)
{
    // Indices from the removed row or column onwards move up by one: without row 1, the rows 0 and
    // 1 of the rest are 0 and 2 of the matrix.
    const auto rest = [&](int r, int c) -> double { return m(r < row ? r : r + 1, c < column ? c : c + 1); };
    const double sign = (row + column) % 2 == 0 ? 1 : -1;

    if constexpr (N == 2)
        return sign * rest(0, 0);
    else if constexpr (N == 3)
        return sign * MatrixDet2x2(rest(0, 0), rest(0, 1), rest(1, 0), rest(1, 1));
    else
        return sign * MatrixDet3x3(rest(0, 0), rest(0, 1), rest(0, 2), rest(1, 0), rest(1, 1), rest(1, 2), rest(2, 0),
                                   rest(2, 1), rest(2, 2));
}

} // namespace

// Flattening turns every index into a constant, which leaves plain arithmetic.
template <std::floating_point T, int N>
[[gnu::flatten]] T TMatrix<T, N>::Determinant() const
{
    // Expands along the first column, which is Data[0] as it is stored, so no row has to be
    // gathered.
    const auto cofactors = TVector<double, N>::Generate([&](int row) { return Cofactor(*this, row, 0); });
    return T(DotProduct(Data[0].template As<double>(), cofactors));
}

template <std::floating_point T, int N>
[[gnu::flatten]] TMatrix<T, N> TMatrix<T, N>::Inverse(T determinant) const
{
    const T factor = 1 / determinant;
    // Row and column are swapped in the call, because the inverse is the transposed matrix of
    // cofactors over the determinant. For the rows (2, 1) and (0, 4), with determinant 8, the
    // element at row 0, column 1 is Cofactor(1, 0) / 8 = -1/8.
    return Generate(
        [&](int column) { return TColumn::Generate([&](int row) { return Cofactor(*this, column, row) * factor; }); });
}

template <std::floating_point T, int N>
void TMatrix<T, N>::RaisePositionTransformResultInvalid(T divisor) const
{
    // The divisor is given twice since one near zero, as it is here, would read 0.00 when rounded
    // to two decimals.
    throw ETransformedResultInvalid(
        "3D point transformed by 4x4 matrix to a direction, with divisor = {:.2f} ({}), with matrix:\n{}", divisor,
        divisor, ToString());
}

template <std::floating_point T, int N>
void TMatrix<T, N>::RaiseDirectionTransformedResultInvalid(T divisor) const
{
    throw ETransformedResultInvalid(
        "3D direction transformed by 4x4 matrix to a point, with divisor = {:.2f} ({}), with matrix:\n{}", divisor,
        divisor, ToString());
}

// Member by member, because Clang 14 instantiates even those whose constraints do not hold.
template float TMatrix2::Determinant() const;
template float TMatrix3::Determinant() const;
template float TMatrix4::Determinant() const;
template double TMatrix3Double::Determinant() const;
template double TMatrix4Double::Determinant() const;
// The bodies are visible in this file only, so a matrix type needs its own line here before other
// files can link to these members.
template TMatrix2 TMatrix2::Inverse(float) const;
template TMatrix3 TMatrix3::Inverse(float) const;
template TMatrix4 TMatrix4::Inverse(float) const;
template TMatrix3Double TMatrix3Double::Inverse(double) const;
template TMatrix4Double TMatrix4Double::Inverse(double) const;
template void TMatrix4::RaisePositionTransformResultInvalid(float) const;
template void TMatrix4Double::RaisePositionTransformResultInvalid(double) const;
template void TMatrix4::RaiseDirectionTransformedResultInvalid(float) const;
template void TMatrix4Double::RaiseDirectionTransformedResultInvalid(double) const;

std::optional<TMatrix4> TryInverseHarder(const TMatrix4& m)
{
    if (const auto inverse = m.TryInverse())
        return inverse;
    // A uniform scale of 0.04 has the determinant 0.000064, which counts as zero for floats but
    // not within the finer tolerance for doubles.
    if (const auto inverse = Matrix4Double(m).TryInverse())
        return Matrix4(*inverse);
    return std::nullopt;
}

} // namespace tarn
