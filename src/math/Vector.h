#pragma once

#include "base/Scalar.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

namespace tarn {

/// The named components of a vector, with nothing between or after them.
template <class T, int N>
struct TVectorComponents;

template <class T>
struct TVectorComponents<T, 2> {
    T X{}, Y{};

    static constexpr T TVectorComponents::*Members[] = {&TVectorComponents::X, &TVectorComponents::Y};
};

template <class T>
struct TVectorComponents<T, 3> {
    T X{}, Y{}, Z{};

    static constexpr T TVectorComponents::*Members[] = {&TVectorComponents::X, &TVectorComponents::Y,
                                                        &TVectorComponents::Z};
};

template <class T>
struct TVectorComponents<T, 4> {
    T X{}, Y{}, Z{}, W{};

    static constexpr T TVectorComponents::*Members[] = {&TVectorComponents::X, &TVectorComponents::Y,
                                                        &TVectorComponents::Z, &TVectorComponents::W};
};

namespace detail {

[[noreturn]] void RaiseVectorIndexInvalid(int dimensions);
std::string ComponentsToString(const double* components, int count);
std::string ComponentsToRawString(const double* components, int count);

} // namespace detail

/// A point, direction, colour, plane or axis with an angle: 2 to 4 numbers, zero unless given.
///
/// Single-precision vectors compute sums of products in double precision and round once. Division by zero gives
/// infinities or NaN. Integer vectors wrap around.
template <class T, int N>
struct TVector : TVectorComponents<T, N> {
    using TScalar = T;
    static constexpr int Dimensions = N;

    constexpr TVector() = default;
    constexpr TVector(T x, T y) requires(N == 2) : TVectorComponents<T, N>{x, y} {}
    constexpr TVector(T x, T y, T z) requires(N == 3) : TVectorComponents<T, N>{x, y, z} {}
    constexpr TVector(T x, T y, T z, T w) requires(N == 4) : TVectorComponents<T, N>{x, y, z, w} {}

    static constexpr TVector Zero() { return {}; }

    /// The unit vector along an axis.
    static constexpr TVector One(int axis)
    {
        TVector result;
        result[axis] = 1;
        return result;
    }

    /// The vector whose component i is `component(i)`.
    static constexpr TVector Generate(auto component)
    {
        if constexpr (N == 2)
            return {T(component(0)), T(component(1))};
        else if constexpr (N == 3)
            return {T(component(0)), T(component(1)), T(component(2))};
        else
            return {T(component(0)), T(component(1)), T(component(2)), T(component(3))};
    }

    /// Raises EInternalError for an index outside 0..N-1.
    constexpr T& operator[](int index) { return this->*Member(index); }
    constexpr const T& operator[](int index) const { return this->*Member(index); }

    /// The components as an array, for interfaces that take a pointer.
    const T* Data() const { return &this->X; }
    T* Data() { return &this->X; }

    constexpr TVector<T, 2> XY() const requires(N > 2) { return {this->X, this->Y}; }
    constexpr TVector<T, 2> ZW() const requires(N == 4) { return {this->Z, this->W}; }
    constexpr TVector<T, 3> XYZ() const requires(N == 4) { return {this->X, this->Y, this->Z}; }

    /// A colour without its alpha.
    constexpr TVector<T, 3> RGB() const requires(N == 4) { return XYZ(); }

    /// The vector with every component converted to another scalar type, unscaled.
    template <class U>
    constexpr TVector<U, N> As() const
    {
        return TVector<U, N>::Generate([&](int i) { return (*this)[i]; });
    }

    constexpr T LengthSqr() const requires std::floating_point<T> { return T(WideDotProduct(*this, *this)); }
    T Length() const requires std::floating_point<T> { return T(std::sqrt(WideDotProduct(*this, *this))); }

    /// A copy of length 1; a vector of length exactly 0 stays as it is.
    [[nodiscard]] TVector Normalize() const requires std::floating_point<T>
    {
        const T length = Length();
        return length == 0 ? *this : *this / length;
    }

    void NormalizeMe() requires std::floating_point<T> { *this = Normalize(); }

    /// A copy of the given length; NaN for a zero vector.
    [[nodiscard]] TVector AdjustToLength(T newLength) const requires std::floating_point<T>
    {
        return *this * (newLength / Length());
    }

    [[nodiscard]] TVector Abs() const requires std::floating_point<T>
    {
        return Generate([&](int i) { return std::abs((*this)[i]); });
    }

    constexpr T Min() const requires(N == 3) { return std::min({this->X, this->Y, this->Z}); }
    constexpr T Max() const requires(N == 3) { return std::max({this->X, this->Y, this->Z}); }
    constexpr T Average() const requires(N == 3) { return T((double(this->X) + this->Y + this->Z) / 3); }

    /// The point that these homogeneous coordinates stand for.
    constexpr TVector<T, 3> ToPosition() const requires(N == 4 && std::floating_point<T>) { return XYZ() / this->W; }

    /// Zero within the default tolerance of the scalar type; integers must be exactly zero.
    bool IsZero() const
    {
        if constexpr (std::floating_point<T>)
            return All([&](int i) { return tarn::IsZero((*this)[i]); });
        else
            return IsPerfectlyZero();
    }

    bool IsZero(T epsilon) const requires std::floating_point<T>
    {
        return All([&](int i) { return std::abs((*this)[i]) <= epsilon; });
    }

    constexpr bool IsPerfectlyZero() const { return *this == Zero(); }

    /// For people: the components separated by spaces, with at most five decimals.
    std::string ToString() const { return detail::ComponentsToString(As<double>().Data(), N); }

    /// For files: the components separated by spaces, with all their digits.
    std::string ToRawString() const { return detail::ComponentsToRawString(As<double>().Data(), N); }

    /// Whether `holds(i)` for every component index; stops at the first that does not.
    static constexpr bool All(auto holds) { return holds(0) && holds(1) && (N < 3 || holds(2)) && (N < 4 || holds(3)); }

    /// Exact, as numbers compare: 0 equals -0 and NaN equals nothing.
    friend constexpr bool operator==(const TVector& a, const TVector& b)
    {
        return All([&](int i) { return a[i] == b[i]; });
    }

    friend constexpr TVector operator+(const TVector& a, const TVector& b)
    {
        return Generate([&](int i) { return TOperand(a[i]) + TOperand(b[i]); });
    }

    friend constexpr TVector operator-(const TVector& a, const TVector& b)
    {
        return Generate([&](int i) { return TOperand(a[i]) - TOperand(b[i]); });
    }

    friend constexpr TVector operator-(const TVector& v)
    {
        return Generate([&](int i) { return -TOperand(v[i]); });
    }

    /// Component by component.
    friend constexpr TVector operator*(const TVector& a, const TVector& b) requires std::floating_point<T>
    {
        return Generate([&](int i) { return a[i] * b[i]; });
    }

    friend constexpr TVector operator*(const TVector& v, T factor) requires std::floating_point<T>
    {
        return Generate([&](int i) { return v[i] * factor; });
    }

    friend constexpr TVector operator*(T factor, const TVector& v) requires std::floating_point<T>
    {
        return v * factor;
    }

    friend constexpr TVector operator/(const TVector& v, T divisor) requires std::floating_point<T>
    {
        return v * (1 / divisor);
    }

    constexpr TVector& operator+=(const TVector& other) { return *this = *this + other; }
    constexpr TVector& operator-=(const TVector& other) { return *this = *this - other; }
    constexpr TVector& operator*=(const TVector& other) requires std::floating_point<T>
    {
        return *this = *this * other;
    }
    constexpr TVector& operator*=(T factor) requires std::floating_point<T> { return *this = *this * factor; }
    constexpr TVector& operator/=(T divisor) requires std::floating_point<T> { return *this = *this / divisor; }

private:
    using TComponents = TVectorComponents<T, N>;

    // Signed integers may not overflow, unsigned ones wrap.
    using TOperand = std::conditional_t<std::integral<T>, uint32_t, T>;

    static constexpr T TComponents::*Member(int index)
    {
        if (index < 0 || index >= N) [[unlikely]]
            detail::RaiseVectorIndexInvalid(N);
        return TComponents::Members[index];
    }
};

using TVector2 = TVector<float, 2>;
using TVector3 = TVector<float, 3>;
using TVector4 = TVector<float, 4>;
using TVector2Double = TVector<double, 2>;
using TVector3Double = TVector<double, 3>;
using TVector4Double = TVector<double, 4>;
using TVector2Byte = TVector<uint8_t, 2>;
using TVector3Byte = TVector<uint8_t, 3>;
using TVector4Byte = TVector<uint8_t, 4>;
using TVector2Integer = TVector<int32_t, 2>;
using TVector3Integer = TVector<int32_t, 3>;
using TVector4Integer = TVector<int32_t, 4>;
using TVector2Cardinal = TVector<uint32_t, 2>;
using TVector3Cardinal = TVector<uint32_t, 3>;

constexpr TVector2 Vector2(float x, float y)
{
    return {x, y};
}
constexpr TVector2 Vector2(const TVector2Double& v)
{
    return v.As<float>();
}
constexpr TVector2 Vector2(const TVector2Integer& v)
{
    return v.As<float>();
}
constexpr TVector3 Vector3(float x, float y, float z)
{
    return {x, y, z};
}
constexpr TVector3 Vector3(const TVector2& v, float z)
{
    return {v.X, v.Y, z};
}
constexpr TVector3 Vector3(const TVector3Double& v)
{
    return v.As<float>();
}
constexpr TVector4 Vector4(float x, float y, float z, float w)
{
    return {x, y, z, w};
}
constexpr TVector4 Vector4(const TVector2& v, float z, float w)
{
    return {v.X, v.Y, z, w};
}
constexpr TVector4 Vector4(const TVector3& v, float w)
{
    return {v.X, v.Y, v.Z, w};
}
constexpr TVector4 Vector4(const TVector4Double& v)
{
    return v.As<float>();
}
constexpr TVector3Double Vector3Double(double x, double y, double z)
{
    return {x, y, z};
}
constexpr TVector3Double Vector3Double(const TVector3& v)
{
    return v.As<double>();
}
constexpr TVector4Double Vector4Double(const TVector3Double& v, double w)
{
    return {v.X, v.Y, v.Z, w};
}
constexpr TVector4Double Vector4Double(const TVector4& v)
{
    return v.As<double>();
}

/// The dot product before it is rounded to the vectors' precision.
template <std::floating_point T, int N>
constexpr double WideDotProduct(const TVector<T, N>& a, const TVector<T, N>& b)
{
    double sum = double(a.X) * b.X + double(a.Y) * b.Y;
    if constexpr (N > 2)
        sum += double(a.Z) * b.Z;
    if constexpr (N > 3)
        sum += double(a.W) * b.W;
    return sum;
}

template <std::floating_point T, int N>
constexpr T DotProduct(const TVector<T, N>& a, const TVector<T, N>& b)
{
    return T(WideDotProduct(a, b));
}

template <std::floating_point T>
constexpr TVector<T, 3> CrossProduct(const TVector<T, 3>& a, const TVector<T, 3>& b)
{
    return {T(double(a.Y) * b.Z - double(a.Z) * b.Y), T(double(a.Z) * b.X - double(a.X) * b.Z),
            T(double(a.X) * b.Y - double(a.Y) * b.X)};
}

/// `from` at fraction 0 and `to` at 1; the fraction is not clamped.
template <std::floating_point T, int N>
constexpr TVector<T, N> Lerp(std::type_identity_t<T> fraction, const TVector<T, N>& from, const TVector<T, N>& to)
{
    return TVector<T, N>::Generate([&](int i) { return from[i] + fraction * (double(to[i]) - from[i]); });
}

/// Equal within the default tolerance, which grows with the values; integers must be exactly equal.
template <class T, int N>
bool Equals(const TVector<T, N>& a, const TVector<T, N>& b)
{
    if constexpr (std::floating_point<T>)
        return TVector<T, N>::All([&](int i) { return SameValue(a[i], b[i]); });
    else
        return a == b;
}

/// Equals under the name it has for numbers, for generic code such as SameValues.
template <class T, int N>
bool SameValue(const TVector<T, N>& a, const TVector<T, N>& b)
{
    return Equals(a, b);
}

/// No component differs by more than epsilon.
template <std::floating_point T, int N>
bool Equals(const TVector<T, N>& a, const TVector<T, N>& b, std::type_identity_t<T> epsilon)
{
    return epsilon == 0 ? a == b : (a - b).IsZero(epsilon);
}

template <class T, int N>
constexpr bool PerfectlyEquals(const TVector<T, N>& a, const TVector<T, N>& b)
{
    return a == b;
}

template <std::floating_point T, int N>
constexpr T PointsDistanceSqr(const TVector<T, N>& a, const TVector<T, N>& b)
{
    return T((a.template As<double>() - b.template As<double>()).LengthSqr());
}

template <std::floating_point T, int N>
T PointsDistance(const TVector<T, N>& a, const TVector<T, N>& b)
{
    return T((a.template As<double>() - b.template As<double>()).Length());
}

/// Index of the largest component. Here and below, ties go to the lower index.
template <class T, int N>
constexpr int MaxVectorCoord(const TVector<T, N>& v)
{
    int result = 0;
    for (int i = 1; i < N; ++i)
        if (v[i] > v[result])
            result = i;
    return result;
}

template <std::floating_point T, int N>
constexpr int MinVectorCoord(const TVector<T, N>& v)
{
    return MaxVectorCoord(-v);
}
template <std::floating_point T, int N>
int MaxAbsVectorCoord(const TVector<T, N>& v)
{
    return MaxVectorCoord(v.Abs());
}
template <std::floating_point T, int N>
int MinAbsVectorCoord(const TVector<T, N>& v)
{
    return MinVectorCoord(v.Abs());
}

} // namespace tarn
