/*
 * Interpolates angles and divides floating-point numbers, with results kept in range despite
 * rounding.
 */
#include "base/Scalar.h"

namespace tarn {

float AngleLerp(float fraction, float angle1, float angle2)
{
    constexpr double FullTurn = 2 * Pi;
    double from = FloatModulo(angle1, FullTurn);
    double to = FloatModulo(angle2, FullTurn);
    // From 0.1 to 6.2 is more than half a turn, so 0.1 becomes about 6.383; halfway is then 6.292,
    // which wraps to about 0.008.
    if (std::abs(to - from) <= Pi)
        return static_cast<float>(Lerp(fraction, from, to));

    (from < to ? from : to) += FullTurn;
    return static_cast<float>(FloatModulo(Lerp(fraction, from, to), FullTurn));
}

TDivision<double> FloatDivMod(double dividend, double divisor)
{
    double quotient = std::trunc(dividend / divisor);
    double remainder = dividend - divisor * quotient;
    // Rounding in the division can leave a whole divisor over; it is moved into the quotient.
    if (remainder >= divisor) {
        ++quotient;
        remainder = std::min(remainder - divisor, divisor);
    }
    return {Trunc<int64_t>(quotient), std::max(remainder, 0.0)};
}

double FloatModulo(double value, double modulus)
{
    const double remainder = FloatDivMod(std::abs(value), modulus).Remainder;
    // For -1 and modulus 4 the remainder is 1, and the result 3.
    return value >= 0 ? remainder : modulus - remainder;
}

} // namespace tarn
