#include "images/Image.h"

#include <vector>

namespace tarn {
namespace {

/// Where a pixel looks for an opaque one. At equal distances the earlier direction wins.
constexpr TVector2Integer SearchDirections[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

constexpr uint32_t Unreachable = std::numeric_limits<uint32_t>::max();

struct TOpaqueHit {
    uint32_t Distance = Unreachable;
    TVector3Byte Color;
};

/// The first opaque pixel that each pixel meets in one direction; a walk that reaches the border slides along it.
/// Going against the direction, each answer follows from that of the next pixel, so the time is linear.
void FindOpaque(const TVector4Byte* pixels, int width, int height, const TVector2Integer& direction,
                std::vector<TOpaqueHit>& hits)
{
    for (int row = 0; row < height; ++row) {
        const int y = direction.Y > 0 ? height - 1 - row : row;
        const size_t nextY = std::clamp(y + direction.Y, 0, height - 1);

        for (int column = 0; column < width; ++column) {
            const int x = direction.X > 0 ? width - 1 - column : column;
            const size_t index = size_t(y) * width + x;
            const size_t next = nextY * width + std::clamp(x + direction.X, 0, width - 1);

            if (pixels[index].W == 255)
                hits[index] = {0, pixels[index].RGB()};
            else if (next == index || hits[next].Distance == Unreachable)
                hits[index] = {};
            else
                hits[index] = {hits[next].Distance + 1, hits[next].Color};
        }
    }
}

void BleedLayer(TVector4Byte* pixels, int width, int height)
{
    std::vector<TOpaqueHit> hits(size_t(width) * height);
    std::vector<uint32_t> nearest(hits.size(), Unreachable);

    for (const TVector2Integer& direction : SearchDirections) {
        FindOpaque(pixels, width, height, direction, hits);
        for (size_t i = 0; i < hits.size(); ++i)
            if (const TOpaqueHit& hit = hits[i]; hit.Distance < nearest[i]) {
                nearest[i] = hit.Distance;
                pixels[i] = {hit.Color.X, hit.Color.Y, hit.Color.Z, pixels[i].W};
            }
    }
}

} // namespace

void TTarnImage::AlphaBleed()
{
    auto* image = dynamic_cast<TRGBAlphaImage*>(this);
    if (!image || IsEmpty())
        return;

    for (uint32_t z = 0; z < Depth(); ++z)
        BleedLayer(image->RowPtr(0, z), Width(), Height());
}

std::unique_ptr<TTarnImage> TTarnImage::MakeAlphaBleed() const
{
    auto copy = MakeCopy();
    copy->AlphaBleed();
    return copy;
}

} // namespace tarn
