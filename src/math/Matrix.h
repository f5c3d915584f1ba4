#pragma once

#include "base/Errors.h"
#include "math/Vector.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace tarn {

/// A square matrix that acts on column vectors, so `a * b` applies b first. Zero unless given.
/// Precision and tolerances are those of TVector.
template <std::floating_point T, int N>
struct TMatrix {
    using TScalar = T;
    using TColumn = TVector<T, N>;
    static constexpr int Dimensions = N;

    /// Data[column][row], as OpenGL stores it. An affine 4x4 matrix has its translation in Data[3].
    std::array<TColumn, N> Data{};

    static constexpr TMatrix Zero() { return {}; }
    static constexpr TMatrix Identity() { return Generate(TColumn::One); }

    static constexpr TMatrix FromColumns(const TColumn& c0, const TColumn& c1) requires(N == 2) { return {{c0, c1}}; }
    static constexpr TMatrix FromColumns(const TColumn& c0, const TColumn& c1, const TColumn& c2) requires(N == 3)
    {
        return {{c0, c1, c2}};
    }
    static constexpr TMatrix FromColumns(const TColumn& c0, const TColumn& c1, const TColumn& c2,
                                         const TColumn& c3) requires(N == 4)
    {
        return {{c0, c1, c2, c3}};
    }

    /// The matrix whose column i is `column(i)`.
    static constexpr TMatrix Generate(auto column)
    {
        if constexpr (N == 2)
            return {{column(0), column(1)}};
        else if constexpr (N == 3)
            return {{column(0), column(1), column(2)}};
        else
            return {{column(0), column(1), column(2), column(3)}};
    }

    /// An element as mathematics names it, row first: the other way round than in Data.
    constexpr T& operator()(int row, int column) { return Data[column][row]; }
    constexpr const T& operator()(int row, int column) const { return Data[column][row]; }

    constexpr const TColumn& Column(int index) const { return Data[index]; }
    constexpr void SetColumn(int index, const TColumn& value) { Data[index] = value; }

    constexpr TColumn Row(int index) const
    {
        return TColumn::Generate([&](int column) { return Data[column][index]; });
    }

    /// The rotation, scale and shear of a 4x4 matrix.
    constexpr TMatrix<T, 3> UpperLeft() const requires(N == 4)
    {
        return TMatrix<T, 3>::Generate([&](int i) { return Data[i].XYZ(); });
    }

    template <class U>
    constexpr TMatrix<U, N> As() const
    {
        return TMatrix<U, N>::Generate([&](int i) { return Data[i].template As<U>(); });
    }

    [[nodiscard]] constexpr TMatrix Transpose() const
    {
        return Generate([&](int i) { return Row(i); });
    }

    /// `Transpose() * v` without building the transpose.
    constexpr TColumn TransposeMultiply(const TColumn& v) const
    {
        return TColumn::Generate([&](int i) { return DotProduct(Data[i], v); });
    }

    T Determinant() const;

    /// The inverse, given Determinant(); infinite or NaN when that is 0.
    [[nodiscard]] TMatrix Inverse(T determinant) const;

    /// Nothing when the determinant is zero within the default tolerance, which in single precision a uniform scale
    /// of 0.04 already is: see TryInverseHarder.
    std::optional<TMatrix> TryInverse() const
    {
        const T determinant = Determinant();
        return IsZero(determinant) ? std::nullopt : std::optional(Inverse(determinant));
    }

    /// The bottom row is exactly 0, 0, 0, 1.
    constexpr bool IsAffine() const requires(N == 4) { return Row(3) == TColumn::One(3); }
    /// Whether the transformation mirrors what it places, and so turns the winding of its faces: its linear part has
    /// a negative determinant.
    bool Mirrors() const requires(N == 4) { return UpperLeft().Determinant() < 0; }

    /// Raises ETransformedResultInvalid when a projection sends the point to infinity.
    TVector<T, 3> MultPoint(const TVector<T, 3>& point) const requires(N == 4)
    {
        const TColumn result = (WideProduct(point) + Data[3].template As<double>()).template As<T>();
        if (IsAffine())
            return result.XYZ();

        if (IsZero(result.W))
            RaisePositionTransformResultInvalid(result.W);
        return result.ToPosition();
    }

    /// Ignores the translation. Raises ETransformedResultInvalid when a projection makes the direction a point.
    TVector<T, 3> MultDirection(const TVector<T, 3>& direction) const requires(N == 4)
    {
        const TColumn result = WideProduct(direction).template As<T>();
        if (!IsZero(result.W) && !Row(3).XYZ().IsPerfectlyZero())
            RaiseDirectionTransformedResultInvalid(result.W);
        return result.XYZ();
    }

    TVector<T, 2> MultPoint(const TVector<T, 2>& point) const requires(N == 4)
    {
        return MultPoint({point.X, point.Y, 0}).XY();
    }

    TVector<T, 2> MultDirection(const TVector<T, 2>& direction) const requires(N == 4)
    {
        return MultDirection({direction.X, direction.Y, 0}).XY();
    }

    /// One line for each row, written as TVector writes itself; no line break after the last.
    std::string ToString(std::string_view lineIndent = {}) const { return JoinRows(lineIndent, &TColumn::ToString); }
    std::string ToRawString(std::string_view lineIndent = {}) const
    {
        return JoinRows(lineIndent, &TColumn::ToRawString);
    }

    /// Exact, as numbers compare; PerfectlyEquals compares bits.
    friend constexpr bool operator==(const TMatrix&, const TMatrix&) = default;

    friend constexpr TMatrix operator+(const TMatrix& a, const TMatrix& b)
    {
        return Generate([&](int i) { return a.Data[i] + b.Data[i]; });
    }

    friend constexpr TMatrix operator-(const TMatrix& a, const TMatrix& b)
    {
        return Generate([&](int i) { return a.Data[i] - b.Data[i]; });
    }

    friend constexpr TMatrix operator-(const TMatrix& m)
    {
        return Generate([&](int i) { return -m.Data[i]; });
    }

    friend constexpr TMatrix operator*(const TMatrix& m, T factor)
    {
        return Generate([&](int i) { return m.Data[i] * factor; });
    }

    friend constexpr TMatrix operator*(T factor, const TMatrix& m) { return m * factor; }
    friend constexpr TColumn operator*(const TMatrix& m, const TColumn& v) { return m.WideProduct(v).template As<T>(); }

    friend constexpr TMatrix operator*(const TMatrix& a, const TMatrix& b)
    {
        return Generate([&](int i) { return a * b.Data[i]; });
    }

private:
    /// The first M columns weighted by the components of v, not yet rounded.
    template <int M>
    constexpr TVector<double, N> WideProduct(const TVector<T, M>& v) const
    {
        auto sum = Data[0].template As<double>() * v.X + Data[1].template As<double>() * v.Y;
        if constexpr (M > 2)
            sum += Data[2].template As<double>() * v.Z;
        if constexpr (M > 3)
            sum += Data[3].template As<double>() * v.W;
        return sum;
    }

    std::string JoinRows(std::string_view lineIndent, std::string (TColumn::*rowToString)() const) const
    {
        std::string result;
        for (int row = 0; row < N; ++row)
            result.append(row > 0 ? "\n" : "").append(lineIndent).append((Row(row).*rowToString)());
        return result;
    }

    [[noreturn]] void RaisePositionTransformResultInvalid(T divisor) const;
    [[noreturn]] void RaiseDirectionTransformedResultInvalid(T divisor) const;
};

using TMatrix2 = TMatrix<float, 2>;
using TMatrix3 = TMatrix<float, 3>;
using TMatrix4 = TMatrix<float, 4>;
using TMatrix3Double = TMatrix<double, 3>;
using TMatrix4Double = TMatrix<double, 4>;

constexpr TMatrix3 Matrix3(const TMatrix3Double& m)
{
    return m.As<float>();
}
constexpr TMatrix4 Matrix4(const TMatrix4Double& m)
{
    return m.As<float>();
}
constexpr TMatrix4Double Matrix4Double(const TMatrix4& m)
{
    return m.As<double>();
}

/// Determinant of the matrix with the rows (a1, a2) and (b1, b2).
constexpr double MatrixDet2x2(double a1, double a2, double b1, double b2)
{
    return a1 * b2 - a2 * b1;
}

/// Determinant of the matrix with the rows a, b and c.
constexpr double MatrixDet3x3(double a1, double a2, double a3, double b1, double b2, double b3, double c1, double c2,
                              double c3)
{
    return a1 * MatrixDet2x2(b2, b3, c2, c3) - b1 * MatrixDet2x2(a2, a3, c2, c3) + c1 * MatrixDet2x2(a2, a3, b2, b3);
}

/// TryInverse that tries again in double precision, and so copes with small scales.
std::optional<TMatrix4> TryInverseHarder(const TMatrix4& m);

template <class T, int N>
constexpr TMatrix<T, N> Lerp(std::type_identity_t<T> fraction, const TMatrix<T, N>& from, const TMatrix<T, N>& to)
{
    return TMatrix<T, N>::Generate([&](int i) { return Lerp(fraction, from.Data[i], to.Data[i]); });
}

/// The same bits: 0 differs from -0, and a NaN equals itself.
template <class T, int N>
bool PerfectlyEquals(const TMatrix<T, N>& a, const TMatrix<T, N>& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// Equal within the default tolerance.
template <class T, int N>
bool Equals(const TMatrix<T, N>& a, const TMatrix<T, N>& b)
{
    return TVector<T, N>::All([&](int i) { return Equals(a.Data[i], b.Data[i]); });
}

template <class T, int N>
bool SameValue(const TMatrix<T, N>& a, const TMatrix<T, N>& b)
{
    return Equals(a, b);
}

/// No element differs by more than epsilon; with 0, PerfectlyEquals.
template <class T, int N>
bool Equals(const TMatrix<T, N>& a, const TMatrix<T, N>& b, std::type_identity_t<T> epsilon)
{
    if (epsilon == 0)
        return PerfectlyEquals(a, b);
    return TVector<T, N>::All([&](int i) { return Equals(a.Data[i], b.Data[i], epsilon); });
}

} // namespace tarn
