#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers to and from text. The decimal separator is "." in every locale.

namespace tarn {

constexpr int DefaultFloatPrecision = 15;
/// Room for any result of WriteFloatDot.
constexpr size_t MaxFloatTextSize = 32;

/// The general form of a float: at most `precision` (1 to 17) significant digits, without trailing zeros. It is fixed
/// from 0.00001 up to `precision` integer digits and scientific outside ("1E20", "1E-6"); "NAN", "INF" and "-INF"
/// stand for themselves.
std::string FloatToStrDot(double value, int precision = DefaultFloatPrecision);

/// FloatToStrDot into `out`, which has room for MaxFloatTextSize characters. Returns the end of the text.
char* WriteFloatDot(char* out, double value, int precision = DefaultFloatPrecision);

/// The general form of FloatToStrDot with the fewest significant digits that read back as the same single-precision
/// `value`, read as a double and narrowed, into `out`, which has room for MaxFloatTextSize characters: 0.8f is "0.8",
/// not the "0.800000011920929" of its double. Returns the end of the text.
char* WriteShortestFloatDot(char* out, float value);

/// The decimal text of `value` into `out`, which has room for MaxFloatTextSize characters. Returns the end of the
/// text.
char* WriteDecimal(char* out, int64_t value);

/// Fixed form with exactly `decimals` decimals.
std::string FloatToStrFixed(double value, int decimals);

/// Fixed form with at most `decimals` decimals: trailing zeros are dropped.
std::string FloatToStrDisplay(double value, int decimals);

/// Reads the number at the very start of `text` (sign, digits, fraction, exponent) and removes it from the view.
/// "inf", "nan" and values beyond the range of double are no numbers, and leave the view as it was.
std::optional<double> ConsumeFloatDot(std::string_view& text);

/// The number that is all of `text` but for leading spaces.
std::optional<double> TryStrToFloatDot(std::string_view text);
/// As TryStrToFloatDot, but a number too large for a double is infinite, with its sign.
std::optional<double> TryStrToFloatDotOrInfinity(std::string_view text);
/// Raises EConvertError when `text` is no number.
double StrToFloatDot(std::string_view text);

/// As TryStrToFloatDotOrInfinity, and "inf", "infinity" and "nan", in any letter case and with an optional sign, are
/// infinite or not a number: files of models hold these words where a program wrote out such a number.
std::optional<double> TryStrToFloatDotOrNonFinite(std::string_view text);
/// As TryStrToFloatDotOrNonFinite; raises EConvertError, as StrToFloatDot does, for any other text.
double StrToFloatDotOrNonFinite(std::string_view text);

/// Reads the decimal integer, with an optional sign, at the very start of `text` and removes it from the view.
std::optional<int64_t> ConsumeInteger(std::string_view& text);

/// The decimal integer that is all of `text` but for leading spaces, if the result type can hold it.
std::optional<int64_t> TryStrToInt64(std::string_view text);
std::optional<int32_t> TryStrToInt(std::string_view text);

/// These raise EConvertError when `text` is no such integer.
int64_t StrToInt64(std::string_view text);
int32_t StrToInt(std::string_view text);
uint64_t StrToQWord(std::string_view text);

constexpr std::optional<int> HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

/// Hexadecimal digits with an optional sign and no prefix; the low 64 bits count. Raises EConvertError.
int64_t StrHexToInt(std::string_view text);

/// Zeros are put before the whole text, sign included: -5 in four places is "00-5".
std::string IntToStrZPad(int64_t value, size_t minLength);

/// `base` is 2 to 36; digits above 9 are capital letters.
std::string IntToStrBase(uint64_t value, int base, size_t minLength = 1);
std::string IntToStr16(uint64_t value, size_t minLength = 1);

std::string PointerToStr(const void* pointer);

/// A count of bytes for people: "1023 bytes", "1.50 KB".
std::string SizeToStr(int64_t bytes);

} // namespace tarn
