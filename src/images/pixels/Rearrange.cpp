/*
 * Rotates, flips, tiles and cuts out images by copying whole pixels or rows as raw samples. The
 * Make methods return a new image and leave this one as it is, while the flips swap pixels in
 * place. Rotate combines both: it builds the result with MakeRotated and then swaps the pixels in.
 */
#include "images/ImageErrors.h"
#include "images/pixels/PixelFormat.h"

#include <cstring>

// The operations that move pixels without changing them.

namespace tarn {
namespace {

// `angle` counts quarter turns, not degrees: 5 has the same effect as 1.
int QuarterTurns(int angle)
{
    return DivUnsignedMod(angle, 4).Remainder;
}

template <class TFormat>
void RotatePixels(const TTarnImage& source, TTarnImage& target, int turns)
{
    const int lastX = source.Width() - 1;
    const int lastY = source.Height() - 1;
    for (int y = 0; y <= lastY; ++y)
        for (int x = 0; x <= lastX; ++x) {
            // Row 0 is the bottom one, so a single turn is clockwise. In a 3x2 source, the bottom
            // right pixel (2, 0) goes to (0, 0) after one turn, to (0, 1) after two and to (1, 2)
            // after three.
            auto* pixel = turns == 1   ? TFormat::Pixel(target, y, lastX - x)
                          : turns == 2 ? TFormat::Pixel(target, lastX - x, lastY - y)
                                       : TFormat::Pixel(target, lastY - y, x);
            std::memcpy(pixel, TFormat::Pixel(source, x, y), TFormat::PixelSize);
        }
}

/// Saturates, to a size that no image can have.
uint32_t TiledSize(uint32_t size, uint32_t tiles)
{
    // Multiplying in 32 bits would wrap 100000 * 50000 to 705032704, and the copy loop in
    // MakeTiled would then write past the rows of a too small image.
    return std::min<uint64_t>(uint64_t{size} * tiles, std::numeric_limits<uint32_t>::max());
}

} // namespace

std::unique_ptr<TTarnImage> TTarnImage::MakeRotated(int angle) const
{
    const int turns = QuarterTurns(angle);
    if (turns == 0)
        return MakeCopy();

    // Odd turns exchange width and height, which RotatePixels relies on for its target positions.
    auto rotated = turns == 2 ? CreateImage(Class(), Width(), Height()) : CreateImage(Class(), Height(), Width());
    rotated->SetUrl(Url() + "[rotated]");
    rotated->AssignProperties(*this);
    if (!IsEmpty())
        VisitPixelFormat(*this, [&]<class TFormat>(TFormat) { RotatePixels<TFormat>(*this, *rotated, turns); });
    return rotated;
}

void TTarnImage::Rotate(int angle)
{
    if (QuarterTurns(angle) == 0)
        return;

    const auto rotated = MakeRotated(angle);
    SwapPixels(*rotated);
    SetUrl(rotated->Url());
}

void TTarnImage::FlipHorizontal()
{
    if (IsEmpty())
        return;

    // Works inwards from both ends, so the middle column of an odd width stays in place.
    for (int y = 0; y < int(Height()); ++y)
        for (int left = 0, right = Width() - 1; left < right; ++left, --right)
            std::swap_ranges(PixelPtr(left, y), PixelPtr(left + 1, y), PixelPtr(right, y));
}

void TTarnImage::FlipVertical()
{
    if (IsEmpty())
        return;

    for (int bottom = 0, top = Height() - 1; bottom < top; ++bottom, --top)
        std::swap_ranges(RowPtr(bottom), RowPtr(bottom + 1), RowPtr(top));
}

std::unique_ptr<TTarnImage> TTarnImage::MakeTiled(uint32_t tileX, uint32_t tileY) const
{
    auto tiled = CreateImage(Class(), TiledSize(Width(), tileX), TiledSize(Height(), tileY));
    tiled->AssignProperties(*this);
    if (IsEmpty() || tiled->IsEmpty())
        return tiled;

    // Source rows repeat through the remainder. With a width of 4 and three tiles, the copies
    // start at columns 0, 4 and 8.
    for (uint32_t y = 0; y < tiled->Height(); ++y)
        for (uint32_t tile = 0; tile < tileX; ++tile)
            std::memcpy(tiled->PixelPtr(tile * Width(), y), RowPtr(y % Height()), RowSize());
    return tiled;
}

std::unique_ptr<TTarnImage> TTarnImage::MakeExtracted(uint32_t x0, uint32_t y0, uint32_t width, uint32_t height) const
{
    // The sum is taken in 64 bits, since a large x0 could wrap around and pass the check. Unlike
    // DrawFrom, this does not clip: the region must lie wholly inside.
    if (uint64_t{x0} + width > Width())
        throw EImagePosOutOfRange("x0 in MakeExtracted out of range");
    if (uint64_t{y0} + height > Height())
        throw EImagePosOutOfRange("y0 in MakeExtracted out of range");

    auto extracted = CreateImage(Class(), width, height);
    extracted->AssignProperties(*this);
    if (IsEmpty() || extracted->IsEmpty())
        return extracted;

    // The length is the row size of the narrower result, not of this image.
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(extracted->RowPtr(y), PixelPtr(x0, y0 + y), extracted->RowSize());
    return extracted;
}

} // namespace tarn
