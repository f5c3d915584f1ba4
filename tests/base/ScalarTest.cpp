/*
 * Checks the edges of number helpers and lists: wrapping, rounding, values that do not fit, zero
 * with a sign and values that are not numbers.
 */
#include "base/Scalar.h"

#include "base/Lists.h"
#include "support/Errors.h"

namespace tarn {
namespace {

using testing::ElementsAre;

TEST(Scalar, Wrapping)
{
    EXPECT_EQ(FloatModulo(-0.5, 2), 1.5);
    // A negative multiple gives the upper bound itself, not 0.
    EXPECT_EQ(FloatModulo(-2, 2), 2);
    EXPECT_EQ(FloatModulo(5, 2), 1);
    EXPECT_EQ(ChangeIntCycle(0, -1, 9), 9);
    EXPECT_EQ(DivUnsignedMod(-7, 2).Quotient, -4);
    // The short way from 0.1 to 6.2 leads down through zero: 6.2 - 0.1 - 2 pi is about -0.183, and
    // half of that brings 0.1 to 0.0084.
    EXPECT_NEAR(AngleLerp(0.5, 0.1, 6.2), 0.0084, 1e-4);
    EXPECT_NEAR(AngleLerp(0.25, 6.2, 0.1), 6.2458, 1e-4);
}

TEST(Scalar, ConversionToIntegersIsDefinedForEveryValue)
{
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(-3.5), -4);
    EXPECT_EQ(Round(NAN), 0);
    EXPECT_EQ(Trunc<int64_t>(1e30), INT64_MAX);
    EXPECT_EQ(Trunc<uint8_t>(-1), 0);
    // The product is 2 to the power of 64, one more than 64 bits can hold.
    EXPECT_FALSE(CheckedProduct({1u << 31, 1u << 31, 4}));
    // Adding before dividing would wrap around in 32 bits.
    EXPECT_EQ(DivRoundUp(UINT32_MAX, 2), 1u << 31);
}

TEST(Lists, TwoKindsOfEquality)
{
    EXPECT_FALSE(PerfectlyEquals(TSingleList{0.0f}, TSingleList{-0.0f}));
    EXPECT_TRUE(SameValues(TSingleList{0.0f, 10000}, TSingleList{-0.0f, 10000.5}));
    EXPECT_FALSE(SameValues(TSingleList{NAN}, TSingleList{NAN}));
}

TEST(Lists, Operations)
{
    TSingleList list{3, 1, NAN, 3, 2, 1};
    // NaN equals nothing, not even itself, so it needs a place of its own, at the end.
    SortAndRemoveDuplicates(list);
    EXPECT_THAT(list, ElementsAre(1, 2, 3, testing::IsNan()));

    AssignLerp(list, 0.5, TSingleList{0, 10}, TSingleList{10, 20});
    EXPECT_THAT(list, ElementsAre(5, 15));
    EXPECT_ERROR(AssignLerp(list, 0.5, TSingleList{0}, TSingleList{}), EListsDifferentCount, "1 and 0");
    EXPECT_ERROR(CheckedUnsigned(TInt32List{1, -2, 3}), EError, "Source[1] = -2 is negative");
}

} // namespace
} // namespace tarn
