/*
 * Checks the conversion of floats and integers to text and back, with tables for the edge cases
 * and random values for the rest. The expected digits come from the C and C++ libraries, and
 * `GeneralForm` lays them out as the writers here should. Fixed seeds make each run see the same
 * sequence of raw random numbers. The writers fill a buffer of the caller and return the end of
 * the text; several tests put marks behind the promised room to catch a write beyond it.
 */
#include "base/text/Numbers.h"

#include "support/Errors.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

namespace tarn {
namespace {

TEST(FloatText, GeneralForm)
{
    // Up to 15 significant digits by default, with an exponent below 0.00001 and from 1E15 on. The
    // form is chosen after rounding: 999999999999999.6 becomes 1E15, although it is less than
    // that. A negative zero loses its sign.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {-2.5, "-2.5"},
        {1200, "1200"},
        {0.1f, "0.100000001490116"},
        {0.00002f, "0.0000199999994947575"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {999999999999999, "999999999999999"},
        {999999999999999.6, "1E15"},
        {0.9999999999999999, "1"},
        {1e20f, "1.00000002004088E20"},
        {-1.7976931348623157e308, "-1.79769313486232E308"},
        {5e-324, "4.94065645841247E-324"},
        {-INFINITY, "-INF"},
        {NAN, "NAN"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FloatToStrDot(value), text);
}

TEST(FloatText, RoundsAsTheCLibraryDoes)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<double> exponents(-9, 19);
    for (int i = 0; i < 100000; ++i) {
        // Singles end in many zero bits, and so make the ties.
        const double wide = std::pow(10, exponents(random));
        const double value = i % 2 ? wide : static_cast<float>(wide);
        // 2 and 17 have no common factor, so singles and doubles both meet every precision from 1
        // to 17.
        const int precision = 1 + i % 17;

        char expected[40];
        std::snprintf(expected, sizeof expected, "%.*e", precision - 1, value);
        // The layouts differ ("1.5" against "1.5e+00"), so the numbers read back are compared, not
        // the texts.
        ASSERT_EQ(StrToFloatDot(FloatToStrDot(value, precision)), StrToFloatDot(expected)) << expected;
    }
}

/// The general form of a magnitude in the C library's scientific form ("1.25e-07"), fixed up to `fixedDigits` integer
/// digits.
std::string GeneralForm(std::string_view scientific, bool negative, int fixedDigits)
{
    // "1.25e-07" becomes the digits "125" and the exponent -7, and so the text "1.25E-7".
    std::string digits;
    size_t at = 0;
    for (; scientific[at] != 'e'; ++at)
        if (scientific[at] != '.')
            digits += scientific[at];
    const int exponent = std::stoi(std::string(scientific.substr(at + 1)));
    // "1.500e+00" leaves "15": the general form has no trailing zeros, and zeros of the whole part
    // are added again below where needed.
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string text = negative ? "-" : "";
    // With 15 fixed digits, 1e14 is still written out and 1e15 is not. At the small end -5 is the
    // last exponent written out, as in 0.00001.
    if (exponent < -5 || exponent >= fixedDigits)
        return text + digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + "E" +
               std::to_string(exponent);
    // Digits "125" with exponent -3 get two zeros after the point: 0.00125.
    if (exponent < 0)
        return text + "0." + std::string(-exponent - 1, '0') + digits;
    // The whole part has one digit more than the exponent: "12" with exponent 4 is filled up to
    // five digits, 12000, and "125" with exponent 1 is split into 12.5.
    const size_t whole = exponent + 1;
    if (digits.size() <= whole)
        return text + digits + std::string(whole - digits.size(), '0');
    return text + digits.substr(0, whole) + "." + digits.substr(whole);
}

/// The general form made from the C library's digits: the text that WriteFloatDot must give.
std::string GeneralForm(double value, int precision)
{
    char scientific[40];
    // `%e` puts one digit before the point, so `precision - 1` decimals make `precision` digits in
    // all. The sign is handed on separately.
    std::snprintf(scientific, sizeof scientific, "%.*e", precision - 1, std::abs(value));
    return GeneralForm(scientific, value < 0, precision);
}

TEST(FloatText, EveryPrecisionGivesTheDigitsOfTheCLibrary)
{
    std::mt19937_64 random(2);
    std::uniform_real_distribution<double> exponents(-12, 25);
    std::uniform_int_distribution<uint64_t> anyBits;
    for (int i = 0; i < 50000; ++i) {
        // Singles make the ties and the short texts, whole numbers the zeros before the point, any bits the extremes.
        const double wide = std::pow(10, exponents(random)) * (i % 3 ? 1 : -1);
        // The quarter with remainder 0 is singles, with remainder 1 whole numbers, and the rest
        // doubles as they come. One value in sixteen, taken from that rest, is then replaced by
        // any bits.
        double value = i % 4 == 0 ? static_cast<float>(wide) : i % 4 == 1 ? std::round(wide) : wide;
        if (i % 16 == 3)
            value = std::bit_cast<double>(anyBits(random));
        // Random bits can give NaN or infinity, and rounding a value below 0.5 gives zero. These
        // have no digits to compare; the tables cover them.
        if (!std::isfinite(value) || value == 0)
            continue;
        const int precision = 1 + i % 17;

        // Beyond the text, the room that the caller gives may be written over; nothing else.
        char text[MaxFloatTextSize + 8];
        // No number contains a "#", so a changed mark in the last 8 characters shows a write past
        // `MaxFloatTextSize`.
        std::fill(std::begin(text), std::end(text), '#');
        const char* end = WriteFloatDot(text, value, precision);
        ASSERT_EQ(std::string_view(text, end), GeneralForm(value, precision)) << value << " " << precision;
        ASSERT_TRUE(std::all_of(text + MaxFloatTextSize, std::end(text), [](char c) { return c == '#'; }));
    }
}

TEST(FloatText, ShortestSingleForm)
{
    // The fewest digits that still read back as the same single: 0.1f is "0.1", but its neighbour
    // 0.100000024f needs all nine. The switch to an exponent comes at the same magnitudes as in
    // the general form.
    const std::pair<float, const char*> cases[] = {
        {0.8f, "0.8"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {1.570796f, "1.570796"},
        {0.00001f, "0.00001"},
        {1e-6f, "1E-6"},
        {1e14f, "100000000000000"},
        {1e15f, "1E15"},
        {1e20f, "1E20"},
        {16777216.f, "16777216"},
        {0.100000024f, "0.100000024"},
        {1000.00006f, "1000.00006"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {std::numeric_limits<float>::min(), "1.1754944E-38"},
        {std::numeric_limits<float>::max(), "3.4028235E38"},
        {-std::numeric_limits<float>::max(), "-3.4028235E38"},
        // The shortest text of this one, "7.038531E-26", is read as a double and then narrowed to its neighbour.
        {7.0385307e-26f, "7.0385307E-26"},
        {0.f, "0"},
        {-0.f, "0"},
        {INFINITY, "INF"},
        {-INFINITY, "-INF"},
        {NAN, "NAN"},
    };
    for (const auto& [value, expected] : cases) {
        char text[MaxFloatTextSize];
        const std::string_view written(text, WriteShortestFloatDot(text, value));
        EXPECT_EQ(written, expected);
        // `StrToFloatDot` does not accept infinity or NaN as words, so only finite texts are read
        // back.
        if (std::isfinite(value)) {
            EXPECT_EQ(static_cast<float>(StrToFloatDot(written)), value) << written;
        }
    }
}

TEST(FloatText, ShortestSingleFormHasTheLibrarysDigitsAndReadsBack)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<uint32_t> anyBits;
    std::uniform_real_distribution<float> coordinates(-1000, 1000);
    for (int i = 0; i < 100000; ++i) {
        // Any bits reach the extremes, coordinates the ordinary magnitudes; the powers of two have uneven neighbours.
        float value = i % 2 ? std::bit_cast<float>(anyBits(random)) : coordinates(random);
        // Goes through the 250 powers from 2^-125 to 2^124, four times in the 100000 rounds.
        if (i % 100 == 0)
            value = std::ldexp(1.f, i / 100 % 250 - 125);
        if (!std::isfinite(value) || value == 0)
            continue;

        char text[MaxFloatTextSize + 8];
        std::fill(std::begin(text), std::end(text), '#');
        const std::string_view written(text, WriteShortestFloatDot(text, value));
        ASSERT_EQ(std::bit_cast<uint32_t>(static_cast<float>(StrToFloatDot(written))), std::bit_cast<uint32_t>(value))
            << written;
        ASSERT_TRUE(std::all_of(text + MaxFloatTextSize, std::end(text), [](char c) { return c == '#'; }));

        char shortest[40];
        // The argument stays a `float`, and without a precision `to_chars` gives the shortest
        // digits for that type; widened to `double` it would give many more.
        const char* end =
            std::to_chars(shortest, std::end(shortest), std::abs(value), std::chars_format::scientific).ptr;
        ASSERT_EQ(written, GeneralForm({shortest, end}, value < 0, DefaultFloatPrecision)) << shortest;
    }
}

TEST(FloatText, FixedForms)
{
    // -0.01 with one decimal rounds to zero and must not keep its minus sign.
    EXPECT_EQ(FormatDot("{} {:.2f} {:.1f} {}{}", 1e-6, 2.256f, -0.01, "x", 7), "1E-6 2.26 0.0 x7");
    // The second argument is the most decimals shown, not a fixed number. Zeros are cut only after
    // the point, so 20 and 10 keep theirs.
    EXPECT_EQ(FloatToStrDisplay(2.5, 3), "2.5");
    EXPECT_EQ(FloatToStrDisplay(20, 3), "20");
    EXPECT_EQ(FloatToStrDisplay(10, 0), "10");
}

TEST(FloatText, AcceptedSyntax)
{
    // One leading space and a plus sign are accepted. A number too small becomes 0, even when its
    // exponent does not fit an `int`, as in "1e-99999999999".
    const std::pair<const char*, double> accepted[] = {{" 1.5", 1.5}, {"+2", 2},     {"-.5", -0.5},        {"3.", 3},
                                                       {"1E+2", 100}, {"1e-999", 0}, {"1e-99999999999", 0}};
    for (const auto& [text, value] : accepted)
        EXPECT_EQ(TryStrToFloatDot(text), value) << text;

    // Unlike one that is too small, a number too large is refused, as are a trailing space, a
    // decimal comma and the words for infinity and NaN.
    for (const char* text : {"", "1,5", "1.5 ", "inf", "-nan", "+-1", ".", "1e", "0x10", "1e999"})
        EXPECT_FALSE(TryStrToFloatDot(text)) << text;
    EXPECT_ERROR(StrToFloatDot("x"), EConvertError, "\"x\" is an invalid float");

    constexpr double Infinity = std::numeric_limits<double>::infinity();
    // This variant turns only an overflowing number into infinity; the word "inf" is still
    // refused.
    EXPECT_EQ(TryStrToFloatDotOrInfinity(" 1e999"), Infinity);
    EXPECT_EQ(TryStrToFloatDotOrInfinity("-1e999"), -Infinity);
    EXPECT_EQ(TryStrToFloatDotOrInfinity("+2.5"), 2.5);
    for (const char* text : {"1e999 ", "inf", "1e", "x1e999"})
        EXPECT_FALSE(TryStrToFloatDotOrInfinity(text)) << text;

    // Here the words count too, in upper or lower case and with a sign, next to numbers that
    // overflow.
    const std::pair<const char*, double> nonFinite[] = {
        {"inf", Infinity}, {" +INF", Infinity}, {"-Infinity", -Infinity}, {"-1e999", -Infinity}, {"2", 2}};
    for (const auto& [text, value] : nonFinite)
        EXPECT_EQ(StrToFloatDotOrNonFinite(text), value) << text;
    // NaN is not equal to itself, so a comparison as in the loop above could not succeed.
    for (const char* text : {"nan", "NaN", "-nan", "+NAN"})
        EXPECT_TRUE(std::isnan(StrToFloatDotOrNonFinite(text))) << text;
    // A word has to match as a whole: "infinit" is refused although it begins with "inf", and so
    // is "nan(1)", a form that C's `strtod` accepts.
    for (const char* text : {"", "in", "infinit", "nan(1)", "--inf", "nan ", "1e", "abc"})
        EXPECT_FALSE(TryStrToFloatDotOrNonFinite(text)) << text;
    EXPECT_ERROR(StrToFloatDotOrNonFinite("abc"), EConvertError, "\"abc\" is an invalid float");
}

TEST(IntegerText, ReadsOnlyWhatFits)
{
    EXPECT_EQ(TryStrToInt(" +12"), 12);
    // The magnitude 2147483648 does not fit a positive `int32_t`, as the refusal of the same
    // digits without a sign shows, so the sign must count before the range is checked.
    EXPECT_EQ(TryStrToInt("-2147483648"), INT32_MIN);
    for (const char* text : {"", "2147483648", "1.0", "+-1", "1 "})
        EXPECT_FALSE(TryStrToInt(text)) << text;

    EXPECT_EQ(StrToQWord("18446744073709551615"), UINT64_MAX);
    // A minus sign is an error and does not wrap around to a large unsigned value.
    EXPECT_THROW(StrToQWord("-1"), EConvertError);

    EXPECT_EQ(StrHexToInt("-fF"), -255);
    EXPECT_ERROR(StrHexToInt("+"), EConvertError, "no digits");
    EXPECT_ERROR(StrHexToInt("1g"), EConvertError, "Character \"g\" is not a hexadecimal digit");
}

TEST(IntegerText, WritesDecimals)
{
    // The table covers changes in the number of digits, both sides of eight digits, and
    // `INT64_MIN`, whose magnitude has no positive `int64_t`.
    std::vector<int64_t> values = {0, 1, -1, 9, 10, 99'999'999, 100'000'000, -100'000'001, INT64_MAX, INT64_MIN};
    std::mt19937_64 random(3);
    // Shifting by 0 to 63 bits keeps the sign and gives numbers of every length; at 63 only 0 or
    // -1 is left.
    for (int i = 0; i < 10000; ++i)
        values.push_back(static_cast<int64_t>(random()) >> (i % 64));

    for (const int64_t value : values) {
        char text[MaxFloatTextSize + 8];
        std::fill(std::begin(text), std::end(text), '#');
        ASSERT_EQ(std::string_view(text, WriteDecimal(text, value)), std::to_string(value));
        // Integers share the buffer size of floats: `WriteDecimal` too may use no more than
        // `MaxFloatTextSize` characters.
        ASSERT_TRUE(std::all_of(text + MaxFloatTextSize, std::end(text), [](char c) { return c == '#'; }));
    }
}

TEST(IntegerText, Writes)
{
    // The zeros go before the finished text, sign included, so -5 in four places is "00-5" and not
    // "-005".
    EXPECT_EQ(IntToStrZPad(-5, 4), "00-5");
    EXPECT_EQ(IntToStr16(0xBEEF, 6), "00BEEF");
    EXPECT_EQ(IntToStrBase(UINT64_MAX, 2), std::string(64, '1'));
    // 1023 is the last size given in bytes; 1536 / 1024 gives 1.50 KB. A negative size is written
    // as a plain number without a unit.
    EXPECT_EQ(SizeToStr(1023), "1023 bytes");
    EXPECT_EQ(SizeToStr(1536), "1.50 KB");
    EXPECT_EQ(SizeToStr(-1), "-1");
}

} // namespace
} // namespace tarn
