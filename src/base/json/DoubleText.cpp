/*
 * Converts text to doubles and back. Reading strips blanks, sign and base prefix, then hands
 * decimal text to from_chars and other bases to ReadInBase, which also takes over when from_chars
 * fails. Writing first turns a positive value into a TDecimal, either the shortest digits or the
 * exact ones rounded to a count, and then lays these out with or without an exponent. NaN,
 * infinity, zero and the sign are dealt with before that, so the digit helpers can rely on a
 * finite value above zero.
 */
#include "base/json/DoubleText.h"

#include "base/text/Strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarn {
namespace {

// Ten digits and 26 letters. As a digit value it is too large for any base, so it ends a run of
// digits.
constexpr int MaxBase = 36;

/// MaxBase for a character that is a digit in no base.
int DigitValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    return AsciiLetters.Contains(c) ? LoCase(c) - 'a' + 10 : MaxBase;
}

/// Removes a leading sign, and tells whether it was a minus.
bool ConsumeSign(std::string_view& text)
{
    // Takes one sign at most; in "--1" the second minus stays and makes the number invalid.
    const bool negative = text.starts_with('-');
    text.remove_prefix(negative || text.starts_with('+'));
    return negative;
}

int ConsumeBasePrefix(std::string_view& text)
{
    // Without a prefix nothing is removed, so the 0 of "0.5" is kept.
    const int base = text.starts_with("0b") ? 2 : text.starts_with("0o") ? 8 : text.starts_with("0x") ? 16 : 10;
    text.remove_prefix(base == 10 ? 0 : 2);
    return base;
}

/// `text` is what follows the exponent's marker.
std::optional<int64_t> ReadExponent(std::string_view text)
{
    // The cap keeps a long run of digits from overflowing, both here and when the scale is added
    // later.
    constexpr int64_t FarOutOfRange = 1'000'000'000'000;

    const bool negative = ConsumeSign(text);
    if (!SCharIs(text, 0, DecimalDigits))
        return std::nullopt;

    int64_t exponent = 0;
    for (size_t i = 0; SCharIs(text, i, DecimalDigits); ++i)
        exponent = std::min(exponent * 10 + DigitValue(text[i]), FarOutOfRange);
    return negative ? -exponent : exponent;
}

/// Works in extended precision: exact for up to 64 bits of digits when the base is a power of two.
std::optional<double> ReadInBase(std::string_view text, int base)
{
    // Digits past 2^80 are beyond the precision, so they are merely counted in the scale.
    constexpr long double EnoughDigits = 0x1p80L;

    long double significand = 0;
    int64_t scale = 0;
    bool hasDigits = false;
    for (bool inFraction = false; !text.empty(); text.remove_prefix(1)) {
        // A second point is not skipped: it is no digit and ends the number.
        if (text.front() == '.' && !inFraction) {
            inFraction = true;
            continue;
        }

        const int digit = DigitValue(text.front());
        if (digit >= base)
            break;

        hasDigits = true;
        // In base 16, "1.8" gives the significand 24 and the scale -1, which is 24 / 16 = 1.5. A
        // fraction digit that is dropped as surplus lowers the scale here and raises it again
        // below, so it changes nothing.
        scale -= inFraction;
        if (significand < EnoughDigits)
            significand = significand * base + digit;
        else
            ++scale;
    }

    // In base 16 an "e" has been read as a digit before this point, so "p" is needed there: "1p4"
    // is 16^4 = 65536. A marker without digits makes the whole number invalid.
    const std::optional<int64_t> exponent =
        SCharIs(text, 0, base == 10 ? "eE" : "eEpP") ? ReadExponent(text.substr(1)) : 0;
    if (!hasDigits || !exponent)
        return std::nullopt;
    // Zero times an infinite power would be NaN.
    if (significand == 0)
        return 0;
    return static_cast<double>(significand * std::pow(static_cast<long double>(base), scale + *exponent));
}

std::optional<double> ReadDecimal(std::string_view text)
{
    // from_chars would also take "inf", "nan" and another minus.
    if (!SCharIs(text, 0, DecimalDigits + '.'))
        return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // When the value is out of range, from_chars does not deliver it. ReadInBase tells the two
    // ends apart: "1e400" becomes infinity and "1e-400" zero.
    if (error != std::errc())
        return ReadInBase(text, 10);

    const size_t length = end - text.data();
    // from_chars reads "1e" as 1 and stops before the "e"; such text is refused, as in ReadInBase.
    // In "1e5e" the first "e" is not where the number ended, so the result is 1e5.
    const bool exponentLacksDigits = CharsPos("eE", text.substr(0, length + 1)) == length;
    return exponentLacksDigits ? std::nullopt : std::optional(value);
}

/// The positive value 0.Digits × 10^Point.
struct TDecimal {
    // 123.45 is "12345" with Point 3, and 0.00123 is "123" with Point -2.
    std::string Digits;
    int Point = 0;

    int Count() const { return static_cast<int>(Digits.size()); }
};

/// From the scientific form of to_chars.
TDecimal SplitScientific(std::string_view text)
{
    // "1.2345e+02" gives the digits "12345" and the Point 2 + 1 = 3. In "5e-07" the marker is at
    // 1, so there is no fraction to add.
    const size_t marker = text.rfind('e');
    TDecimal decimal{std::string(1, text.front()), static_cast<int>(*ReadExponent(text.substr(marker + 1))) + 1};
    if (marker > 1)
        decimal.Digits += text.substr(2, marker - 2);
    return decimal;
}

TDecimal ShortestDigits(double value)
{
    // Enough for 17 digits, the point and the exponent.
    char buffer[32];
    return SplitScientific({buffer, std::to_chars(buffer, std::end(buffer), value, std::chars_format::scientific).ptr});
}

TDecimal ExactDigits(double value)
{
    // No double has more significant digits than this, so nothing is rounded before RoundHalfUp
    // looks at the digits. Rounding twice could turn a value just below a half into one above it.
    constexpr int LongestExpansion = 767;
    char buffer[LongestExpansion + 16];
    return SplitScientific(
        {buffer, std::to_chars(buffer, std::end(buffer), value, std::chars_format::scientific, LongestExpansion).ptr});
}

/// Leaves `count` digits, or one more when the rounding carries out of the first.
TDecimal RoundHalfUp(TDecimal decimal, int count)
{
    // The first dropped digit decides. "996" cut to two digits carries through both nines, and
    // "00" becomes "100" with Point one higher. A count beyond the digits pads with zeros.
    bool carry = count < decimal.Count() && decimal.Digits[count] >= '5';
    decimal.Digits.resize(count, '0');
    for (auto digit = decimal.Digits.rbegin(); carry && digit != decimal.Digits.rend(); ++digit) {
        carry = *digit == '9';
        *digit = carry ? '0' : static_cast<char>(*digit + 1);
    }
    return carry ? TDecimal{'1' + decimal.Digits, decimal.Point + 1} : decimal;
}

TDecimal SignificantDigits(double value, int count)
{
    if (count <= 0)
        return ShortestDigits(value);

    TDecimal decimal = RoundHalfUp(ExactDigits(value), count);
    // Drops the extra digit after a carry: 99.6 with two digits is "100", then "10" with Point 3,
    // which is still 100.
    decimal.Digits.resize(count);
    return decimal;
}

TDecimal FixedDigits(double value, int decimals)
{
    TDecimal decimal = ExactDigits(value);
    // Zeros in front give small values a digit before the point to round into. 0.05 becomes
    // "005..." with Point 1, and with one decimal that rounds to "01", or 0.1.
    if (decimal.Point < 1)
        decimal = {std::string(1 - decimal.Point, '0') + decimal.Digits, 1};
    // The extra digit of a carry is wanted here: 9.96 with one decimal gives "100" with Point 2,
    // thus "10.0".
    return RoundHalfUp(decimal, decimal.Point + std::max(decimals, 0));
}

std::string ExponentialLayout(TDecimal decimal)
{
    if (decimal.Count() > 1)
        decimal.Digits.insert(1, 1, '.');
    // The exponent is one less than Point, since one digit stands before the point: "12345" with
    // Point 3 gives "1.2345e+2".
    return decimal.Digits + (decimal.Point < 1 ? "e-" : "e+") + std::to_string(std::abs(decimal.Point - 1));
}

std::string PositionalLayout(TDecimal decimal)
{
    // "123" with Point -2 gives "0.00123"; below, "12345" with Point 3 gives "123.45", and "5"
    // with Point 3 gives "500".
    if (decimal.Point <= 0)
        return "0." + std::string(-decimal.Point, '0') + decimal.Digits;

    if (decimal.Point < decimal.Count())
        decimal.Digits.insert(decimal.Point, 1, '.');
    else
        decimal.Digits.resize(decimal.Point, '0');
    return decimal.Digits;
}

constexpr double SmallestPositional = 1e-6;
constexpr double SmallestLargeExponential = 1e21;

std::string PositiveToString(double value, TDblStrOutputMode mode, int requestedDigits)
{
    using enum TDblStrOutputMode;

    // From 1e21 on, omFixed falls through to the shortest digits with an exponent, and the
    // requested count is ignored.
    if (mode == omFixed && value < SmallestLargeExponential)
        return PositionalLayout(FixedDigits(value, requestedDigits));

    const bool counted = mode == omExponential || mode == omPrecision;
    const TDecimal decimal = SignificantDigits(value, counted ? requestedDigits : 0);
    // omPrecision uses an exponent when the digits do not reach past the point: 123.456 is "123.5"
    // with four digits, but "1.23e+2" with three.
    const bool positional = mode == omPrecision
                                ? decimal.Point >= -6 && decimal.Point < decimal.Count()
                                : mode == omStandard && value >= SmallestPositional && value < SmallestLargeExponential;
    return positional ? PositionalLayout(decimal) : ExponentialLayout(decimal);
}

} // namespace

std::optional<double> ConvertStringToDouble(std::string_view text, int base)
{
    text = TrimLeft(text);
    // The sign goes before the prefix, so "-0x10" is -16.
    const double sign = ConsumeSign(text) ? -1 : 1;
    if (text.starts_with("Infinity"))
        return sign * std::numeric_limits<double>::infinity();
    if (text.starts_with("NaN"))
        return std::numeric_limits<double>::quiet_NaN();

    if (base < 2 || base > MaxBase)
        base = ConsumeBasePrefix(text);
    const std::optional<double> magnitude = base == 10 ? ReadDecimal(text) : ReadInBase(text, base);
    return magnitude ? std::optional(sign * *magnitude) : std::nullopt;
}

std::string ConvertDoubleToString(double value, TDblStrOutputMode mode, int requestedDigits)
{
    // NaN must go first, as it fails every comparison below. The test for zero also catches
    // negative zero, whose sign is lost.
    if (std::isnan(value))
        return "NaN";
    if (value == 0)
        return "0";

    const std::string magnitude =
        std::isinf(value) ? "Infinity" : PositiveToString(std::abs(value), mode, requestedDigits);
    return value < 0 ? '-' + magnitude : magnitude;
}

void AppendDouble(std::string& text, double value)
{
    // Above 2^53 the fixed form of to_chars has the exact digits, not the shortest.
    if (const double magnitude = std::abs(value); magnitude >= SmallestPositional && magnitude < 0x1p53) {
        // The longest text here has a sign, "0.", five zeros and 17 digits, 25 characters in all.
        // Zero, NaN and infinity fail the condition and take the other branch.
        char buffer[32];
        text.append(buffer, std::to_chars(buffer, std::end(buffer), value, std::chars_format::fixed).ptr);
    } else {
        text += ConvertDoubleToString(value);
    }
}

} // namespace tarn
