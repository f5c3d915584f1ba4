#pragma once

#include "images/EncodedImage.h"
#include "math/Color.h"
#include "math/Matrix.h"

#include <array>

namespace tarn {

/// Only the first two are built; the others give a warning and riBilinear.
enum class TResizeInterpolation {
    riNearest,
    riBilinear,
    riMitchel,
    riBlackman,
    riBlackmanSinc,
    riBlackmanBessel,
    riGaussian,
    riHermite,
    riLanczos,
    riQuadratic,
    riCubic,
    riCatrom,
    riHanning,
    riHamming
};

enum class TDrawMode {
    /// Covers the colour as far as the source's alpha says, and keeps the destination's alpha.
    dmBlend,
    /// Source over destination, composing the two alphas too. Needs a source with alpha.
    dmBlendSmart,
    dmMultiply,
    dmOverwrite,
    /// Adds the source's colour, weighted by its alpha.
    dmAdd
};

using TByteColorModulator = TVector3Byte (*)(const TVector3Byte& color);

/// An uncompressed image. Pixels lie row after row and layer after layer, without gaps; new ones are zero.
/// Coordinates of single pixels are not checked. An operation that a class lacks raises EInternalError.
class TTarnImage : public TEncodedImage {
public:
    int PixelSize() const { return ImageClassPixelSize(Class()); }
    int ColorComponentsCount() const { return ImageClassComponentsCount(Class()); }
    size_t PixelsCount() const { return size_t{Width()} * Height() * Depth(); }
    /// In bytes.
    size_t RowSize() const { return size_t{Width()} * PixelSize(); }

    uint8_t* PixelPtr(int x, int y, int z = 0) { return RawPixels() + PixelIndex(x, y, z) * PixelSize(); }
    const uint8_t* PixelPtr(int x, int y, int z = 0) const { return RawPixels() + PixelIndex(x, y, z) * PixelSize(); }
    uint8_t* RowPtr(int y, int z = 0) { return PixelPtr(0, y, z); }
    const uint8_t* RowPtr(int y, int z = 0) const { return PixelPtr(0, y, z); }

    /// The pixels stay only if the size is the present one.
    void SetSize(uint32_t width, uint32_t height, uint32_t depth = 1);
    void SetSize(const TTarnImage& source) { SetSize(source.Width(), source.Height(), source.Depth()); }
    /// Frees the pixels and sets the sizes to 0.
    void Empty() { SetSize(0, 0, 0); }

    bool HasAlpha() const override { return ColorComponentsCount() % 2 == 0; }
    /// Looks at every pixel: acBlending if any alpha is farther than the tolerance from both 0 and 255.
    TAlphaChannel AlphaChannel(uint8_t alphaTolerance = DefaultAlphaTolerance) const override;

    // Copies and conversions.

    /// Becomes a copy of `source`, converted to this class. Raises EImageAssignmentError for some float sources.
    void Assign(const TTarnImage& source);
    /// Copies the settings that are not pixels.
    virtual void AssignProperties(const TTarnImage&) {}

    std::unique_ptr<TEncodedImage> CreateCopy() const override { return MakeCopy(); }
    std::unique_ptr<TTarnImage> MakeCopy() const;

    template <class TTarget>
    std::unique_ptr<TTarget> MakeConverted() const
    {
        auto converted = std::make_unique<TTarget>();
        converted->Assign(*this);
        return converted;
    }

    // Colours.

    TTarnColor GetColors(int x, int y, int z = 0) const;
    void SetColors(int x, int y, int z, const TTarnColor& color);
    void SetColorRGB(int x, int y, const TTarnColorRGB& color);

    /// Alpha stays.
    void InvertColors();

    /// For the byte classes and TRGBFloatImage.
    void Clear(const TVector4Byte& pixel);
    void Clear(const TTarnColor& color);
    bool IsClear(const TVector4Byte& pixel) const;

    /// These are for TRGBImage and TRGBAlphaImage. Alpha stays, and a null modulator changes nothing.
    void TransformRGB(const TMatrix3& matrix);
    void ModulateRGB(TByteColorModulator modulator);
    std::unique_ptr<TTarnImage> MakeModulatedRGB(TByteColorModulator modulator) const;
    void Grayscale();
    /// Puts the gray level into channel 0, 1 or 2, and zero into the other two.
    void ConvertToChannelRGB(int channel);
    /// Keeps channel 0, 1 or 2 and zeroes the other two.
    void StripToChannelRGB(int channel);

    /// Moves every pixel towards that of an image of the same class and size; `value` 1 reaches it.
    /// For the byte classes and TRGBFloatImage. Raises EImageLerpError.
    void LerpWith(float value, const TTarnImage& secondImage);
    /// Writes the weighted sum of four pixels of this image's class.
    void MixColors(void* outputColor, const TVector4& weights, const std::array<const void*, 4>& colors) const;

    /// Same class, sizes and bytes.
    bool IsEqual(const TTarnImage& image) const;
    /// Compares rectangles of the first layers. One that leaves its image equals nothing.
    bool ArePartsEqual(const TRectangle& part, const TTarnImage& image, const TRectangle& imagePart) const;
    bool ArePartsEqual(const TTarnImage& image, const TRectangle& imagePart) const;
    bool ArePartsEqual(const TRectangle& part, const TTarnImage& image) const;

    // Geometry. All but the alpha bleeding work on the first layer, and an image that they make has only that one.

    /// A size of 0 keeps the present one.
    void Resize(uint32_t width, uint32_t height, TResizeInterpolation interpolation = TResizeInterpolation::riBilinear);
    std::unique_ptr<TTarnImage>
    MakeResized(uint32_t width, uint32_t height,
                TResizeInterpolation interpolation = TResizeInterpolation::riBilinear) const;

    /// Resizes so that the nine parts cut by `corners` (top, right, bottom, left) do not bleed into each other.
    /// Returns the corners scaled to the new size.
    TVector4Integer Resize3x3(uint32_t width, uint32_t height, const TVector4Integer& corners,
                              TResizeInterpolation interpolation);

    /// Clockwise, in quarter turns.
    void Rotate(int angle);
    std::unique_ptr<TTarnImage> MakeRotated(int angle) const;

    void FlipHorizontal();
    void FlipVertical() override;

    std::unique_ptr<TTarnImage> MakeTiled(uint32_t tileX, uint32_t tileY) const;
    /// Raises EImagePosOutOfRange.
    std::unique_ptr<TTarnImage> MakeExtracted(uint32_t x0, uint32_t y0, uint32_t width, uint32_t height) const;

    /// Gives each pixel that is not opaque the colour of a near one that is, so that filtering does not darken
    /// edges. Changes only a TRGBAlphaImage.
    void AlphaBleed();
    std::unique_ptr<TTarnImage> MakeAlphaBleed() const;

    // Drawing, on the first layer. What falls outside of either image is skipped.

    /// Raises EImageDrawError, before any change, for a mode that the pair of classes lacks.
    void DrawFrom(const TTarnImage& source, int x, int y, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                  TDrawMode mode = TDrawMode::dmBlend);
    void DrawFrom(const TTarnImage& source, int x, int y, const TRectangle& sourceRect,
                  TDrawMode mode = TDrawMode::dmBlend);
    void DrawFrom(const TTarnImage& source, int x, int y, TDrawMode mode = TDrawMode::dmBlend);
    void DrawTo(TTarnImage& destination, int x, int y, TDrawMode mode = TDrawMode::dmBlend) const;

    /// Stretches `source` over the rectangle, but not its corners (top, right, bottom, left).
    void DrawFrom3x3(const TRectangle& destinationRect, const TTarnImage& source, const TVector4Integer& sourceCorners,
                     TDrawMode mode, TResizeInterpolation interpolation);

    /// Anti-aliased shapes, composed over the pixels. An outline lies on the inner side of its shape.
    void FillEllipse(float x, float y, float radiusX, float radiusY, const TTarnColor& color);
    void Ellipse(float x, float y, float radiusX, float radiusY, float width, const TTarnColor& color);
    void FillRectangle(float x1, float y1, float x2, float y2, const TTarnColor& color);
    void Rectangle(float x1, float y1, float x2, float y2, float width, const TTarnColor& color);
    void Line(float x1, float y1, float x2, float y2, float width, const TTarnColor& color);

    /// Replaces the 8-connected region whose colours are nearer than `threshold` to the one at (x, y).
    void FloodFill(int x, int y, const TTarnColor& color, float threshold);

protected:
    using TEncodedImage::TEncodedImage;

    size_t PixelIndex(int x, int y, int z) const { return x + (y + size_t{Height()} * z) * Width(); }
};

std::unique_ptr<TTarnImage> CreateImage(TTarnImageClass imageClass, uint32_t width = 0, uint32_t height = 0,
                                        uint32_t depth = 1);

/// Typed access to the pixels of one class.
template <class TPixelType, TTarnImageClass Id>
class TPixelImage : public TTarnImage {
public:
    using TPixel = TPixelType;
    static constexpr TTarnImageClass ClassId = Id;
    static_assert(sizeof(TPixel) == ImageClassPixelSize(Id));

    TPixelImage() : TTarnImage(Id) {}
    TPixelImage(uint32_t width, uint32_t height, uint32_t depth = 1) : TTarnImage(Id) { SetSize(width, height, depth); }

    std::span<TPixel> Pixels() { return {RowPtr(0), PixelsCount()}; }
    std::span<const TPixel> Pixels() const { return {RowPtr(0), PixelsCount()}; }

    TPixel* PixelPtr(int x, int y, int z = 0) { return reinterpret_cast<TPixel*>(RawPixels()) + PixelIndex(x, y, z); }
    const TPixel* PixelPtr(int x, int y, int z = 0) const
    {
        return reinterpret_cast<const TPixel*>(RawPixels()) + PixelIndex(x, y, z);
    }

    TPixel* RowPtr(int y, int z = 0) { return PixelPtr(0, y, z); }
    const TPixel* RowPtr(int y, int z = 0) const { return PixelPtr(0, y, z); }
};

class TGrayscaleImage final : public TPixelImage<uint8_t, TTarnImageClass::Grayscale> {
public:
    using TPixelImage::TPixelImage;

    /// Whether conversions and drawing read the pixels as the alpha of one colour.
    bool TreatAsAlpha() const { return FTreatAsAlpha; }
    void SetTreatAsAlpha(bool value) { FTreatAsAlpha = value; }

    const TVector3Byte& ColorWhenTreatedAsAlpha() const { return FColorWhenTreatedAsAlpha; }
    void SetColorWhenTreatedAsAlpha(const TVector3Byte& color) { FColorWhenTreatedAsAlpha = color; }
    uint8_t GrayscaleColorWhenTreatedAsAlpha() const;

    TAlphaChannel AlphaChannel(uint8_t alphaTolerance = DefaultAlphaTolerance) const override;
    void AssignProperties(const TTarnImage& source) override;

    using TTarnImage::Clear;
    using TTarnImage::IsClear;
    void Clear(uint8_t gray);
    bool IsClear(uint8_t gray) const;

    void HalfColors();

private:
    bool FTreatAsAlpha = false;
    TVector3Byte FColorWhenTreatedAsAlpha = {255, 255, 255};
};

class TGrayscaleAlphaImage final : public TPixelImage<TVector2Byte, TTarnImageClass::GrayscaleAlpha> {
public:
    using TPixelImage::TPixelImage;

    using TTarnImage::Clear;
    using TTarnImage::IsClear;
    void Clear(const TVector2Byte& pixel);
    bool IsClear(const TVector2Byte& pixel) const;
};

class TRGBImage final : public TPixelImage<TVector3Byte, TTarnImageClass::RGB> {
public:
    using TPixelImage::TPixelImage;

    /// Shows one image where the map is white and the other where it is black, both stretched to the map's size.
    static std::unique_ptr<TRGBImage> CreateCombined(const TRGBImage& map, const TRGBImage& replaceWhite,
                                                     const TRGBImage& replaceBlack);

    /// Both ends are included, and lie inside the image.
    void HorizontalLine(int x1, int x2, int y, const TVector3Byte& color);
    void HorizontalLine(int x1, int x2, int y, const TTarnColor& color);
    void VerticalLine(int x, int y1, int y2, const TVector3Byte& color);
    void VerticalLine(int x, int y1, int y2, const TTarnColor& color);
};

class TRGBAlphaImage final : public TPixelImage<TVector4Byte, TTarnImageClass::RGBAlpha> {
public:
    using TPixelImage::TPixelImage;

    void ClearAlpha(uint8_t alpha);
    /// Sets each alpha by whether the pixel has `alphaColor`, as EqualRGB tells.
    void AlphaDecide(const TVector3Byte& alphaColor, uint8_t tolerance, uint8_t alphaOnColor, uint8_t alphaOnNoColor);
    /// Takes the colours from one image and the alpha from another of the same size.
    void Compose(const TRGBImage& rgb, const TGrayscaleImage& alpha);

    /// Multiplies the colours by alpha, unless that was done. Copies do not inherit the flag.
    void PremultiplyAlpha();
    bool PremultipliedAlpha() const { return FPremultipliedAlpha; }

private:
    bool FPremultipliedAlpha = false;
};

class TGrayscaleFloatImage final : public TPixelImage<float, TTarnImageClass::GrayscaleFloat> {
public:
    using TPixelImage::TPixelImage;
};

class TGrayscaleAlphaFloatImage final : public TPixelImage<TVector2, TTarnImageClass::GrayscaleAlphaFloat> {
public:
    using TPixelImage::TPixelImage;
};

class TRGBFloatImage final : public TPixelImage<TVector3, TTarnImageClass::RGBFloat> {
public:
    using TPixelImage::TPixelImage;

    using TTarnImage::Clear;
    using TTarnImage::IsClear;
    void Clear(const TVector3& pixel);
    bool IsClear(const TVector3& pixel) const;

    void ScaleColors(float scale);
    /// Raises every component to the power.
    void ExpColors(float exponent);
};

class TRGBAlphaFloatImage final : public TPixelImage<TVector4, TTarnImageClass::RGBAlphaFloat> {
public:
    using TPixelImage::TPixelImage;
};

/// Whether no component differs by more than the tolerance.
bool EqualRGB(const TVector3Byte& a, const TVector3Byte& b, uint8_t tolerance);

} // namespace tarn
