#include "formats/collada/ColladaOpacity.h"

#include "base/url/LoadFailure.h"
#include "images/ImageFiles.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"

#include <algorithm>
#include <cmath>

namespace tarn {

TColladaOpacity ColladaOpacity(const TVector4& value, std::string_view mode, float factor)
{
    // The weights of red, green and blue in the luminance of sRGB.
    constexpr TVector3 Luminance(0.2126f, 0.7152f, 0.0722f);
    const bool byAlpha = mode.starts_with('A');
    const bool opacity = mode.ends_with("ONE");
    const auto shown = [&](float part) { return std::clamp(opacity ? part * factor : 1 - part * factor, 0.0f, 1.0f); };
    if (byAlpha) {
        const float alpha = shown(value.W);
        return {.Channels = TVector3(alpha, alpha, alpha), .Alpha = alpha};
    }
    const TVector3 rgb = value.XYZ();
    return {.Channels = TVector3::Generate([&](int i) { return shown(rgb[i]); }),
            .Alpha = shown(Luminance.X * rgb.X + Luminance.Y * rgb.Y + Luminance.Z * rgb.Z)};
}

TColladaOpacityTextures::TResult TColladaOpacityTextures::Texture(const TNodePtr<TImageTextureNode>& image,
                                                                  std::string_view mode, float factor,
                                                                  const TColladaDocument& document)
{
    const auto key = std::tuple(image.Get(), std::string(mode), factor);
    if (const auto found = FTextures.find(key); found != FTextures.end())
        return found->second;

    const TPixels& pixels = Pixels(*image);
    if (const auto* error = std::get_if<std::string>(&pixels))
        return *error;
    const auto& colors = static_cast<const TRGBAlphaImage&>(*std::get<0>(pixels));

    // Only the alpha is shown: the colour stays white, which multiplies nothing.
    auto opacities = std::make_unique<TGrayscaleAlphaImage>(colors.Width(), colors.Height());
    std::ranges::transform(colors.Pixels(), opacities->Pixels().begin(), [&](const TVector4Byte& pixel) {
        const float opacity = ColladaOpacity(TVector4(pixel.X, pixel.Y, pixel.Z, pixel.W) / 255.0f, mode, factor).Alpha;
        return TVector2Byte(uint8_t{255}, uint8_t(std::lround(opacity * 255)));
    });
    auto texture = document.Make<TPixelTextureNode>();
    texture->FdImage.SetValue(std::move(opacities));
    texture->SetRepeatS(image->RepeatS());
    texture->SetRepeatT(image->RepeatT());
    return FTextures.emplace(key, texture).first->second;
}

const TColladaOpacityTextures::TPixels& TColladaOpacityTextures::Pixels(TImageTextureNode& image)
{
    if (const auto found = FPixels.find(&image); found != FPixels.end())
        return found->second;

    TPixels pixels = std::string("its <image> names no file");
    if (!image.Url().empty() && !image.Url().front().empty()) {
        const std::string& entry = image.Url().front();
        try {
            pixels = std::shared_ptr<const TTarnImage>(
                LoadImage(image.PathFromBaseUrl(entry), {TEncodedImageClass::RGBAlpha}, 0, 0,
                          TResizeInterpolation::riBilinear, image.LoadOptions()));
        } catch (const std::exception& error) {
            pixels = FormatDot("its image cannot be read: {}", UrlFailureText(entry, error));
        }
    }
    return FPixels.emplace(&image, std::move(pixels)).first->second;
}

} // namespace tarn
