/*
 * Paints soft-edged ellipses, rectangles and lines, and flood fills. The shape methods supply a
 * bounding box and a coverage function to PaintShape, which clips the box to the image, evaluates
 * the function for a row of pixels at a time and hands the results to PaintRow. PaintRow composes
 * the colour over the pixels in the image's own format, using the coverage times the colour's W as
 * alpha. FloodFill does not use this path: it spreads from a start pixel through GetColors and
 * SetColors.
 */
#include "images/pixels/PixelFormat.h"

#include <vector>

// A shape is a function that tells how much of the pixel at a column and row it covers.

namespace tarn {
namespace {

/// All four edges are included.
struct TBounds {
    double Left, Bottom, Right, Top;

    TBounds Grow(double delta) const { return {Left - delta, Bottom - delta, Right + delta, Top + delta}; }
};

// Accepts the corners in either order. A box wholly left of the image comes out inverted, such as
// Left 0 and Right -5, and PaintShape then finds no columns. A frame that reaches past the image
// is drawn along the image's edge, because the box is cut here first.
TBounds BoundsInImage(const TTarnImage& image, float x1, float y1, float x2, float y2)
{
    return {std::max(std::min(x1, x2), 0.0f), std::max(std::min(y1, y2), 0.0f),
            std::min<double>(std::max(x1, x2), image.Width()), std::min<double>(std::max(y1, y2), image.Height())};
}

// Returns TFormat::Colors samples, as many as ComposeOver reads. W is left out because PaintRow
// turns it into the blend alpha.
template <class TFormat>
auto PaintSamples(const TTarnColor& color)
{
    using TSample = typename TFormat::TSample;
    if constexpr (TFormat::IsFloat && TFormat::Colors == 1)
        return std::array{GrayscaleValue(color)};
    else if constexpr (TFormat::IsFloat)
        return std::array{color.X, color.Y, color.Z};
    else if constexpr (TFormat::Colors == 1)
        return std::array{GrayscaleValue(Vector3Byte(color.RGB()))};
    else
        return std::array{Trunc<TSample>(color.X * 255.0), Trunc<TSample>(color.Y * 255.0),
                          Trunc<TSample>(color.Z * 255.0)};
}

// The coverage at index i belongs to column x + i. The colour is converted once per row rather
// than for each pixel.
void PaintRow(TTarnImage& image, int x, int y, std::span<const float> coverages, const TTarnColor& color)
{
    VisitPixelFormat(image, [&]<class TFormat>(TFormat) {
        const auto paint = PaintSamples<TFormat>(color);
        auto* pixel = TFormat::Pixel(image, x, y);
        for (const float coverage : coverages) {
            // A shape without size may give NaN, which paints nothing.
            if (coverage > 0)
                ComposeOver<TFormat>(pixel, paint.data(), color.W * std::min(coverage, 1.0f));
            // Must run for skipped pixels too, or the later coverages would land on the wrong
            // columns.
            pixel += TFormat::Components;
        }
    });
}

void PaintShape(TTarnImage& image, const TBounds& bounds, const TTarnColor& color, auto coverageAt)
{
    const int left = std::max(Round(bounds.Left), 0);
    const int right = std::min(Round(bounds.Right), int(image.Width()) - 1);
    const int top = std::min(Round(bounds.Top), int(image.Height()) - 1);
    // Needed before the buffer is allocated, since a negative count would turn into a huge size.
    // Rows need no such check: the loop does not run when they are out of range.
    if (left > right || image.IsEmpty())
        return;

    std::vector<float> coverages(right - left + 1);
    for (int row = std::max(Round(bounds.Bottom), 0); row <= top; ++row) {
        for (int column = left; column <= right; ++column)
            coverages[column - left] = coverageAt(column, row);
        PaintRow(image, left, row, coverages, color);
    }
}

struct TEllipse {
    double X, Y, RadiusX, RadiusY;

    TBounds Bounds() const { return {X - RadiusX, Y - RadiusY, X + RadiusX, Y + RadiusY}; }

    /// Rises from 0 at the edge to 1 about half a pixel inside of it.
    float Coverage(double column, double row) const
    {
        // The depth is 1 at the centre and 0 on the edge. On a circle of radius 10, a pixel 9 from
        // the centre has depth 0.19 and a soft edge of 0.2, so its coverage is 0.95; at 9.5 it is
        // about 0.49.
        const float depth = float(1 - Sqr((row - Y) / RadiusY)) - Sqr((column - X) / RadiusX);
        const float softEdge = 1 / RadiusX + 1 / RadiusY;
        return std::clamp(depth / softEdge, 0.0f, 1.0f);
    }
};

double DistanceOutside(double position, double low, double high)
{
    return position < low ? low - position : position > high ? position - high : 1;
}

/// The square root of the coverage.
float FrameStrength(const TBounds& box, double width, double column, double row)
{
    if (column < box.Left)
        return box.Left - column;
    if (row < box.Bottom)
        return box.Bottom - row;
    if (column > box.Right)
        return column - box.Right;
    if (row > box.Top)
        return row - box.Top;

    // Inside the box the distance to the nearest edge decides: less than `width` is solid frame.
    const double depths[] = {column - box.Left, row - box.Bottom, box.Right - column, box.Top - row};
    if (*std::min_element(std::begin(depths), std::end(depths)) < width)
        return 1;
    // Fades out over one more pixel. With width 2, a depth of 2.25 gives 0.75, which Rectangle
    // squares to about 0.56. Deeper pixels get 0 and stay untouched.
    for (const double depth : depths)
        if (depth < width + 1)
            return width + 1 - depth;
    return 0;
}

} // namespace

void TTarnImage::FillEllipse(float x, float y, float radiusX, float radiusY, const TTarnColor& color)
{
    const TEllipse ellipse{x, y, radiusX, radiusY};
    PaintShape(*this, ellipse.Bounds(), color, [&](int column, int row) { return ellipse.Coverage(column, row); });
}

void TTarnImage::Ellipse(float x, float y, float radiusX, float radiusY, float width, const TTarnColor& color)
{
    const TEllipse outer{x, y, radiusX, radiusY};
    const TEllipse hole{x, y, radiusX - width, radiusY - width};
    // A width that reaches a radius leaves no hole, as with radius 5 and width 5. Coverage divides
    // by the radii and squares them, so zero or negative ones must not get there.
    if (hole.RadiusX <= 0 || hole.RadiusY <= 0)
        return FillEllipse(x, y, radiusX, radiusY, color);

    PaintShape(*this, outer.Bounds(), color,
               [&](int column, int row) { return outer.Coverage(column, row) * (1 - hole.Coverage(column, row)); });
}

void TTarnImage::FillRectangle(float x1, float y1, float x2, float y2, const TTarnColor& color)
{
    const TBounds box = BoundsInImage(*this, x1, y1, x2, y2);
    PaintShape(*this, box.Grow(1), color, [&](int column, int row) {
        return Sqr(std::min(DistanceOutside(column, box.Left, box.Right), DistanceOutside(row, box.Bottom, box.Top)));
    });
}

void TTarnImage::Rectangle(float x1, float y1, float x2, float y2, float width, const TTarnColor& color)
{
    const TBounds box = BoundsInImage(*this, x1, y1, x2, y2);
    PaintShape(*this, box.Grow(1), color,
               [&](int column, int row) { return Sqr(FrameStrength(box, width, column, row)); });
}

void TTarnImage::Line(float x1, float y1, float x2, float y2, float width, const TTarnColor& color)
{
    const TVector2 start(x1, y1);
    const TVector2 end(x2, y2);
    const TVector2 direction = (end - start).Normalize();
    const float length = DotProduct(end - start, direction);

    // Coverage falls with the squared distance, over a band beyond the solid core.
    const double core = Sqr(width / 2);
    // Width 1 gives a core of 0.25 and a band of 1.5: full coverage up to distance 0.5, half at
    // distance 1 and none from about 1.32 on. PaintRow handles results above 1 or below 0.
    const double band = width + 0.5f;

    // The margin squared is core + width + 1, more than core + band, so the box does not cut off
    // the faded edge.
    PaintShape(*this, BoundsInImage(*this, x1, y1, x2, y2).Grow(width / 2 + 1), color, [&](int column, int row) {
        const TVector2 point(column, row);
        const float along = DotProduct(point - start, direction);
        const float toStartSqr = (point - start).LengthSqr();
        // Beyond the ends the distance to the end point counts, which rounds the caps. In between,
        // Pythagoras gives it: from (0, 0) to (10, 0), the point (4, 3) has 25 - 16 = 9.
        const float distanceSqr = along < 0        ? toStartSqr
                                  : along > length ? (point - end).LengthSqr()
                                                   : toStartSqr - Sqr(double{along});
        return (core + band - distanceSqr) / band;
    });
}

void TTarnImage::FloodFill(int x, int y, const TTarnColor& color, float threshold)
{
    // The casts turn negative coordinates into huge values, so one comparison checks both limits.
    const auto isInside = [&](const TVector2Integer& point) {
        return uint32_t(point.X) < Width() && uint32_t(point.Y) < Height();
    };
    if (IsEmpty() || !isInside({x, y}))
        return;

    // Read before the start pixel is painted. Neighbours are compared with this colour, not with
    // each other, so the fill does not drift along a gradient.
    const TTarnColor seedColor = GetColors(x, y);
    std::vector<bool> seen(size_t{Width()} * Height());
    seen[PixelIndex(x, y, 0)] = true;

    std::vector<TVector2Integer> pending = {{x, y}};
    while (!pending.empty()) {
        const TVector2Integer point = pending.back();
        pending.pop_back();
        SetColors(point.X, point.Y, 0, color);

        // Spreads diagonally as well. The point itself is already marked as seen.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const TVector2Integer next(point.X + dx, point.Y + dy);
                if (!isInside(next) || seen[PixelIndex(next.X, next.Y, 0)])
                    continue;
                // Marked before the comparison, so a pixel is tested and queued at most once and
                // painted pixels are not compared again. The comparison is strict: threshold 0
                // paints the start pixel alone.
                seen[PixelIndex(next.X, next.Y, 0)] = true;
                if ((GetColors(next.X, next.Y) - seedColor).Length() < threshold)
                    pending.push_back(next);
            }
    }
}

} // namespace tarn
