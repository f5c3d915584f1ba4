/*
 * Reads the color of a texture at one coordinate on the CPU. `Color` picks a flat texture, divides
 * the coordinate by W, scales it to pixels, and then takes the nearest pixel or mixes four. Both
 * ways go through `Wrap` and `PixelAt`, which keep the indices inside the image. They need sizes
 * of at least 1, which holds because `UncompressedImage` gives null for an empty image.
 */
#include "x3d/nodes/texturing/AbstractTextureNode.h"

#include "images/Image.h"
#include "x3d/nodes/texturing/AbstractTexture2DNode.h"
#include "x3d/nodes/texturing/MultiTextureNode.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

constexpr TVector4 OpaqueWhite = {1, 1, 1, 1};

/// Brings a position, in pixels, within 0 to `size`.
double Wrap(double position, uint32_t size, bool repeat)
{
    // Without repeating, 5.5 in a size of 4 becomes 4, and -1 becomes 0.
    return std::clamp<double>(repeat ? FloatModulo(position, size) : position, 0, size);
}

int PixelAt(double wrappedPosition, uint32_t size)
{
    // `Wrap` can give `size` itself, one past the last pixel: 4 in a size of 4 becomes 3. A size
    // of 0 would make the unsigned subtraction wrap around.
    return static_cast<int>(std::min<double>(wrappedPosition, size - 1));
}

int NearestPixel(double position, uint32_t size, bool repeat)
{
    // Pixel i covers i to i + 1, so half is taken off before rounding: 2.3 becomes 1.8 and then
    // pixel 2.
    return PixelAt(Wrap(std::nearbyint(position - 0.5), size, repeat), size);
}

/// Two neighbouring pixels along an axis, and the weight of the second. The last pixel has no neighbour, even in a
/// texture that repeats.
struct TPixelPair {
    int Low;
    int High;
    float Fraction;
};

TPixelPair PixelsAround(double position, uint32_t size, bool repeat)
{
    const double wrapped = Wrap(position, size, repeat);
    const int low = PixelAt(wrapped, size);
    // Position 1.25 in a size of 4 gives pixels 1 and 2 with fraction 0.25. At 3.5 both are pixel
    // 3, so the fraction has no effect.
    return {low, PixelAt(low + 1, size), static_cast<float>(wrapped - low)};
}

TVector4 MixPixels(const TTarnImage& image, const TPixelPair& x, const TPixelPair& y)
{
    return image.GetColors(x.Low, y.Low) * ((1 - x.Fraction) * (1 - y.Fraction)) +
           image.GetColors(x.High, y.Low) * (x.Fraction * (1 - y.Fraction)) +
           image.GetColors(x.Low, y.High) * ((1 - x.Fraction) * y.Fraction) +
           image.GetColors(x.High, y.High) * (x.Fraction * y.Fraction);
}

TAbstractTexture2DNode* FirstTexture2D(TX3DNode* texture)
{
    // Only the first entry of a multiple texture is sampled, and only one level is opened.
    if (const auto* multi = NodeCast<TMultiTextureNode>(texture))
        texture = multi->FdTexture.Count() > 0 ? multi->FdTexture.Item(0) : nullptr;
    return NodeCast<TAbstractTexture2DNode>(texture);
}

} // namespace

TVector4 TAbstractTextureNode::Color(const TVector4& texCoord)
{
    TAbstractTexture2DNode* texture = FirstTexture2D(this);
    const TTarnImage* image = texture ? texture->UncompressedImage() : nullptr;
    if (!image || IsZero(texCoord.W))
        return OpaqueWhite;

    const float x = texCoord.X / texCoord.W * static_cast<float>(image->Width());
    const float y = texCoord.Y / texCoord.W * static_cast<float>(image->Height());
    const float z = texCoord.Z / texCoord.W * static_cast<float>(image->Depth());
    // Tested after the division, since a tiny W can overflow to infinity. Converting an infinite
    // or NaN position to a pixel index would be undefined.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(texCoord.W))
        return OpaqueWhite;

    const TTexturePropertiesNode* properties = texture->TextureProperties();
    if (properties && properties->MagnificationFilter() == TAutoMagnificationFilter::magNearest)
        return image->GetColors(NearestPixel(x, image->Width(), texture->RepeatS()),
                                NearestPixel(y, image->Height(), texture->RepeatT()),
                                NearestPixel(z, image->Depth(), false));

    return MixPixels(*image, PixelsAround(x, image->Width(), texture->RepeatS()),
                     PixelsAround(y, image->Height(), texture->RepeatT()));
}

} // namespace tarn
