#include "base/text/Numbers.h"

#include "support/Errors.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace tarn {
namespace {

TEST(FloatText, GeneralForm)
{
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
        const int precision = 1 + i % 17;

        char expected[40];
        std::snprintf(expected, sizeof expected, "%.*e", precision - 1, value);
        ASSERT_EQ(StrToFloatDot(FloatToStrDot(value, precision)), StrToFloatDot(expected)) << expected;
    }
}

TEST(FloatText, FixedForms)
{
    EXPECT_EQ(FormatDot("{} {:.2f} {:.1f} {}{}", 1e-6, 2.256f, -0.01, "x", 7), "1E-6 2.26 0.0 x7");
    EXPECT_EQ(FloatToStrDisplay(2.5, 3), "2.5");
    EXPECT_EQ(FloatToStrDisplay(20, 3), "20");
    EXPECT_EQ(FloatToStrDisplay(10, 0), "10");
}

TEST(FloatText, AcceptedSyntax)
{
    const std::pair<const char*, double> accepted[] = {{" 1.5", 1.5}, {"+2", 2},     {"-.5", -0.5},        {"3.", 3},
                                                       {"1E+2", 100}, {"1e-999", 0}, {"1e-99999999999", 0}};
    for (const auto& [text, value] : accepted)
        EXPECT_EQ(TryStrToFloatDot(text), value) << text;

    for (const char* text : {"", "1,5", "1.5 ", "inf", "-nan", "+-1", ".", "1e", "0x10", "1e999"})
        EXPECT_FALSE(TryStrToFloatDot(text)) << text;
    EXPECT_ERROR(StrToFloatDot("x"), EConvertError, "\"x\" is an invalid float");
}

TEST(IntegerText, ReadsOnlyWhatFits)
{
    EXPECT_EQ(TryStrToInt(" +12"), 12);
    EXPECT_EQ(TryStrToInt("-2147483648"), INT32_MIN);
    for (const char* text : {"", "2147483648", "1.0", "+-1", "1 "})
        EXPECT_FALSE(TryStrToInt(text)) << text;

    EXPECT_EQ(StrToQWord("18446744073709551615"), UINT64_MAX);
    EXPECT_THROW(StrToQWord("-1"), EConvertError);

    EXPECT_EQ(StrHexToInt("-fF"), -255);
    EXPECT_ERROR(StrHexToInt("+"), EConvertError, "no digits");
    EXPECT_ERROR(StrHexToInt("1g"), EConvertError, "Character \"g\" is not a hexadecimal digit");
}

TEST(IntegerText, Writes)
{
    EXPECT_EQ(IntToStrZPad(-5, 4), "00-5");
    EXPECT_EQ(IntToStr16(0xBEEF, 6), "00BEEF");
    EXPECT_EQ(IntToStrBase(UINT64_MAX, 2), std::string(64, '1'));
    EXPECT_EQ(SizeToStr(1023), "1023 bytes");
    EXPECT_EQ(SizeToStr(1536), "1.50 KB");
    EXPECT_EQ(SizeToStr(-1), "-1");
}

} // namespace
} // namespace tarn
