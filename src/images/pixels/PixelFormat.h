#pragma once

#include "images/Image.h"

// Lets a pixel operation be written once for all image classes. A pixel is a pointer to its first sample.

namespace tarn {

template <class TSampleType, int ComponentsCount>
struct TPixelFormat {
    using TSample = TSampleType;

    static constexpr int Components = ComponentsCount;
    static constexpr bool HasAlpha = Components % 2 == 0;
    /// The samples before alpha: 1 or 3.
    static constexpr int Colors = Components - HasAlpha;
    static constexpr int AlphaIndex = Colors;
    static constexpr int PixelSize = Components * sizeof(TSample);

    static constexpr bool IsFloat = std::is_same_v<TSample, float>;
    /// Full intensity, and opaque.
    static constexpr TSample Full = IsFloat ? 1 : 255;
    static constexpr TTarnImageClass ClassId = IsFloat ? FloatImageClass(Components) : ByteImageClass(Components);

    static TSample* Row(TTarnImage& image, int y) { return reinterpret_cast<TSample*>(image.RowPtr(y)); }
    static const TSample* Row(const TTarnImage& image, int y)
    {
        return reinterpret_cast<const TSample*>(image.RowPtr(y));
    }

    static auto* Pixel(auto& image, int x, int y) { return Row(image, y) + size_t{Components} * x; }

    /// Calls `action(pixel)` for all pixels of all layers.
    static void ForEachPixel(auto& image, auto action)
    {
        auto* pixel = Row(image, 0);
        for (size_t left = image.PixelsCount(); left > 0; --left, pixel += Components)
            action(pixel);
    }

    /// A computed value as a sample: bytes are rounded and clamped.
    static TSample ToSample(double value)
    {
        if constexpr (IsFloat)
            return static_cast<float>(value);
        else
            return Round<uint8_t>(value);
    }

    /// A colour component, 1 at full intensity, as a sample, and back.
    static TSample FromUnit(float value) { return ToSample(double{value} * Full); }
    static float ToUnit(TSample sample) { return sample / float{Full}; }

    static TTarnColor GetColor(const TSample* pixel)
    {
        const auto color = [&](int channel) { return ToUnit(pixel[Colors == 3 ? channel : 0]); };
        return {color(0), color(1), color(2), HasAlpha ? ToUnit(pixel[Components - 1]) : 1};
    }

    static void SetColor(TSample* pixel, const TTarnColor& color)
    {
        for (int i = 0; i < Colors; ++i)
            pixel[i] = FromUnit(Colors == 3 ? color[i] : GrayscaleValue(color));
        if constexpr (HasAlpha)
            pixel[AlphaIndex] = FromUnit(color.W);
    }

    static void Mix(TSample* output, const TVector4& weights, const std::array<const TSample*, 4>& pixels)
    {
        for (int i = 0; i < Components; ++i)
            output[i] = ToSample(double{weights.X} * pixels[0][i] + double{weights.Y} * pixels[1][i] +
                                 double{weights.Z} * pixels[2][i] + double{weights.W} * pixels[3][i]);
    }
};

using TRGBFormat = TPixelFormat<uint8_t, 3>;
using TRGBAlphaFormat = TPixelFormat<uint8_t, 4>;

/// Calls `visitor(format)` with an empty object of the image's TPixelFormat.
auto VisitPixelFormat(const TTarnImage& image, auto visitor)
{
    switch (image.Class()) {
    case TTarnImageClass::Grayscale: return visitor(TPixelFormat<uint8_t, 1>{});
    case TTarnImageClass::GrayscaleAlpha: return visitor(TPixelFormat<uint8_t, 2>{});
    case TTarnImageClass::RGB: return visitor(TPixelFormat<uint8_t, 3>{});
    case TTarnImageClass::RGBAlpha: return visitor(TPixelFormat<uint8_t, 4>{});
    case TTarnImageClass::GrayscaleFloat: return visitor(TPixelFormat<float, 1>{});
    case TTarnImageClass::GrayscaleAlphaFloat: return visitor(TPixelFormat<float, 2>{});
    case TTarnImageClass::RGBFloat: return visitor(TPixelFormat<float, 3>{});
    default: return visitor(TPixelFormat<float, 4>{});
    }
}

/// The gray level of a byte colour on the scale of the float images; white is 255/256.
constexpr float GrayscaleValueFromByteToSingle(const TVector3Byte& color)
{
    return (54 * color.X + 183 * color.Y + 19 * color.Z) / 65536.0f;
}

/// Alpha is dropped, or made opaque, where only one of the formats has it.
template <class TFrom, class TTo>
void ConvertPixel(const typename TFrom::TSample* from, typename TTo::TSample* to)
{
    const auto convert = [](typename TFrom::TSample sample) {
        if constexpr (TFrom::IsFloat == TTo::IsFloat)
            return sample;
        else
            return TTo::FromUnit(TFrom::ToUnit(sample));
    };

    if constexpr (TFrom::Colors <= TTo::Colors) {
        for (int i = 0; i < TTo::Colors; ++i)
            to[i] = convert(from[TFrom::Colors == 3 ? i : 0]);
    } else if constexpr (TTo::IsFloat && !TFrom::IsFloat) {
        to[0] = GrayscaleValueFromByteToSingle({from[0], from[1], from[2]});
    } else {
        to[0] = GrayscaleValue(TVector<typename TTo::TSample, 3>(convert(from[0]), convert(from[1]), convert(from[2])));
    }

    if constexpr (TTo::HasAlpha)
        to[TTo::AlphaIndex] = TFrom::HasAlpha ? convert(from[TFrom::Components - 1]) : TTo::Full;
}

/// The image, if it is a gray one that stands for the alpha of a colour.
inline const TGrayscaleImage* AsAlphaMask(const TTarnImage& image)
{
    const auto* gray = dynamic_cast<const TGrayscaleImage*>(&image);
    return gray && gray->TreatAsAlpha() ? gray : nullptr;
}

/// Draws the colour samples `color` with `alpha` (0..1) over a pixel, taking the pixel's own alpha into account.
template <class TFormat>
void ComposeOver(typename TFormat::TSample* pixel, const typename TFormat::TSample* color, float alpha)
{
    const double oldAlpha = TFormat::HasAlpha ? TFormat::ToUnit(pixel[TFormat::Components - 1]) : 1;
    const float newAlpha = oldAlpha + (1 - oldAlpha) * alpha;
    const float oldWeight = oldAlpha * (1.0 - alpha);

    if (newAlpha > 0)
        for (int i = 0; i < TFormat::Colors; ++i)
            pixel[i] = TFormat::ToSample((double{oldWeight} * pixel[i] + double{alpha} * color[i]) / newAlpha);
    if constexpr (TFormat::HasAlpha)
        pixel[TFormat::AlphaIndex] = TFormat::FromUnit(newAlpha);
}

} // namespace tarn
