#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <type_traits>
#include <utility>

namespace tarn {

constexpr double Pi = std::numbers::pi;

/// Below this a value counts as zero.
template <std::floating_point T>
constexpr T DefaultEpsilon = std::is_same_v<T, float> ? T(1e-4) : T(1e-12);

template <std::floating_point T>
constexpr bool IsZero(T value, std::type_identity_t<T> epsilon = DefaultEpsilon<T>)
{
    return value <= epsilon && value >= -epsilon;
}

template <std::floating_point T>
constexpr bool SameValue(T a, std::type_identity_t<T> b, std::type_identity_t<T> epsilon)
{
    return a == b || IsZero(a - b, epsilon);
}

/// Equality with a tolerance that is absolute up to 1 and relative above.
template <std::floating_point T>
bool SameValue(T a, std::type_identity_t<T> b)
{
    return SameValue(a, b, std::max(std::min(std::abs(a), std::abs(b)), T(1)) * DefaultEpsilon<T>);
}

/// `low` at fraction 0 and `high` at 1.
template <std::floating_point T>
constexpr T Lerp(std::type_identity_t<T> fraction, T low, T high)
{
    return low + (high - low) * fraction;
}

/// Interpolates two angles, in radians, the shorter way round. The result lies in 0..2π.
float AngleLerp(float fraction, float angle1, float angle2);

constexpr double DegToRad(double degrees)
{
    return degrees * (Pi / 180);
}

constexpr double RadToDeg(double radians)
{
    return radians * (180 / Pi);
}

constexpr auto Sqr(auto value)
{
    return value * value;
}

inline double TarnCoTan(double angle)
{
    return std::cos(angle) / std::sin(angle);
}

/// Truncates towards zero. Unlike a cast it is defined for every value: it saturates, and NaN gives 0.
template <std::integral T = int>
constexpr T Trunc(double value)
{
    using TLimits = std::numeric_limits<T>;
    if (value >= static_cast<double>(TLimits::max()))
        return TLimits::max();
    if (value <= static_cast<double>(TLimits::min()))
        return TLimits::min();
    return value == value ? static_cast<T>(value) : 0;
}

/// Rounds to the nearest integer, ties to even; saturates like Trunc.
template <std::integral T = int>
T Round(double value)
{
    return Trunc<T>(std::rint(value));
}

constexpr double MapRangeTo01(double value, double begin, double end)
{
    return (value - begin) / (end - begin);
}

constexpr double MapRange(double value, double sourceBegin, double sourceEnd, double destBegin, double destEnd)
{
    return Lerp(MapRangeTo01(value, sourceBegin, sourceEnd), destBegin, destEnd);
}

constexpr double MapRangeClamped(double value, double sourceBegin, double sourceEnd, double destBegin, double destEnd)
{
    return std::clamp(MapRange(value, sourceBegin, sourceEnd, destBegin, destEnd), std::min(destBegin, destEnd),
                      std::max(destBegin, destEnd));
}

template <class T>
struct TDivision {
    int64_t Quotient;
    T Remainder;
};

/// Division that rounds down, so that the remainder is never negative. The divisor is positive.
constexpr TDivision<int64_t> DivUnsignedMod(int64_t dividend, int64_t divisor)
{
    const int64_t remainder = dividend % divisor;
    return {dividend / divisor - (remainder < 0), remainder < 0 ? remainder + divisor : remainder};
}

/// Truncating division whose remainder stays in 0..divisor in spite of rounding errors.
TDivision<double> FloatDivMod(double dividend, double divisor);

/// The value brought into 0..modulus, both ends included: -modulus gives modulus.
double FloatModulo(double value, double modulus);

/// value + change, wrapped into 0..maxValue.
constexpr int ChangeIntCycle(int value, int change, int maxValue)
{
    return static_cast<int>(DivUnsignedMod(int64_t{value} + change, int64_t{maxValue} + 1).Remainder);
}

template <std::integral T>
constexpr T DivRoundUp(T dividend, std::type_identity_t<T> divisor)
{
    return dividend / divisor + (dividend % divisor > 0);
}

/// Index of the highest set bit; -1 for 0.
constexpr int Biggest2Exponent(uint32_t value)
{
    return static_cast<int>(std::bit_width(value)) - 1;
}

constexpr bool IsPowerOf2(uint32_t value)
{
    return std::has_single_bit(value);
}

/// Wraps on overflow.
template <std::unsigned_integral T>
constexpr T NatNatPower(T base, T exponent)
{
    T power = 1;
    for (; exponent > 0; exponent /= 2, base *= base)
        if (exponent % 2 == 1)
            power *= base;
    return power;
}

/// The product, unless it overflows. For sizes that come from a file.
constexpr std::optional<uint64_t> CheckedProduct(std::initializer_list<uint64_t> factors)
{
    uint64_t product = 1;
    for (const uint64_t factor : factors)
        if (__builtin_mul_overflow(product, factor, &product))
            return std::nullopt;
    return product;
}

/// The two other axes, in increasing order.
constexpr std::pair<int, int> RestOf3DCoords(int axis)
{
    return {axis == 0 ? 1 : 0, axis == 2 ? 1 : 2};
}

/// The two other axes, in cyclic order.
constexpr std::pair<int, int> RestOf3DCoordsCycle(int axis)
{
    return {(axis + 1) % 3, (axis + 2) % 3};
}

} // namespace tarn
