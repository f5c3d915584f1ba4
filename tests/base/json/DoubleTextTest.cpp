/*
 * Checks the conversion between doubles and text in both directions: reading a number from the
 * start of a string, laying one out in each mode, and reading back what was written. The first two
 * tests use tables of known results, the last a long run of generated values.
 */
#include "base/json/DoubleText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace tarn {
namespace {

using enum TDblStrOutputMode;

TEST(DoubleText, ReadsTheNumberAtTheStart)
{
    // Leading blanks and trailing text are ignored. Prefixes are lower case, so "0X1F" stops after
    // its 0, and exponents out of range give 0 or infinity.
    const std::pair<const char*, double> cases[] = {
        {"0.1", 0.1}, {"1e23", 1e23}, {"\t  12abc", 12},   {"+.5", 0.5},
        {"5.", 5},    {"1e5e", 1e5},  {"5e-324", 5e-324},  {"1e-400", 0},
        {"0X1F", 0},  {"0x1F", 31},   {"1e400", INFINITY}, {"-Infinity", -INFINITY},
        {"0b101", 5}, {"-0o17", -15}, {"0x1.8p1", 24},     {"-1e99999999999999999999999", -INFINITY},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ConvertStringToDouble(text), value) << text;

    for (const char* text : {"", "abc", ".", "1e", "1e+", "infinity", "nan", "--1", "0x"})
        EXPECT_FALSE(ConvertStringToDouble(text)) << text;

    // -0 equals 0 and NaN equals nothing, so a plain comparison could not check either.
    EXPECT_TRUE(std::signbit(*ConvertStringToDouble("-0")));
    EXPECT_TRUE(std::isnan(*ConvertStringToDouble("-NaN")));
    // z is 35, hence 35 * 36 + 35 = 1295.
    EXPECT_EQ(ConvertStringToDouble("zz", 36), 1295);
    EXPECT_FALSE(ConvertStringToDouble("2", 2));
}

TEST(DoubleText, LaysOutEachMode)
{
    // The nearest double to 1.005 lies just below it and gives 1.00, while 0.125 is an exact tie
    // and rounds up. Rounding may carry into a new digit, as 99999 does to 1.00e+5.
    const std::tuple<double, TDblStrOutputMode, int, const char*> cases[] = {
        {1.0 / 3, omStandard, -1, "0.3333333333333333"},
        {1e20, omStandard, -1, "100000000000000000000"},
        {1e21, omStandard, -1, "1e+21"},
        {1e-6, omStandard, -1, "0.000001"},
        {-1.5e-7, omStandard, -1, "-1.5e-7"},
        {-0.0, omStandard, -1, "0"},
        {-INFINITY, omStandard, -1, "-Infinity"},
        {250, omStandardExponential, 7, "2.5e+2"},
        {1.005, omFixed, 2, "1.00"},
        {0.125, omFixed, 2, "0.13"},
        {9.999, omFixed, 2, "10.00"},
        {0.0001, omFixed, 2, "0.00"},
        {1e21, omFixed, 2, "1e+21"},
        {99999, omExponential, 3, "1.00e+5"},
        {0.5, omExponential, -1, "5e-1"},
        {5, omPrecision, 3, "5.00"},
        {123456, omPrecision, 3, "1.23e+5"},
        {0.00012, omPrecision, 3, "0.000120"},
    };
    for (const auto& [value, mode, digits, text] : cases)
        EXPECT_EQ(ConvertDoubleToString(value, mode, digits), text);
}

TEST(DoubleText, EveryDoubleReadsBack)
{
    std::mt19937_64 random;
    for (int i = 0; i < 20000; ++i) {
        // Odd rounds take raw bit patterns, reaching extreme exponents. Even ones scale a 64-bit
        // integer by 2^-95 to 2^13, which stays near the sizes where the layout switches to an
        // exponent.
        const double value = i % 2 ? std::bit_cast<double>(random()) : std::ldexp(random(), i % 110 - 95);
        if (std::isnan(value))
            continue;

        std::string text;
        AppendDouble(text, value);
        ASSERT_EQ(text, ConvertDoubleToString(value));
        ASSERT_EQ(ConvertStringToDouble(text), value);
    }
}

} // namespace
} // namespace tarn
