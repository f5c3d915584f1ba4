#include "base/text/Numbers.h"

#include "base/Errors.h"
#include "base/text/Strings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace tarn {
namespace {

constexpr int SmallestFixedExponent = -5;

constexpr auto PowersOfTen = [] {
    std::array<uint64_t, 20> powers{1};
    for (size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

/// A positive number rounded to some precision: Digits has exactly that many digits, the first worth 10^Exponent.
struct TDecimal {
    uint64_t Digits;
    int Exponent;
};

/// Rounds exactly with one wide multiplication. That serves the magnitudes that models are made of, and is several
/// times faster than the library's general method.
std::optional<TDecimal> RoundOrdinary(double magnitude, int precision)
{
    using TWide = __uint128_t;

    const auto bits = std::bit_cast<uint64_t>(magnitude);
    const int binaryExponent = static_cast<int>(bits >> 52) - 1023;
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int shift = 52 - binaryExponent;

    // 1233 / 4096 is log10(2); the guess is the decimal exponent or one less.
    for (int exponent = (binaryExponent * 1233) >> 12;; ++exponent) {
        const int scale = precision - 1 - exponent;
        if (scale < 0 || scale >= std::ssize(PowersOfTen) || shift <= 0)
            return std::nullopt;

        const TWide scaled = TWide{mantissa} * PowersOfTen[scale];
        auto digits = static_cast<uint64_t>(scaled >> shift);
        if (digits >= PowersOfTen[precision])
            continue;

        const TWide half = TWide{1} << (shift - 1);
        const TWide rest = scaled & (2 * half - 1);
        digits += rest > half || (rest == half && digits % 2 == 1);
        return digits == PowersOfTen[precision] ? TDecimal{digits / 10, exponent + 1} : TDecimal{digits, exponent};
    }
}

TDecimal RoundAny(double magnitude, int precision)
{
    char text[MaxFloatTextSize];
    const char* end = std::to_chars(text, std::end(text), magnitude, std::chars_format::scientific, precision - 1).ptr;

    uint64_t digits = 0;
    const char* at = text;
    for (; *at != 'e'; ++at)
        if (*at != '.')
            digits = digits * 10 + (*at - '0');
    return {digits, StrToInt(std::string_view(at + 1, end))};
}

char* Append(char* out, std::string_view text)
{
    return std::copy(text.begin(), text.end(), out);
}

/// The eight decimal digits of `value`, below 10^8, with leading zeros, each as a number in one byte, the first in the
/// lowest. Both halves of four digits are split at once, then the two pairs of each, then the two digits of each pair.
[[gnu::always_inline]] inline uint64_t EightDigitValues(uint32_t value)
{
    const uint64_t halves = value / 10000 | uint64_t{value % 10000} << 32;
    // x * 10486 >> 20 is x / 100 below 10^4, and x * 103 >> 10 is x / 10 below 100.
    const uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F0000007F;
    const uint64_t pairs = (halves - 100 * hundreds) << 16 | hundreds;
    const uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000F;
    return (pairs - 10 * tens) << 8 | tens;
}

constexpr uint64_t EightZeros = 0x3030303030303030;
constexpr uint32_t Above8 = 100'000'000;

/// The digits of a float and how many they are.
struct TFloatDigits {
    TDecimal Decimal;
    int Precision;
};

/// The fewest digits that read back as the float, the nearest to it of those (ties to even digits): the same as the
/// library's shortest form, for the magnitudes that models are made of, in a few wide multiplications. The float's
/// rounding interval is measured in units of its ninth digit; the number in it with the most trailing zeros is the
/// answer.
std::optional<TFloatDigits> ShortestOrdinary(float magnitude)
{
    using TWide = __uint128_t;
    constexpr int MostDigits = 9;

    const auto bits = std::bit_cast<uint64_t>(double{magnitude});
    const int binaryExponent = static_cast<int>(bits >> 52) - 1023;
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int shift = 52 - binaryExponent;
    // Half the step to each neighbour in units of the double's mantissa, of which a normal float uses 24 bits. Below a
    // power of two the step is half as long. A number just halfway reads back as the float with an even mantissa.
    constexpr uint64_t HalfStep = uint64_t{1} << 28;
    const uint64_t halfStepBelow = mantissa == uint64_t{1} << 52 ? HalfStep / 2 : HalfStep;
    const bool halfwayReadsBack = (mantissa & 2 * HalfStep) == 0;

    for (int exponent = (binaryExponent * 1233) >> 12;; ++exponent) {
        const int scale = MostDigits - 1 - exponent;
        if (scale < 0 || scale >= std::ssize(PowersOfTen) || shift <= 0)
            return std::nullopt;

        const uint64_t power = PowersOfTen[scale];
        const TWide exact = TWide{mantissa} * power;
        const auto whole = static_cast<uint64_t>(exact >> shift);
        if (whole >= PowersOfTen[MostDigits])
            continue;

        const TWide fraction = (TWide{1} << shift) - 1;
        const TWide low = TWide{mantissa - halfStepBelow} * power;
        const TWide high = TWide{mantissa + HalfStep} * power;
        // Below 2 * 10^9. The numbers within are those above `below` up to `last`.
        auto below = static_cast<uint32_t>((low >> shift) + ((low & fraction) != 0 || !halfwayReadsBack)) - 1;
        auto last = static_cast<uint32_t>((high >> shift) - ((high & fraction) == 0 && !halfwayReadsBack));

        // A digit may go while a number with one zero more still lies within; the digits that went round the rest.
        auto digits = static_cast<uint32_t>(whole);
        uint32_t lastDropped = 0;
        bool restBelowLastDropped = (exact & fraction) != 0;
        int dropped = 0;
        for (; last / 10 > below / 10; ++dropped) {
            restBelowLastDropped |= lastDropped != 0;
            lastDropped = digits % 10;
            digits /= 10;
            last /= 10;
            below /= 10;
        }
        if (dropped == 0) {
            const TWide rest = exact & fraction;
            const TWide half = TWide{1} << (shift - 1);
            digits += rest > half || (rest == half && digits % 2 == 1);
        } else {
            digits += lastDropped > 5 || (lastDropped == 5 && (restBelowLastDropped || digits % 2 == 1));
        }
        // The nearest may lie just outside; then the one beside it is within.
        digits = std::clamp(digits, below + 1, last);

        const int precision = MostDigits - dropped;
        if (digits == PowersOfTen[precision])
            return TFloatDigits{{1, exponent + 1}, 1};
        return TFloatDigits{{digits, exponent}, precision};
    }
}

/// The library's shortest form, for any float.
TFloatDigits ShortestAny(float magnitude)
{
    // Our readers take a number as a double and then narrow it: of all floats, only this one's shortest text is then
    // rounded twice to its neighbour, and one digit more reads back.
    constexpr uint32_t TwiceRoundedBits = 0x15AE43FD;
    char text[MaxFloatTextSize];
    const char* end = std::bit_cast<uint32_t>(magnitude) == TwiceRoundedBits
                          ? std::to_chars(text, std::end(text), magnitude, std::chars_format::scientific, 7).ptr
                          : std::to_chars(text, std::end(text), magnitude, std::chars_format::scientific).ptr;

    // "d.ddde-XX"
    TFloatDigits result{{static_cast<uint64_t>(text[0] - '0'), 0}, 1};
    const char* at = text + 1;
    if (*at == '.')
        for (++at; *at != 'e'; ++at, ++result.Precision)
            result.Decimal.Digits = result.Decimal.Digits * 10 + (*at - '0');
    result.Decimal.Exponent = StrToInt(std::string_view(at + 1, end));
    return result;
}

/// The digits of `value`; `out` must have room for seven bytes after them.
char* WriteDigits(char* out, uint64_t value)
{
    if (value >= Above8) {
        out = WriteDigits(out, value / Above8);
        const uint64_t group = EightDigitValues(value % Above8) + EightZeros;
        std::memcpy(out, &group, 8);
        return out + 8;
    }
    // The lowest byte holds the first digit; only 0 has eight zeros.
    const uint64_t digits = EightDigitValues(static_cast<uint32_t>(value));
    const int leadingZeros = digits ? std::countr_zero(digits) / 8 : 7;
    const uint64_t shown = (digits + EightZeros) >> (8 * leadingZeros);
    std::memcpy(out, &shown, 8);
    return out + 8 - leadingZeros;
}

/// Copies `size` bytes in blocks of eight: both sides must have room for seven more.
char* CopyInBlocks(char* out, const char* from, size_t size)
{
    for (size_t i = 0; i < size; i += 8)
        std::memcpy(out + i, from + i, 8);
    return out + size;
}

/// Writes the digits with a point after the first `whole` of them, if any follow. Both sides must have room for seven
/// bytes more.
char* AppendWithPoint(char* out, std::string_view digits, size_t whole)
{
    if (digits.size() <= whole)
        return CopyInBlocks(out, digits.data(), whole);
    out = CopyInBlocks(out, digits.data(), whole);
    *out++ = '.';
    return CopyInBlocks(out, digits.data() + whole, digits.size() - whole);
}

/// Whether a number that double cannot hold is too small for it, rather than too large.
bool IsUnderflow(std::string_view number)
{
    const size_t mantissaEnd = std::min(number.find_first_of("eE"), number.size());
    const auto point = static_cast<double>(std::min(number.find('.'), mantissaEnd));
    const auto firstDigit = static_cast<double>(number.find_first_of("123456789"));

    const std::string_view exponent = number.substr(std::min(mantissaEnd + 1, number.size()));
    const int32_t farAway = exponent.starts_with('-') ? INT32_MIN : INT32_MAX;
    return point - firstDigit + (exponent.empty() ? 0 : TryStrToInt(exponent).value_or(farAway)) < 0;
}

/// Where from_chars is to start: it takes "-" but not "+". Nothing unless a digit or a point follows the sign.
const char* NumberStart(std::string_view text)
{
    const size_t signSize = text.starts_with('+') || text.starts_with('-');
    if (signSize == text.size() || !(IsDigit(text[signSize]) || text[signSize] == '.'))
        return nullptr;
    return text.data() + (text[0] == '+');
}

std::string_view WithoutLeadingSpaces(std::string_view text)
{
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

template <class T>
T RequireInteger(std::optional<T> value, std::string_view text)
{
    if (!value)
        throw EConvertError("\"{}\" is an invalid integer", text);
    return *value;
}

/// The text of what is neither a finite number nor zero, or the sign of a number: the end of the text, and whether
/// the number's digits are still to come.
[[gnu::always_inline]] inline std::pair<char*, bool> WriteSpecialOrSign(char* out, double value)
{
    if (std::isnan(value))
        return {Append(out, "NAN"), false};
    if (value == 0)
        return {Append(out, "0"), false};
    if (value < 0)
        *out++ = '-';
    if (std::isinf(value))
        return {Append(out, "INF"), false};
    return {out, true};
}

/// The general form of `decimal`, which has `precision` digits (1 to 17), trailing zeros included; it is fixed up to
/// `fixedDigits` integer digits (at most 17).
[[gnu::always_inline]] inline char* WriteGeneralForm(char* out, TDecimal decimal, int precision, int fixedDigits)
{
    // Seventeen places from index 7, the digits at their end, and zeros after them so that the copies may go in
    // blocks. The view leaves the trailing zeros out; a whole number that needs them finds them in the text, up to
    // fifteen integer digits after a single one.
    constexpr uint64_t Above16 = uint64_t{Above8} * Above8;
    const uint64_t below16 = precision < 17 ? decimal.Digits : decimal.Digits % Above16;
    const uint64_t high = EightDigitValues(static_cast<uint32_t>(below16 / Above8));
    const uint64_t low = EightDigitValues(static_cast<uint32_t>(below16 % Above8));
    const uint64_t places[] = {high + EightZeros, low + EightZeros, EightZeros, EightZeros};
    char text[40];
    text[7] = static_cast<char>('0' + decimal.Digits / Above16);
    std::memcpy(text + 8, places, sizeof places);
    // The most significant byte holds the last digit.
    const int trailingZeros = low ? std::countl_zero(low) / 8 : high ? 8 + std::countl_zero(high) / 8 : 16;
    const std::string_view digits(text + 24 - precision, precision - trailingZeros);

    if (decimal.Exponent < SmallestFixedExponent || decimal.Exponent >= fixedDigits) {
        out = AppendWithPoint(out, digits, 1);
        *out++ = 'E';
        return std::to_chars(out, out + 5, decimal.Exponent).ptr;
    }
    if (decimal.Exponent >= 0)
        return AppendWithPoint(out, digits, decimal.Exponent + 1);
    // "0." and at most four zeros.
    std::memcpy(out, "0.000000", 8);
    return CopyInBlocks(out + 1 - decimal.Exponent, digits.data(), digits.size());
}

} // namespace

char* WriteFloatDot(char* out, double value, int precision)
{
    const auto [end, isNumber] = WriteSpecialOrSign(out, value);
    if (!isNumber)
        return end;

    precision = std::clamp(precision, 1, std::numeric_limits<double>::max_digits10);
    const std::optional<TDecimal> ordinary = RoundOrdinary(std::abs(value), precision);
    return WriteGeneralForm(end, ordinary ? *ordinary : RoundAny(std::abs(value), precision), precision, precision);
}

char* WriteShortestFloatDot(char* out, float value)
{
    const auto [end, isNumber] = WriteSpecialOrSign(out, value);
    if (!isNumber)
        return end;

    const float magnitude = std::abs(value);
    const std::optional<TFloatDigits> ordinary = ShortestOrdinary(magnitude);
    const auto [decimal, precision] = ordinary ? *ordinary : ShortestAny(magnitude);
    return WriteGeneralForm(end, decimal, precision, DefaultFloatPrecision);
}

char* WriteDecimal(char* out, int64_t value)
{
    if (value < 0)
        *out++ = '-';
    return WriteDigits(out, value < 0 ? 0 - static_cast<uint64_t>(value) : value);
}

std::string FloatToStrDot(double value, int precision)
{
    char text[MaxFloatTextSize];
    return {text, WriteFloatDot(text, value, precision)};
}

std::string FloatToStrFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return FloatToStrDot(value);

    decimals = std::max(decimals, 0);
    std::string text(std::numeric_limits<double>::max_exponent10 + 3 + decimals, '\0');
    char* start = text.data();
    text.resize(std::to_chars(start, start + text.size(), value, std::chars_format::fixed, decimals).ptr - start);

    const bool roundedToZero = text.find_first_not_of("-0.") == std::string::npos;
    return roundedToZero && text.starts_with('-') ? text.substr(1) : text;
}

std::string FloatToStrDisplay(double value, int decimals)
{
    std::string text = FloatToStrFixed(value, decimals);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.ends_with('.'))
            text.pop_back();
    }
    return text;
}

std::optional<double> ConsumeFloatDot(std::string_view& text)
{
    const char* start = NumberStart(text);
    if (!start)
        return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(start, text.data() + text.size(), value);
    if (error != std::errc() && !(error == std::errc::result_out_of_range && IsUnderflow({start, end})))
        return std::nullopt;

    text.remove_prefix(end - text.data());
    return value;
}

std::optional<double> TryStrToFloatDot(std::string_view text)
{
    text = WithoutLeadingSpaces(text);
    const std::optional<double> value = ConsumeFloatDot(text);
    return text.empty() ? value : std::nullopt;
}

std::optional<double> TryStrToFloatDotOrInfinity(std::string_view text)
{
    if (const std::optional<double> value = TryStrToFloatDot(text))
        return value;
    text = WithoutLeadingSpaces(text);
    const char* start = NumberStart(text);
    if (!start)
        return std::nullopt;

    double ignored = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(start, end, ignored);
    if (error != std::errc::result_out_of_range || stop != end)
        return std::nullopt;
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    return text.starts_with('-') ? -Infinity : Infinity;
}

double StrToFloatDot(std::string_view text)
{
    if (const std::optional<double> value = TryStrToFloatDot(text))
        return *value;
    throw EConvertError("\"{}\" is an invalid float", text);
}

std::optional<double> TryStrToFloatDotOrNonFinite(std::string_view text)
{
    if (const std::optional<double> value = TryStrToFloatDotOrInfinity(text))
        return value;
    text = WithoutLeadingSpaces(text);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (SameText(text, "nan"))
        return negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
    if (SameText(text, "inf") || SameText(text, "infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return std::nullopt;
}

double StrToFloatDotOrNonFinite(std::string_view text)
{
    if (const std::optional<double> value = TryStrToFloatDotOrNonFinite(text))
        return *value;
    throw EConvertError("\"{}\" is an invalid float", text);
}

std::optional<int64_t> ConsumeInteger(std::string_view& text)
{
    const char* start = NumberStart(text);
    if (!start)
        return std::nullopt;

    int64_t value = 0;
    const auto [end, error] = std::from_chars(start, text.data() + text.size(), value);
    if (error != std::errc())
        return std::nullopt;

    text.remove_prefix(end - text.data());
    return value;
}

std::optional<int64_t> TryStrToInt64(std::string_view text)
{
    text = WithoutLeadingSpaces(text);
    const std::optional<int64_t> value = ConsumeInteger(text);
    return text.empty() ? value : std::nullopt;
}

std::optional<int32_t> TryStrToInt(std::string_view text)
{
    const std::optional<int64_t> value = TryStrToInt64(text);
    if (!value || !std::in_range<int32_t>(*value))
        return std::nullopt;
    return static_cast<int32_t>(*value);
}

int64_t StrToInt64(std::string_view text)
{
    return RequireInteger(TryStrToInt64(text), text);
}

int32_t StrToInt(std::string_view text)
{
    return RequireInteger(TryStrToInt(text), text);
}

uint64_t StrToQWord(std::string_view text)
{
    const std::string_view digits = PrefixRemove("+", WithoutLeadingSpaces(text));
    const char* digitsEnd = digits.data() + digits.size();

    uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digitsEnd, value);
    return RequireInteger(error == std::errc() && end == digitsEnd ? std::optional(value) : std::nullopt, text);
}

int64_t StrHexToInt(std::string_view text)
{
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty())
        throw EConvertError("StrHexToInt found unexpected end of string: no digits");

    uint64_t value = 0;
    for (const char c : text) {
        const std::optional<int> digit = HexDigitValue(c);
        if (!digit)
            throw EConvertError("Character \"{}\" is not a hexadecimal digit", c);
        value = value * 16 + *digit;
    }
    return static_cast<int64_t>(negative ? -value : value);
}

std::string IntToStrZPad(int64_t value, size_t minLength)
{
    return SPad(std::to_string(value), minLength, '0');
}

std::string IntToStrBase(uint64_t value, int base, size_t minLength)
{
    char text[std::numeric_limits<uint64_t>::digits];
    const char* end = std::to_chars(text, std::end(text), value, base).ptr;
    return SPad(UpperCase(std::string_view(text, end)), minLength, '0');
}

std::string IntToStr16(uint64_t value, size_t minLength)
{
    return IntToStrBase(value, 16, minLength);
}

std::string PointerToStr(const void* pointer)
{
    return "0x" + IntToStr16(reinterpret_cast<uintptr_t>(pointer), 16);
}

std::string SizeToStr(int64_t bytes)
{
    constexpr std::pair<int64_t, const char*> Units[] = {{1 << 30, "GB"}, {1 << 20, "MB"}, {1 << 10, "KB"}};
    for (const auto& [size, name] : Units)
        if (bytes >= size)
            return FormatDot("{:.2f} {}", static_cast<double>(bytes) / size, name);
    return bytes < 0 ? std::to_string(bytes) : FormatDot("{} bytes", bytes);
}

} // namespace tarn
