/*
 * Checks integer and floating-point rectangles side by side, since they differ at the edges, in
 * rounding and in what counts as empty. An integer rectangle is a set of pixels that ends before
 * its far edge, and is empty once a side is 0. A floating-point one includes its edges, so zero
 * width is still a line, and emptiness is a state of its own. Fields exposes the raw numbers where
 * equality would treat all empty rectangles as one.
 */
#include "math/Rectangle.h"

#include "support/MathMatchers.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using enum THorizontalPosition;
using enum TVerticalPosition;

/// Unlike ==, tells empty rectangles apart.
TVector4Integer Fields(const TRectangle& r)
{
    return TVector4Integer(r.Left, r.Bottom, r.Width, r.Height);
}

TEST(Rectangle, OnlyTheFloatOneIncludesItsFarEdges)
{
    const TRectangle pixels(-5, 0, 10, 10), touching(5, 0, 5, 5);
    EXPECT_TRUE(pixels.Contains(-5, 9));
    EXPECT_FALSE(pixels.Contains(Vector2(5, 0)));
    EXPECT_FALSE(pixels.Collides(touching));
    EXPECT_EQ(Fields(pixels * touching), TVector4Integer::Zero());
    // The last column is -5 + 10 - 1 = 4, as 5 is already outside.
    EXPECT_EQ(TVector2Integer(pixels.ClampX(20), pixels.ClampY(-3)), TVector2Integer(4, 0));

    const TFloatRectangle area = FloatRectangle(pixels);
    EXPECT_TRUE(area.Contains(5, 10));
    EXPECT_TRUE(area.Collides(FloatRectangle(touching)));
    // The shared edge is a real intersection here: a line at X = 5, 5 high.
    EXPECT_EQ(area * FloatRectangle(touching), FloatRectangle(5, 0, 0, 5));
}

TEST(Rectangle, EmptyOnesAddNothingAndAreAllAlike)
{
    // Having no width makes it empty despite its height; if its position counted, the sums below
    // would stretch to 50.
    const TRectangle r(-4, -3, 2, 2), empty(50, 50, 0, 10);
    EXPECT_EQ(r + empty, r);
    EXPECT_EQ(empty + r, r);
    EXPECT_EQ(r + Rectangle(1, 1, 1, 2), Rectangle(-4, -3, 6, 6));
    EXPECT_TRUE(empty.Equals(TRectangle::Empty()));
    EXPECT_TRUE(empty.ScaleToWidth(10).IsEmpty());

    EXPECT_TRUE(FloatRectangle(empty).IsEmpty());
    EXPECT_TRUE(FloatRectangle(r).Contains(TFloatRectangle::Empty()));
    // A point at the origin is not empty, and no tolerance makes up for the difference.
    EXPECT_FALSE(TFloatRectangle::Empty().Equals(FloatRectangle(0, 0, 0, 0), 2));
    EXPECT_EQ(Fields(TFloatRectangle::Empty().Round()), TVector4Integer::Zero());
}

TEST(Rectangle, ShrinksNoFurtherThanToNothing)
{
    const TRectangle r(-10, 0, 10, 4);
    EXPECT_EQ(r.Grow(1, 2), Rectangle(-11, -2, 12, 8));
    // The height 4 cannot lose 3 at both ends, so it stops at 0 in the middle, Y = 2, while the
    // width still shrinks to 4.
    EXPECT_EQ(Fields(r.Grow(-3)), TVector4Integer(-7, 2, 4, 0));
    EXPECT_EQ(Fields(r.Grow(-6)), TVector4Integer(-5, 2, 0, 0));
    EXPECT_EQ(FloatRectangle(0, 0, 5, 4).Grow(-3, 1), FloatRectangle(2.5f, -1, 0, 6));

    // Cutting 15 from a width of 10 stops at the right edge, X = 0.
    EXPECT_EQ(Fields(r.RemoveLeft(15)), TVector4Integer(0, 0, 0, 4));
    EXPECT_EQ(r.RemoveBottom(1).RemoveRight(2), Rectangle(-10, 1, 8, 3));
    EXPECT_EQ(r.RightPart(3).TopPart(1), Rectangle(-3, 3, 3, 1));
    EXPECT_EQ(r.LeftPart(99).BottomPart(99), r);
}

TEST(Rectangle, Scales)
{
    const TRectangle r(-3, 1, 10, 10);
    EXPECT_EQ(r.ScaleAroundCenter(0.5f), Rectangle(-1, 3, 5, 5));
    // Half of the change in size is cut to a whole number: going from 10 to 5 or to 15 moves each
    // near edge by 2, not 2.5.
    EXPECT_EQ(r.ScaleAroundCenter(1.5f), Rectangle(-5, -1, 15, 15));
    // The edges -1.5 and 3.5 are rounded outwards to -2 and 4, so the result covers all of the
    // scaled area.
    EXPECT_EQ(r.ScaleAround0(0.5f), Rectangle(-2, 0, 6, 6));
    // The product 200'000 * 50'000 or 100'000 * 100'000 is 10^10, past the range of 32 bits.
    EXPECT_EQ(Rectangle(0, 0, 200'000, 100'000).ScaleToWidth(100'000).Height, 50'000u);

    EXPECT_EQ(FloatRectangle(r).ScaleAroundCenter(0.5f), FloatRectangle(-0.5f, 3.5f, 5, 5));
    EXPECT_EQ(FloatRectangle(r).ScaleAround0(0.5f), FloatRectangle(-1.5f, 0.5f, 5, 5));
    EXPECT_TRUE(TFloatRectangle::Empty().ScaleAround0(0).IsEmpty());
    // Each number is rounded by itself, with halves going to the even neighbour: -0.5 to 0, 2.5 to
    // 2, 3.5 to 4.
    EXPECT_EQ(FloatRectangle(-0.5f, 1.5f, 2.5f, 3.5f).Round(), Rectangle(0, 2, 2, 4));
}

TEST(Rectangle, AlignsAndFits)
{
    const TRectangle parent(-10, 0, 100, 100), wide(0, 0, 200, 100);
    // The right edge goes to the parent's middle less 1, which is 39, so Left is 39 - 200 = -161.
    // Then the middle goes to the parent's top, 100, so Bottom is 50.
    EXPECT_EQ(wide.Align(hpRight, parent, hpMiddle, -1).Align(vpMiddle, parent, vpTop), Rectangle(-161, 50, 200, 100));
    EXPECT_EQ(wide.FitInside(parent), Rectangle(-10, 25, 100, 50));
    EXPECT_EQ(FloatRectangle(0, 0, 1, 8).FitInside(FloatRectangle(parent), hpRight, vpTop),
              FloatRectangle(77.5f, 0, 12.5f, 100));
    EXPECT_TRUE(TRectangle::Empty().FitInside(parent).IsEmpty());
}

TEST(Rectangle, DiscsMissTheCorners)
{
    const TFloatRectangle r(0, 0, 10, 10);
    // The corner at 10 10 is 2.83 away from the centre, between the two radii; a test of the
    // disc's bounding box would accept both.
    EXPECT_TRUE(r.CollidesDisc({12, 12}, 2.9f));
    EXPECT_FALSE(r.CollidesDisc({12, 12}, 2.8f));
    EXPECT_TRUE(r.CollidesDisc({5, -2}, 2));
    EXPECT_TRUE(r.CollidesDisc({5, 5}, 0));
    EXPECT_FALSE(TFloatRectangle::Empty().CollidesDisc({0, 0}, 100));
}

TEST(Rectangle, GrowsToIncludePoints)
{
    const TFloatRectangle r = TFloatRectangle::Empty().Include({3, 4}).Include({1, 9}).Include({2, 5});
    // The first point replaces the empty state without the origin being drawn in. The vector holds
    // the two corners, not a corner and a size.
    EXPECT_EQ(r.ToX3DVector(), Vector4(1, 4, 3, 9));
    EXPECT_EQ(r.ToString(), "TFloatRectangle: 1.00x4.00 2.00x5.00");

    std::vector<TVector2> corners;
    r.AddToCoords(corners);
    EXPECT_THAT(corners, AreNear<TVector2>({{1, 4}, {3, 4}, {3, 9}, {1, 9}}));
}

} // namespace
} // namespace tarn
