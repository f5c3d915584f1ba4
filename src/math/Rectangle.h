#pragma once

#include "math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarn {

enum class THorizontalPosition { hpLeft, hpMiddle, hpRight };

enum class TVerticalPosition { vpBottom, vpMiddle, vpTop };

/// What TRectangle and TFloatRectangle have in common. Both are anchored at the left-bottom corner, with Y growing
/// upwards, and their operations return new rectangles.
///
/// Sums are formed in TSize, so those of the integer rectangle wrap instead of overflowing.
template <class TSelf, class TPosition, class TSize>
struct TGenericRectangle {
    using TPoint = TVector<TPosition, 2>;

    TPosition Left{}, Bottom{};
    TSize Width{}, Height{};

    constexpr TGenericRectangle() = default;
    constexpr TGenericRectangle(TPosition left, TPosition bottom, TSize width, TSize height)
        : Left(left), Bottom(bottom), Width(width), Height(height)
    {}

    constexpr TPosition Right() const { return Left + Width; }
    constexpr TPosition Top() const { return Bottom + Height; }
    constexpr TPoint LeftBottom() const { return {Left, Bottom}; }
    constexpr TPoint Center() const { return TPoint(Left + Width / 2, Bottom + Height / 2); }

    constexpr void SetLeftBottom(const TPoint& point)
    {
        Left = point.X;
        Bottom = point.Y;
    }

    /// A rectangle of the given size with the same centre.
    constexpr TSelf CenterInside(TSize width, TSize height) const
    {
        return TSelf(Left + Half(Width - width), Bottom + Half(Height - height), width, height);
    }

    constexpr TSelf Translate(const TPoint& shift) const
    {
        return TSelf(Left + TSize(shift.X), Bottom + TSize(shift.Y), Width, Height);
    }

    /// Moves every side outwards. An axis that would get a negative size collapses to its centre.
    constexpr TSelf Grow(TPosition deltaX, TPosition deltaY) const
    {
        TSelf result(Left - TSize(deltaX), Bottom - TSize(deltaY), Width + 2 * TSize(deltaX),
                     Height + 2 * TSize(deltaY));
        if (TPosition(result.Width) < 0)
            result = TSelf(Center().X, result.Bottom, 0, result.Height);
        if (TPosition(result.Height) < 0)
            result = TSelf(result.Left, Center().Y, result.Width, 0);
        return result;
    }

    constexpr TSelf Grow(TPosition delta) const { return Grow(delta, delta); }

    constexpr TSelf GrowLeft(TPosition delta) const
    {
        return TSelf(Left - TSize(delta), Bottom, Width + delta, Height);
    }
    constexpr TSelf GrowBottom(TPosition delta) const
    {
        return TSelf(Left, Bottom - TSize(delta), Width, Height + delta);
    }
    constexpr TSelf GrowRight(TPosition delta) const { return TSelf(Left, Bottom, Width + delta, Height); }
    constexpr TSelf GrowTop(TPosition delta) const { return TSelf(Left, Bottom, Width, Height + delta); }

    /// What is left without a strip at one side. Here and below, a strip is never larger than the rectangle.
    constexpr TSelf RemoveLeft(TSize width) const
    {
        return TSelf(Left + StripWidth(width), Bottom, Width - StripWidth(width), Height);
    }
    constexpr TSelf RemoveBottom(TSize height) const
    {
        return TSelf(Left, Bottom + StripHeight(height), Width, Height - StripHeight(height));
    }
    constexpr TSelf RemoveRight(TSize width) const { return TSelf(Left, Bottom, Width - StripWidth(width), Height); }
    constexpr TSelf RemoveTop(TSize height) const { return TSelf(Left, Bottom, Width, Height - StripHeight(height)); }

    /// The strip at one side.
    constexpr TSelf LeftPart(TSize width) const { return TSelf(Left, Bottom, StripWidth(width), Height); }
    constexpr TSelf BottomPart(TSize height) const { return TSelf(Left, Bottom, Width, StripHeight(height)); }
    constexpr TSelf RightPart(TSize width) const
    {
        return TSelf(Left + (Width - StripWidth(width)), Bottom, StripWidth(width), Height);
    }
    constexpr TSelf TopPart(TSize height) const
    {
        return TSelf(Left, Bottom + (Height - StripHeight(height)), Width, StripHeight(height));
    }

    /// Resizes in proportion; the left-bottom corner stays.
    TSelf ScaleToWidth(TSize newWidth) const;
    TSelf ScaleToHeight(TSize newHeight) const;

    /// The largest rectangle of these proportions inside the parent.
    TSelf FitInside(const TSelf& parent, THorizontalPosition horizontal = THorizontalPosition::hpMiddle,
                    TVerticalPosition vertical = TVerticalPosition::vpMiddle) const;

    /// The Left or Bottom that puts a side of this rectangle at an offset from a side of the other.
    TPosition AlignCore(THorizontalPosition thisSide, const TSelf& other, THorizontalPosition otherSide,
                        TPosition offset = 0) const;
    TPosition AlignCore(TVerticalPosition thisSide, const TSelf& other, TVerticalPosition otherSide,
                        TPosition offset = 0) const;

    /// This rectangle moved to where AlignCore says.
    TSelf Align(THorizontalPosition thisSide, const TSelf& other, THorizontalPosition otherSide,
                TPosition offset = 0) const;
    TSelf Align(TVerticalPosition thisSide, const TSelf& other, TVerticalPosition otherSide,
                TPosition offset = 0) const;

    /// The two have a point in common.
    bool Collides(const TSelf& other) const;

    /// The smallest rectangle that holds both.
    TSelf operator+(const TSelf& other) const;

    /// The intersection.
    TSelf operator*(const TSelf& other) const;

    /// Exactly equal, or both empty.
    friend constexpr bool operator==(const TSelf& a, const TSelf& b)
    {
        if (a.IsEmpty() || b.IsEmpty())
            return a.IsEmpty() == b.IsEmpty();
        return a.Left == b.Left && a.Bottom == b.Bottom && a.Width == b.Width && a.Height == b.Height;
    }

private:
    constexpr const TSelf& Self() const { return static_cast<const TSelf&>(*this); }
    constexpr TSize StripWidth(TSize width) const { return std::min(width, Width); }
    constexpr TSize StripHeight(TSize height) const { return std::min(height, Height); }

    /// Halves a difference of sizes, which may stand for a negative number.
    static constexpr TSize Half(TSize size) { return TSize(TPosition(size) / 2); }
};

/// A rectangle of pixels. Right and Top are the first column and row outside it.
struct TRectangle : TGenericRectangle<TRectangle, int32_t, uint32_t> {
    using TGenericRectangle::TGenericRectangle;

    static constexpr TRectangle Empty() { return {0, 0, 0, 0}; }
    constexpr bool IsEmpty() const { return Width == 0 || Height == 0; }

    constexpr bool Contains(int32_t x, int32_t y) const { return x >= Left && x < Right() && y >= Bottom && y < Top(); }
    constexpr bool Contains(const TVector2Integer& point) const { return Contains(point.X, point.Y); }
    bool Contains(const TVector2& point) const;

    /// The nearest column or row inside.
    constexpr int32_t ClampX(int32_t x) const
    {
        return x < Left ? Left : x >= int64_t{Left} + Width ? int32_t(Left + Width - 1) : x;
    }
    constexpr int32_t ClampY(int32_t y) const
    {
        return y < Bottom ? Bottom : y >= int64_t{Bottom} + Height ? int32_t(Bottom + Height - 1) : y;
    }

    TRectangle ScaleAroundCenter(float factor) const;

    /// Scales position and size, rounding outwards.
    TRectangle ScaleAround0(float factor) const;
    uint32_t ScaleWidthAround0(float factor) const { return ScaleAround0(factor).Width; }
    uint32_t ScaleHeightAround0(float factor) const { return ScaleAround0(factor).Height; }

    constexpr bool Equals(const TRectangle& other) const { return *this == other; }
    std::string ToString() const;
};

/// A rectangle that includes all its edges. Only a negative size makes it empty: it may be a line or a point.
struct TFloatRectangle : TGenericRectangle<TFloatRectangle, float, float> {
    using TGenericRectangle::TGenericRectangle;

    static constexpr TFloatRectangle Empty() { return {0, 0, -1, -1}; }
    constexpr bool IsEmpty() const { return Width < 0 || Height < 0; }

    bool Contains(float x, float y) const;
    bool Contains(const TVector2& point) const { return Contains(point.X, point.Y); }

    /// Every rectangle contains an empty one.
    bool Contains(const TFloatRectangle& other) const;

    bool CollidesDisc(const TVector2& center, float radius) const;

    /// An axis with a negative size stays as it is.
    TFloatRectangle ScaleAroundCenter(float factor) const;
    TFloatRectangle ScaleAround0(float factor) const;

    /// The smallest rectangle that holds this one and the point.
    [[nodiscard]] TFloatRectangle Include(const TVector2& point) const;

    /// Left, bottom, right and top, as X3D fields hold a rectangle.
    constexpr TVector4 ToX3DVector() const { return {Left, Bottom, Right(), Top()}; }
    static constexpr TFloatRectangle FromX3DVector(const TVector4& v) { return {v.X, v.Y, v.Z - v.X, v.W - v.Y}; }

    /// Rounds position and size, ties to even.
    TRectangle Round() const;

    /// Appends the corners counter-clockwise, from the left-bottom one.
    void AddToCoords(std::vector<TVector2>& coords) const;
    void AddToCoords(std::vector<TVector3>& coords, float z) const;

    /// Equal within epsilon (0 for the default tolerance), or both empty.
    bool Equals(const TFloatRectangle& other, float epsilon = 0) const;
    constexpr bool PerfectlyEquals(const TFloatRectangle& other) const { return *this == other; }

    std::string ToString() const;
};

constexpr TRectangle Rectangle(int32_t left, int32_t bottom, uint32_t width, uint32_t height)
{
    return {left, bottom, width, height};
}
constexpr TFloatRectangle FloatRectangle(float left, float bottom, float width, float height)
{
    return {left, bottom, width, height};
}
constexpr TFloatRectangle FloatRectangle(const TVector2& leftBottom, float width, float height)
{
    return {leftBottom.X, leftBottom.Y, width, height};
}

constexpr TFloatRectangle FloatRectangle(const TRectangle& r)
{
    return r.IsEmpty() ? TFloatRectangle::Empty() : TFloatRectangle(r.Left, r.Bottom, r.Width, r.Height);
}

} // namespace tarn
