#pragma once

#include "base/EnumSet.h"

#include <string_view>

namespace tarn {

/// Names one of the concrete image classes.
enum class TEncodedImageClass {
    Grayscale,
    GrayscaleAlpha,
    RGB,
    RGBAlpha,
    GrayscaleFloat,
    GrayscaleAlphaFloat,
    RGBFloat,
    RGBAlphaFloat,
    GPUCompressed
};

/// Any class but GPUCompressed.
using TTarnImageClass = TEncodedImageClass;

using TImageClasses = TEnumSet<TEncodedImageClass>;

constexpr TImageClasses ByteImageClasses = {TEncodedImageClass::Grayscale, TEncodedImageClass::GrayscaleAlpha,
                                            TEncodedImageClass::RGB, TEncodedImageClass::RGBAlpha};
constexpr TImageClasses FloatImageClasses = {TEncodedImageClass::GrayscaleFloat,
                                             TEncodedImageClass::GrayscaleAlphaFloat, TEncodedImageClass::RGBFloat,
                                             TEncodedImageClass::RGBAlphaFloat};
/// The descendants of TTarnImage.
constexpr TImageClasses UncompressedImageClasses = ByteImageClasses + FloatImageClasses;

/// For example "TRGBImage".
std::string_view ImageClassName(TEncodedImageClass imageClass);

/// 1 to 4, alpha included.
constexpr int ImageClassComponentsCount(TTarnImageClass imageClass)
{
    return static_cast<int>(imageClass) % 4 + 1;
}

/// In bytes.
constexpr int ImageClassPixelSize(TTarnImageClass imageClass)
{
    return ImageClassComponentsCount(imageClass) * (FloatImageClasses.Contains(imageClass) ? 4 : 1);
}

/// The class whose pixels have that many components, 1 to 4.
constexpr TTarnImageClass ByteImageClass(int componentsCount)
{
    return static_cast<TTarnImageClass>(componentsCount - 1);
}

constexpr TTarnImageClass FloatImageClass(int componentsCount)
{
    return static_cast<TTarnImageClass>(static_cast<int>(TTarnImageClass::GrayscaleFloat) + componentsCount - 1);
}

} // namespace tarn
