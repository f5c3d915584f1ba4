/*
 * Scales, aligns, combines and tests rectangles stored as a left-bottom corner with a size. The
 * shared template covers integer pixels with unsigned sizes as well as floats, so its arithmetic
 * has to work when a size cannot be negative. Empty rectangles are handled apart nearly
 * everywhere, since their numbers must not leak into a result. Integer scaling rounds to whole
 * pixels, while the float version keeps fractions and treats a negative size as a mark to
 * preserve.
 */
#include "math/Rectangle.h"

#include "base/text/Format.h"

#include <algorithm>

namespace tarn {
namespace {

/// size * numerator / denominator, without overflow in between. Integers give 0 for a zero denominator.
uint32_t InProportion(uint32_t size, uint32_t numerator, uint32_t denominator)
{
    // Widening comes before the multiplication, and the division rounds down: size 3 scaled by 100
    // / 200 gives 1.
    return denominator == 0 ? 0 : uint32_t(uint64_t{size} * numerator / denominator);
}

float InProportion(float size, float numerator, float denominator)
{
    return float(double(size) * numerator / denominator);
}

/// How far a side lies from the left or bottom edge.
template <class TSide, class TSize>
TSize SideOffset(TSide side, TSize size)
{
    // The enumerators of both position types index this array, so their order must stay left or
    // bottom, middle, right or top. An integer middle rounds down.
    const TSize offsets[] = {0, size / 2, size};
    return offsets[int(side)];
}

} // namespace

template <class TSelf, class TPosition, class TSize>
TSelf TGenericRectangle<TSelf, TPosition, TSize>::ScaleToWidth(TSize newWidth) const
{
    return Self().IsEmpty() ? TSelf::Empty() : TSelf(Left, Bottom, newWidth, InProportion(Height, newWidth, Width));
}

template <class TSelf, class TPosition, class TSize>
TSelf TGenericRectangle<TSelf, TPosition, TSize>::ScaleToHeight(TSize newHeight) const
{
    return Self().IsEmpty() ? TSelf::Empty() : TSelf(Left, Bottom, InProportion(Width, newHeight, Height), newHeight);
}

template <class TSelf, class TPosition, class TSize>
TSelf TGenericRectangle<TSelf, TPosition, TSize>::FitInside(const TSelf& parent, THorizontalPosition horizontal,
                                                            TVerticalPosition vertical) const
{
    // Starts with the parent's size and shrinks one side only. A 200x100 rectangle in a 100x100
    // parent compares 1 with 2, so the width stays 100 and the height becomes 100 * 100 / 200 =
    // 50. The ratios are taken in double because integer division would drop their fractions.
    TSelf result = parent;
    if (double(parent.Width) / parent.Height > double(Width) / Height)
        result.Width = InProportion(Width, parent.Height, Height);
    else
        result.Height = InProportion(Height, parent.Width, Width);
    return result.Align(horizontal, parent, horizontal).Align(vertical, parent, vertical);
}

template <class TSelf, class TPosition, class TSize>
TPosition TGenericRectangle<TSelf, TPosition, TSize>::AlignCore(THorizontalPosition thisSide, const TSelf& other,
                                                                THorizontalPosition otherSide, TPosition offset) const
{
    // For integers this runs in unsigned arithmetic, which wraps and comes out right once
    // converted back. Centring a width of 30 on a width of 10 at 0 computes 5 - 15, which wraps
    // and ends as a left edge of -10.
    return other.Left + TSize(offset) + (SideOffset(otherSide, other.Width) - SideOffset(thisSide, Width));
}

template <class TSelf, class TPosition, class TSize>
TPosition TGenericRectangle<TSelf, TPosition, TSize>::AlignCore(TVerticalPosition thisSide, const TSelf& other,
                                                                TVerticalPosition otherSide, TPosition offset) const
{
    return other.Bottom + TSize(offset) + (SideOffset(otherSide, other.Height) - SideOffset(thisSide, Height));
}

template <class TSelf, class TPosition, class TSize>
TSelf TGenericRectangle<TSelf, TPosition, TSize>::Align(THorizontalPosition thisSide, const TSelf& other,
                                                        THorizontalPosition otherSide, TPosition offset) const
{
    return TSelf(AlignCore(thisSide, other, otherSide, offset), Bottom, Width, Height);
}

template <class TSelf, class TPosition, class TSize>
TSelf TGenericRectangle<TSelf, TPosition, TSize>::Align(TVerticalPosition thisSide, const TSelf& other,
                                                        TVerticalPosition otherSide, TPosition offset) const
{
    return TSelf(Left, AlignCore(thisSide, other, otherSide, offset), Width, Height);
}

template <class TSelf, class TPosition, class TSize>
bool TGenericRectangle<TSelf, TPosition, TSize>::Collides(const TSelf& other) const
{
    // Whether a shared edge counts as a collision depends on what IsEmpty says of a common part
    // with zero size.
    return !(*this * other).IsEmpty();
}

template <class TSelf, class TPosition, class TSize>
TSelf TGenericRectangle<TSelf, TPosition, TSize>::operator+(const TSelf& other) const
{
    // An empty rectangle adds nothing; without these checks its position would still stretch the
    // result.
    if (Self().IsEmpty())
        return other;
    if (other.IsEmpty())
        return Self();

    const TPosition left = std::min(Left, other.Left);
    const TPosition bottom = std::min(Bottom, other.Bottom);
    // The right edge becomes a TSize before the subtraction, since the distance between two
    // int32_t edges can exceed int32_t yet fits uint32_t.
    return TSelf(left, bottom, TSize(std::max(Right(), other.Right())) - left,
                 TSize(std::max(Top(), other.Top())) - bottom);
}

template <class TSelf, class TPosition, class TSize>
TSelf TGenericRectangle<TSelf, TPosition, TSize>::operator*(const TSelf& other) const
{
    const TPosition left = std::max(Left, other.Left);
    const TPosition bottom = std::max(Bottom, other.Bottom);
    const TPosition right = std::min(Right(), other.Right());
    const TPosition top = std::min(Top(), other.Top());
    // The edges must be in order before any subtraction. Spans 0 to 10 and 20 to 30 give left 20
    // and right 10, and an unsigned 10 - 20 would wrap to a huge width.
    if (Self().IsEmpty() || other.IsEmpty() || !(left <= right && bottom <= top))
        return TSelf::Empty();

    // Rectangles that only touch share an edge but no pixel.
    const TSelf common(left, bottom, TSize(right) - left, TSize(top) - bottom);
    return common.IsEmpty() ? TSelf::Empty() : common;
}

// The member templates are defined in this source file, so other sources can link only to the
// instantiations listed here.
template struct TGenericRectangle<TRectangle, int32_t, uint32_t>;
template struct TGenericRectangle<TFloatRectangle, float, float>;

bool TRectangle::Contains(const TVector2& point) const
{
    // A double holds each int32_t exactly, so the comparisons with the edges do not round. The
    // right and top edges are excluded, which keeps a point on a common border from belonging to
    // both neighbours.
    const auto [x, y] = point.As<double>();
    return x >= Left && x < Right() && y >= Bottom && y < Top();
}

TRectangle TRectangle::ScaleAroundCenter(float factor) const
{
    return CenterInside(Round<uint32_t>(double(Width) * factor), Round<uint32_t>(double(Height) * factor));
}

TRectangle TRectangle::ScaleAround0(float factor) const
{
    const auto scaleAxis = [factor](int32_t& position, uint32_t& size) {
        // Rounding outwards would give a zero size some extent: position 1 with factor 1.5 becomes
        // 1 to 2.
        if (size == 0)
            return;
        // The end is taken before position is overwritten. It rounds up and the start rounds down,
        // so the result covers the whole scaled area: position 1, size 1 and factor 1.5 give 1 to
        // 3. The factor must not be negative, or the end would fall before the start.
        const int32_t end = Trunc(std::ceil((double(position) + size) * factor));
        position = Trunc(std::floor(double(position) * factor));
        size = uint32_t(end) - position;
    };

    TRectangle result = *this;
    scaleAxis(result.Left, result.Width);
    scaleAxis(result.Bottom, result.Height);
    return result;
}

std::string TRectangle::ToString() const
{
    return IsEmpty() ? "TRectangle: Empty" : FormatDot("TRectangle: {}x{} {}x{}", Left, Bottom, Width, Height);
}

bool TFloatRectangle::Contains(float x, float y) const
{
    // All four edges count as inside. A negative size contains nothing, as no coordinate can pass
    // both tests.
    return x >= Left && x <= double(Left) + Width && y >= Bottom && y <= double(Bottom) + Height;
}

bool TFloatRectangle::Contains(const TFloatRectangle& other) const
{
    // An empty rectangle lies inside any other, even an empty one.
    if (other.IsEmpty())
        return true;
    return !IsEmpty() && other.Left >= Left && other.Bottom >= Bottom && other.Right() <= Right() &&
           other.Top() <= Top();
}

bool TFloatRectangle::CollidesDisc(const TVector2& center, float radius) const
{
    // Must come before the clamping, because std::clamp requires its lower bound not to exceed the
    // upper one.
    if (IsEmpty())
        return false;

    const TVector2 nearest(std::clamp(center.X, Left, Right()), std::clamp(center.Y, Bottom, Top()));
    // A disc that just touches the rectangle collides. A centre inside collides whatever the
    // radius, even a negative one.
    return nearest == center || PointsDistance(nearest, center) <= radius;
}

TFloatRectangle TFloatRectangle::ScaleAroundCenter(float factor) const
{
    // A negative size is passed on unscaled; a factor of 0 would otherwise turn it into zero and
    // lose the sign.
    return CenterInside(Width < 0 ? Width : Width * factor, Height < 0 ? Height : Height * factor);
}

TFloatRectangle TFloatRectangle::ScaleAround0(float factor) const
{
    TFloatRectangle result = *this;
    if (Width >= 0) {
        result.Left = Left * factor;
        // Right() still reads the unscaled members. Left 2, width 3 and factor 2 give edges 4 and
        // 10, hence width 6.
        result.Width = Right() * factor - result.Left;
    }
    if (Height >= 0) {
        result.Bottom = Bottom * factor;
        result.Height = Top() * factor - result.Bottom;
    }
    return result;
}

TFloatRectangle TFloatRectangle::Include(const TVector2& point) const
{
    // The first point replaces an empty rectangle, so a bounding box can be grown from an empty
    // start.
    if (IsEmpty())
        return FloatRectangle(point, 0, 0);

    const auto includeOnAxis = [](float coordinate, float& position, float& size) {
        if (coordinate < position) {
            // The size grows first because it needs the old position: 5 with size 3, extended to
            // 2, becomes 2 with size 6.
            size += position - coordinate;
            position = coordinate;
        } else if (coordinate > position + size)
            size = coordinate - position;
    };

    TFloatRectangle result = *this;
    includeOnAxis(point.X, result.Left, result.Width);
    includeOnAxis(point.Y, result.Bottom, result.Height);
    return result;
}

TRectangle TFloatRectangle::Round() const
{
    if (IsEmpty())
        return TRectangle::Empty();
    // Position and size are rounded separately, so the pixel size does not change with the
    // position.
    return Rectangle(tarn::Round(Left), tarn::Round(Bottom), tarn::Round<uint32_t>(Width),
                     tarn::Round<uint32_t>(Height));
}

void TFloatRectangle::AddToCoords(std::vector<TVector2>& coords) const
{
    // Appends the corners counter-clockwise from the left-bottom one, with Y pointing up, and
    // keeps what the vector already holds.
    coords.insert(coords.end(), {{Left, Bottom}, {Right(), Bottom}, {Right(), Top()}, {Left, Top()}});
}

void TFloatRectangle::AddToCoords(std::vector<TVector3>& coords, float z) const
{
    coords.insert(coords.end(), {{Left, Bottom, z}, {Right(), Bottom, z}, {Right(), Top(), z}, {Left, Top(), z}});
}

bool TFloatRectangle::Equals(const TFloatRectangle& other, float epsilon) const
{
    // Two empty rectangles are equal whatever numbers they store.
    if (IsEmpty() || other.IsEmpty())
        return IsEmpty() == other.IsEmpty();

    const TVector4 mine(Left, Bottom, Width, Height);
    const TVector4 theirs(other.Left, other.Bottom, other.Width, other.Height);
    // An epsilon of 0 selects the comparison without a tolerance argument; it is not passed on as
    // a tolerance of zero.
    return epsilon == 0 ? tarn::Equals(mine, theirs) : tarn::Equals(mine, theirs, epsilon);
}

std::string TFloatRectangle::ToString() const
{
    if (IsEmpty())
        return "TFloatRectangle: Empty";
    return FormatDot("TFloatRectangle: {:.2f}x{:.2f} {:.2f}x{:.2f}", Left, Bottom, Width, Height);
}

} // namespace tarn
