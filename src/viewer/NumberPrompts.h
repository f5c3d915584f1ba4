#pragma once

#include "base/Scalar.h"
#include "base/text/Format.h"
#include "base/text/Numbers.h"
#include "window/Messages.h"

#include <bit>
#include <cmath>
#include <limits>
#include <string_view>

namespace tarn {

/// What the prompts that ask in Turkish say of an answer that is no number.
extern const TNumberRefusal TurkishNumbers;

/// TurkishNumbers, and a number that `number` refuses, saying why.
inline TNumberRefusal TurkishNumbersExcept(std::function<std::string(double number)> number)
{
    TNumberRefusal refusal = TurkishNumbers;
    refusal.Number = std::move(number);
    return refusal;
}

/// A single-precision value offered in a prompt as it was set: the fewest digits that read back as the same value,
/// not the digits of its double.
inline std::string OfferedFloat(float value)
{
    char text[MaxFloatTextSize];
    return {text, WriteShortestFloatDot(text, value)};
}

/// Of a number that reads, but not as a single-precision value.
inline std::string RefusedAsTooLargeForAFloat()
{
    return OfferedFloat(std::numeric_limits<float>::max()) + " ya da daha küçük bir sayı yazın.";
}

/// Refuses only a number that a float cannot keep, either way: for a setting that takes any other.
inline std::string RefusedBeyondAFloat(double number)
{
    const float most = std::numeric_limits<float>::max();
    return std::abs(number) <= most ? std::string()
                                    : OfferedFloat(-most) + " ile " + OfferedFloat(most) + " arasında bir sayı yazın.";
}

/// Refuses any amount below 0, such as a size, and one too large to be kept.
inline std::string RefusedSize(double number)
{
    if (number > std::numeric_limits<float>::max())
        return RefusedAsTooLargeForAFloat();
    return number >= 0 ? std::string() : "Sıfır ya da daha büyük bir sayı yazın.";
}

/// Refuses what is no size of a thing that must be seen, such as a sphere's radius or a line's width: 0 and below.
inline std::string RefusedUnlessAboveZero(double number)
{
    if (number > std::numeric_limits<float>::max())
        return RefusedAsTooLargeForAFloat();
    return number > 0 ? std::string() : "0'dan büyük bir sayı yazın.";
}

/// A whole number of things of which there must be at least one, such as samples or frames; `things` names them.
inline TNumberRefusal TurkishCountOf(std::string_view things)
{
    TNumberRefusal refusal = TurkishNumbersExcept([reason = FormatDot("1 ya da daha fazla {} yazın.", things)](
                                                      double count) { return count >= 1 ? std::string() : reason; });
    refusal.Cardinal = "1 ile 4294967295 arasında bir tam sayı yazın.";
    return refusal;
}

/// The side of a square image that the driver makes, up to `largest` (0 when it does not say) and a power of two when
/// `powerOfTwo`. An answer that is no number is told the sizes taken, as one out of them is.
inline TNumberRefusal TurkishSizesUpTo(uint32_t largest, bool powerOfTwo = false)
{
    if (powerOfTwo && largest != 0)
        largest = std::bit_floor(largest);
    const std::string kind = powerOfTwo ? "2'nin kuvveti olan bir boyut" : "bir boyut";
    std::string reason = largest == 0 ? FormatDot("1 ya da daha büyük {} yazın.", kind)
                                      : FormatDot("1 ile {} arasında {} yazın.", largest, kind);
    TNumberRefusal refusal = TurkishNumbers;
    refusal.Cardinal = reason;
    refusal.Number = [largest, powerOfTwo, reason](double size) {
        const bool taken =
            size >= 1 && (largest == 0 || size <= largest) && (!powerOfTwo || IsPowerOf2(static_cast<uint32_t>(size)));
        return taken ? std::string() : reason;
    };
    return refusal;
}

} // namespace tarn
