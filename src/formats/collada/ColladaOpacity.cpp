#include "formats/collada/ColladaOpacity.h"

#include "base/url/LoadFailure.h"
#include "images/ImageFiles.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

/// The opacity of one pixel of the colour (r, g, b, a), each 0 to 1.
float Opacity(const TVector4Byte& pixel, std::string_view mode, float factor)
{
    const float value =
        mode.starts_with('A') ? pixel.W / 255.0f : (int{pixel.X} + int{pixel.Y} + int{pixel.Z}) / (3 * 255.0f);
    return mode.ends_with("ONE") ? value * factor : 1 - value * factor;
}

} // namespace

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
        const float opacity = std::clamp(Opacity(pixel, mode, factor), 0.0f, 1.0f);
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
