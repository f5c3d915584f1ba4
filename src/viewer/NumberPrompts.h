#pragma once

#include "base/text/Numbers.h"
#include "window/Messages.h"

#include <limits>

namespace tarn {

/// What the prompts that ask in Turkish say of an answer that is no number.
inline const TNumberRefusal TurkishNumbers{
    .Float = "Bir sayı yazın; örneğin 0.5 ya da 1/25.",
    .Cardinal = "0 ile 4294967295 arasında bir tam sayı yazın.",
};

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

/// Refuses what is no size of points or lines: the smallest are drawn at the least size there is.
inline std::string RefusedSize(double number)
{
    return number >= 0 && number <= std::numeric_limits<float>::max() ? std::string()
                                                                      : "Sıfır ya da daha büyük bir sayı yazın.";
}

} // namespace tarn
