/*
 * Computes the geometry for drawing an image in nine parts, so that corners can keep their size
 * while sides and middle stretch. FitCorners first shrinks corner sizes that are too large, and
 * NineSlices then cuts the rectangle into parts.
 */
#include "glbase/drawable/NineSlices.h"

namespace tarn {
namespace {

void FitWithin(float& first, float& second, float length)
{
    const float sum = first + second;
    // Sizes of 30 and 10 in a length of 20 become 15 and 5. The test for a positive sum avoids
    // dividing by zero when the length is negative.
    if (sum > length && sum > 0) {
        first = length * first / sum;
        second = length * second / sum;
    }
}

} // namespace

TVector4 FitCorners(const TVector4& corners, const TFloatRectangle& rect)
{
    TVector4 fitted = corners;
    FitWithin(fitted.X, fitted.Z, rect.Height);
    FitWithin(fitted.Y, fitted.W, rect.Width);
    return fitted;
}

std::array<TFloatRectangle, 9> NineSlices(const TFloatRectangle& rect, const TVector4& corners)
{
    struct TBand {
        float Start, Size;
    };

    const TBand left = {rect.Left, corners.W};
    // What the two corners leave over. This would be negative for corners that were not fitted.
    const TBand center = {rect.Left + corners.W, rect.Width - corners.W - corners.Y};
    const TBand right = {rect.Right() - corners.Y, corners.Y};
    const TBand bottom = {rect.Bottom, corners.Z};
    const TBand middle = {rect.Bottom + corners.Z, rect.Height - corners.Z - corners.X};
    const TBand top = {rect.Top() - corners.X, corners.X};

    const auto slice = [](TBand x, TBand y) { return TFloatRectangle(x.Start, y.Start, x.Size, y.Size); };
    return {slice(left, bottom), slice(right, bottom),  slice(right, top),
            slice(left, top),    slice(center, bottom), slice(center, top),
            slice(left, middle), slice(right, middle),  slice(center, middle)};
}

} // namespace tarn
