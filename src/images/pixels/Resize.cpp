/*
 * Resizes images, as a whole or in nine parts whose borders stay in place. AxisTaps first works
 * out which source columns and rows each destination position reads, and Resample then fills the
 * target in parallel strips, using the nearest or bilinear loop for the pixel format. MakeResized
 * and Resize3x3 share this path, with one band per axis and with three. DrawFrom3x3 instead draws
 * nine separately stretched parts onto the image through DrawFrom.
 */
#include "base/Errors.h"
#include "base/Log.h"
#include "base/Parallel.h"
#include "base/Scalar.h"
#include "images/pixels/PixelFormat.h"

#include <cstring>
#include <vector>

namespace tarn {
namespace {

using enum TResizeInterpolation;

/// Where a destination column or row looks in the source: between two positions, `Fraction` past the first.
struct TTap {
    // Source indices. They are equal at the end of a band, where there is no further neighbour to
    // mix in.
    int First, Second;
    // The weight of Second; First gets the rest. The nearest loop does not use it.
    float Fraction;
};

/// The taps of one axis, for a source and a destination that are cut into as many bands by the given borders.
/// Positions scale with the whole sizes; a band only keeps its taps from leaving it.
std::vector<TTap> AxisTaps(std::span<const int> sourceBorders, std::span<const int> borders,
                           TResizeInterpolation interpolation)
{
    // Both lists start at 0 and end with the full size, and have the same number of entries. A
    // source band may be empty only if its destination band is too, as the clamp below needs a
    // valid range.
    const int64_t sourceSize = sourceBorders.back();
    const int64_t size = borders.back();

    std::vector<TTap> taps;
    taps.reserve(size);
    for (size_t band = 0; band + 1 < borders.size(); ++band)
        for (int64_t position = borders[band]; position < borders[band + 1]; ++position) {
            // Enlarging 4 to 8, position 3 maps to 1.5 and reads 1 and 2 at half weight each,
            // while position 7 maps to 3.5 and reads 3 twice.
            const float exact = double(position * sourceSize) / size;
            // Nearest uses integer division, which stays exact where a float would round large
            // positions.
            const int64_t whole = interpolation == riNearest ? position * sourceSize / size : int64_t(exact);
            const int last = sourceBorders[band + 1] - 1;
            // Rounded borders can put a position just outside its band. With 10 columns scaled to
            // 15 and a left band of 3 scaled to 4, position 4 maps to 2, which belongs to the
            // corner, and is moved to 3.
            const int first = std::clamp<int64_t>(whole, sourceBorders[band], last);
            taps.push_back({first, std::min(first + 1, last), exact - std::trunc(exact)});
        }
    return taps;
}

template <class TFormat>
void ResampleNearest(const TTarnImage& source, TTarnImage& target, size_t firstRow, std::span<const TTap> columns,
                     std::span<const TTap> rows)
{
    // The output pointer runs on from row to row, so `columns` must have one tap for each target
    // column, and `rows` must start with the tap of `firstRow`.
    auto* output = TFormat::Row(target, firstRow);
    for (const TTap& row : rows) {
        const auto* sourceRow = TFormat::Row(source, row.First);
        for (const TTap& column : columns) {
            std::memcpy(output, sourceRow + size_t(column.First) * TFormat::Components, TFormat::PixelSize);
            output += TFormat::Components;
        }
    }
}

template <class TFormat>
void ResampleBilinear(const TTarnImage& source, TTarnImage& target, size_t firstRow, std::span<const TTap> columns,
                      std::span<const TTap> rows)
{
    auto* output = TFormat::Row(target, firstRow);
    for (const TTap& row : rows) {
        const auto* lower = TFormat::Row(source, row.First);
        const auto* upper = TFormat::Row(source, row.Second);
        const float ty = row.Fraction;

        for (const TTap& column : columns) {
            const size_t left = size_t(column.First) * TFormat::Components;
            const size_t right = size_t(column.Second) * TFormat::Components;
            const float tx = column.Fraction;
            // The weights are in the order of the pixels listed after them and add up to 1: tx
            // 0.25 and ty 0.5 give 0.125, 0.375, 0.375 and 0.125. Alpha is mixed in the same way
            // as the colours.
            TFormat::Mix(output, {tx * ty, (1 - tx) * ty, (1 - tx) * (1 - ty), tx * (1 - ty)},
                         {upper + right, upper + left, lower + left, lower + right});
            output += TFormat::Components;
        }
    }
}

// The source's format is used for both images, so the target must have the same class, and its
// size must match the numbers of taps.
void Resample(const TTarnImage& source, TTarnImage& target, std::span<const TTap> columns, std::span<const TTap> rows,
              TResizeInterpolation interpolation)
{
    if (interpolation != riNearest && interpolation != riBilinear)
        throw EInternalError("Unknown Interpolation for InternalResize");
    if (source.IsEmpty())
        return;

    constexpr size_t PixelsPerStrip = 1 << 17;
    // The added 1 guarantees at least one row per strip, however wide the image is. With 1024
    // columns a strip has 131072 / 1024 + 1 = 129 rows.
    const size_t stripHeight = PixelsPerStrip / std::max<size_t>(columns.size(), 1) + 1;
    // The strips cover separate target rows and only read the source, so they need no locking. The
    // last one may be shorter: 1000 rows make 8 strips, the last with 97 rows.
    ParallelFor(DivRoundUp(rows.size(), stripHeight), [&](size_t index) {
        const size_t firstRow = index * stripHeight;
        const auto strip = rows.subspan(firstRow, std::min(stripHeight, rows.size() - firstRow));
        VisitPixelFormat(source, [&]<class TFormat>(TFormat) {
            if (interpolation == riNearest)
                ResampleNearest<TFormat>(source, target, firstRow, columns, strip);
            else
                ResampleBilinear<TFormat>(source, target, firstRow, columns, strip);
        });
    });
}

TResizeInterpolation SupportedInterpolation(TResizeInterpolation interpolation)
{
    if (interpolation == riNearest || interpolation == riBilinear)
        return interpolation;

    WritelnWarning("", "Interpolation {} is not supported, using bilinear instead", static_cast<int>(interpolation));
    return riBilinear;
}

/// The widths of the outer bands of an image that is cut into nine parts.
struct TCorners {
    // The order is that of the vector's X, Y, Z and W, clockwise from the top.
    int Top, Right, Bottom, Left;

    explicit TCorners(const TVector4Integer& corners)
        : Top(corners.X), Right(corners.Y), Bottom(corners.Z), Left(corners.W)
    {}

    // The comparison is strict, so the centre keeps at least one column and one row. Zero bands
    // are allowed, negative ones are not.
    bool LeaveCenter(int64_t width, int64_t height) const
    {
        return std::min({Top, Right, Bottom, Left}) >= 0 && int64_t{Left} + Right < width &&
               int64_t{Bottom} + Top < height;
    }

    // Width 100 with Left 10 and Right 20 gives 0, 10, 80, 100. Rows are listed from the bottom
    // up, so Bottom comes first there.
    std::array<int, 4> ColumnBorders(int width) const { return {0, Left, width - Right, width}; }
    std::array<int, 4> RowBorders(int height) const { return {0, Bottom, height - Top, height}; }

    // Column 0 and row 0 are the bottom left corner. The result is shifted to where `whole`
    // begins.
    TRectangle Part(int column, int row, const TRectangle& whole) const
    {
        const auto columns = ColumnBorders(whole.Width);
        const auto rows = RowBorders(whole.Height);
        return TRectangle(columns[column], rows[row], columns[column + 1] - columns[column], rows[row + 1] - rows[row])
            .Translate(whole.LeftBottom());
    }

    std::string ToString() const { return FormatDot("{} {} {} {}", Top, Right, Bottom, Left); }
};

void DrawStretched(TTarnImage& destination, const TRectangle& rect, const TTarnImage& source,
                   const TRectangle& sourceRect, TDrawMode mode, TResizeInterpolation interpolation)
{
    if (rect.Width == sourceRect.Width && rect.Height == sourceRect.Height)
        return destination.DrawFrom(source, rect.Left, rect.Bottom, sourceRect, mode);

    // Cutting the part out first keeps bilinear interpolation from mixing in pixels of the
    // neighbouring parts.
    const auto part = source.MakeExtracted(sourceRect.Left, sourceRect.Bottom, sourceRect.Width, sourceRect.Height);
    part->Resize(rect.Width, rect.Height, interpolation);
    destination.DrawFrom(*part, rect.Left, rect.Bottom, mode);
}

} // namespace

std::unique_ptr<TTarnImage> TTarnImage::MakeResized(uint32_t width, uint32_t height,
                                                    TResizeInterpolation interpolation) const
{
    interpolation = SupportedInterpolation(interpolation);

    // A size of 0 keeps the current one; the other dimension is not adjusted to preserve the
    // proportions.
    auto resized = CreateImage(Class(), width != 0 ? width : Width(), height != 0 ? height : Height());
    resized->SetUrl(Url());
    resized->AssignProperties(*this);
    if (IsEmpty())
        return resized;

    // One band spans the whole axis, so the clamping only acts at the image's edges.
    const auto taps = [&](int sourceSize, int size) {
        return AxisTaps(std::array{0, sourceSize}, std::array{0, size}, interpolation);
    };
    Resample(*this, *resized, taps(Width(), resized->Width()), taps(Height(), resized->Height()), interpolation);
    return resized;
}

void TTarnImage::Resize(uint32_t width, uint32_t height, TResizeInterpolation interpolation)
{
    // Checked before the sizes are compared, so an unsupported value is reported even if nothing
    // is resized. MakeResized then gets a supported one and does not warn again.
    interpolation = SupportedInterpolation(interpolation);
    if ((width != 0 && width != Width()) || (height != 0 && height != Height()))
        SwapPixels(*MakeResized(width, height, interpolation));
}

// Returns the corners scaled to the new size, which the caller needs for later use of the image.
// Here 0 does not mean the current size: unless the image already has that size, it leaves no
// centre and throws.
TVector4Integer TTarnImage::Resize3x3(uint32_t width, uint32_t height, const TVector4Integer& corners,
                                      TResizeInterpolation interpolation)
{
    if (width == Width() && height == Height())
        return corners;

    // Rounds towards zero: a band of 3 in a width of 10 becomes 4 at width 15. The maximum avoids
    // dividing by zero for an empty image, which the check below then rejects.
    const auto scaleX = [&](int64_t band) { return int(band * width / std::max(Width(), 1u)); };
    const auto scaleY = [&](int64_t band) { return int(band * height / std::max(Height(), 1u)); };
    const TCorners from(corners);
    const TVector4Integer scaled(scaleY(from.Top), scaleX(from.Right), scaleY(from.Bottom), scaleX(from.Left));
    const TCorners to(scaled);

    if (!from.LeaveCenter(Width(), Height()) || !to.LeaveCenter(width, height))
        throw EError("TTarnImage.Resize3x3: Cannot resize image with corners because corners are larger then image "
                     "size. Source corners: {}, source size: {}x{}, destination corners: {}, destination size: {}x{}",
                     from.ToString(), Width(), Height(), to.ToString(), width, height);

    // The interpolation is passed on as given, so an unsupported one makes Resample throw instead
    // of falling back to bilinear.
    const auto resized = CreateImage(Class(), width, height);
    Resample(*this, *resized, AxisTaps(from.ColumnBorders(Width()), to.ColumnBorders(width), interpolation),
             AxisTaps(from.RowBorders(Height()), to.RowBorders(height), interpolation), interpolation);
    SwapPixels(*resized);
    return scaled;
}

void TTarnImage::DrawFrom3x3(const TRectangle& destinationRect, const TTarnImage& source,
                             const TVector4Integer& sourceCorners, TDrawMode mode, TResizeInterpolation interpolation)
{
    // The corners keep their size in pixels, unlike in Resize3x3, so the same values must fit both
    // the source and the destination rectangle. If they do not, the call logs this and draws
    // nothing.
    const TCorners corners(sourceCorners);
    if (!corners.LeaveCenter(source.Width(), source.Height()) ||
        !corners.LeaveCenter(int(destinationRect.Width), int(destinationRect.Height))) {
        WritelnLog(
            "TTarnImage.Dest3x3",
            "Image corners are too large to draw it: corners are {}, image size is {} {}, draw area size is {} {}",
            corners.ToString(), source.Width(), source.Height(), destinationRect.Width, destinationRect.Height);
        return;
    }

    // The corner parts have equal sizes on both sides and are drawn unscaled. The sides stretch
    // along one axis and the centre along both. Parts of zero width or height draw nothing.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            DrawStretched(*this, corners.Part(column, row, destinationRect), source,
                          corners.Part(column, row, source.Rect()), mode, interpolation);
}

} // namespace tarn
