#include "math/Matrix.h"

namespace tarn {
namespace {

/// The determinant of the matrix without one row and one column, with the sign of that position.
template <class T, int N>
double Cofactor(const TMatrix<T, N>& m, int row, int column)
{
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

template <class T, int N>
std::string RowsToString(const TMatrix<T, N>& m, std::string_view lineIndent,
                         std::string (TVector<T, N>::*rowToString)() const)
{
    std::string result;
    for (int row = 0; row < N; ++row) {
        if (row > 0)
            result += '\n';
        result += lineIndent;
        result += (m.Row(row).*rowToString)();
    }
    return result;
}

} // namespace

// Flattening turns every index into a constant, which leaves plain arithmetic.
template <std::floating_point T, int N>
[[gnu::flatten]] T TMatrix<T, N>::Determinant() const
{
    const auto cofactors = TVector<double, N>::Generate([&](int row) { return Cofactor(*this, row, 0); });
    return T(DotProduct(Data[0].template As<double>(), cofactors));
}

template <std::floating_point T, int N>
[[gnu::flatten]] TMatrix<T, N> TMatrix<T, N>::Inverse(T determinant) const
{
    const T factor = 1 / determinant;
    return Generate(
        [&](int column) { return TColumn::Generate([&](int row) { return Cofactor(*this, column, row) * factor; }); });
}

template <std::floating_point T, int N>
std::optional<TMatrix<T, N>> TMatrix<T, N>::TryInverse() const
{
    const T determinant = Determinant();
    if (IsZero(determinant))
        return std::nullopt;
    return Inverse(determinant);
}

template <std::floating_point T, int N>
std::string TMatrix<T, N>::ToString(std::string_view lineIndent) const
{
    return RowsToString(*this, lineIndent, &TColumn::ToString);
}

template <std::floating_point T, int N>
std::string TMatrix<T, N>::ToRawString(std::string_view lineIndent) const
{
    return RowsToString(*this, lineIndent, &TColumn::ToRawString);
}

template <std::floating_point T, int N>
void TMatrix<T, N>::RaisePositionTransformResultInvalid(T divisor) const
{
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

template struct TMatrix<float, 2>;
template struct TMatrix<float, 3>;
template struct TMatrix<float, 4>;
template struct TMatrix<double, 3>;
template struct TMatrix<double, 4>;

std::optional<TMatrix4> TryInverseHarder(const TMatrix4& m)
{
    if (const auto inverse = m.TryInverse())
        return inverse;
    if (const auto inverse = Matrix4Double(m).TryInverse())
        return Matrix4(*inverse);
    return std::nullopt;
}

} // namespace tarn
