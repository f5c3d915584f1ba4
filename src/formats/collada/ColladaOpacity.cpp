/*
 * Turns a Collada opaque mode and its factor into the opacity that X3D blends by, for a single
 * colour and for whole textures. The formula stands here twice, as C++ and as a shader expression
 * written out as text, so a change to one needs the same change to the other. With the extensions
 * on, a request for a texture ends in a copy of the image's node with an effect; with them off, it
 * goes through the pixels of the image. Finished textures are kept by image, mode and factor, so a
 * repeated request gets the same node.
 */
#include "formats/collada/ColladaOpacity.h"

#include "base/text/Strings.h"
#include "base/url/LoadFailure.h"
#include "images/ImageFiles.h"
#include "x3d/Version.h"
#include "x3d/nodes/tarnengine/EffectNode.h"
#include "x3d/nodes/tarnengine/EffectPartNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

/// The weights of red, green and blue in the luminance of sRGB.
constexpr TVector3 Luminance(0.2126f, 0.7152f, 0.0722f);

} // namespace

TColladaOpacity ColladaOpacity(const TVector4& value, std::string_view mode, float factor)
{
    // Only the first letter and the ending are looked at, so `mode` must be one of the four names:
    // any other text is taken as one of them without an error.
    const bool byAlpha = mode.starts_with('A');
    const bool opacity = mode.ends_with("ONE");
    // The factor multiplies before the subtraction and the clamp comes last: A_ZERO with an alpha
    // of 0.25 and a factor of 0.5 gives 1 - 0.125 = 0.875.
    const auto shown = [&](float part) { return std::clamp(opacity ? part * factor : 1 - part * factor, 0.0f, 1.0f); };
    if (byAlpha) {
        const float alpha = shown(value.W);
        return {.Channels = TVector3(alpha, alpha, alpha), .Alpha = alpha};
    }
    const TVector3 rgb = value.XYZ();
    // The luminance is taken of the colour itself and only then goes through mode and factor: pure
    // red in RGB_ONE with a factor of 1 gives the channels (1, 0, 0) and an alpha of 0.2126.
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
    // `Pixels` takes the first URL without a check of its own, so this has to come before the way
    // to `PixelTexture`.
    if (image->Url().empty() || image->Url().front().empty())
        return std::string("its <image> names no file");
    if (!X3DExtensions)
        return PixelTexture(image, mode, factor, document);

    // What ColladaOpacity gives of a texel.
    const std::string value = mode.starts_with('A') ? std::string("texture_color.a")
                                                    : FormatDot("dot(texture_color.rgb, vec3({:.4f}, {:.4f}, {:.4f}))",
                                                                Luminance.X, Luminance.Y, Luminance.Z);
    const std::string opacity =
        mode.ends_with("ONE") ? FormatDot("{} * {:.6f}", value, factor) : FormatDot("1.0 - {} * {:.6f}", value, factor);
    auto part = document.Make<TEffectPartNode>();
    part->SetShaderType(TShaderType::stFragment);
    // The doubled braces come out as single ones around the shader's body.
    part->SetUrl({FormatDot("data:text/plain,void PLUG_texture_color(inout vec4 texture_color, in sampler2D image, "
                            "const in vec4 coord) {{ texture_color = vec4(1.0, 1.0, 1.0, clamp({}, 0.0, 1.0)); }}",
                            opacity)});
    auto effect = document.Make<TEffectNode>();
    effect->SetLanguage(TShaderLanguage::slGLSL);
    effect->FdParts.Add(part);

    auto texture = document.Make<TImageTextureNode>(FormatDot("{}_{}", image->X3DName(), mode));
    texture->SetUrl(image->Url());
    texture->SetRepeatS(image->RepeatS());
    texture->SetRepeatT(image->RepeatT());
    texture->FdEffects.Add(effect);
    // `Opacity` needs the mode and factor again, as this node still names the unchanged image and
    // only the shader applies them.
    FMade.emplace(texture.Get(), TMade{std::string(mode), factor});
    return FTextures.emplace(key, texture).first->second;
}

TColladaOpacityTextures::TResult TColladaOpacityTextures::PixelTexture(const TNodePtr<TImageTextureNode>& image,
                                                                       std::string_view mode, float factor,
                                                                       const TColladaDocument& document)
{
    const TPixels& pixels = Pixels(*image);
    if (const auto* error = std::get_if<std::string>(&pixels))
        return *error;
    // The cast holds because `Pixels` asks `LoadImage` for RGBAlpha alone.
    const auto& colors = static_cast<const TRGBAlphaImage&>(*std::get<0>(pixels));

    // Only the alpha is shown: the colour stays white, which multiplies nothing.
    auto opacities = std::make_unique<TGrayscaleAlphaImage>(colors.Width(), colors.Height());
    std::ranges::transform(colors.Pixels(), opacities->Pixels().begin(), [&](const TVector4Byte& pixel) {
        // The clamp in `ColladaOpacity` keeps the rounded value within a byte: an alpha of 51 in
        // A_ZERO with a factor of 1 gives 1 - 0.2 = 0.8, written as 204.
        const float opacity = ColladaOpacity(TVector4(pixel.X, pixel.Y, pixel.Z, pixel.W) / 255.0f, mode, factor).Alpha;
        return TVector2Byte(uint8_t{255}, uint8_t(std::lround(opacity * 255)));
    });
    auto texture = document.Make<TPixelTextureNode>();
    texture->FdImage.SetValue(std::move(opacities));
    texture->SetRepeatS(image->RepeatS());
    texture->SetRepeatT(image->RepeatT());
    // The key must be built as in `Texture`, which looks there before it comes here.
    const auto key = std::tuple(image.Get(), std::string(mode), factor);
    return FTextures.emplace(key, texture).first->second;
}

// Reads an image once for all its modes and factors. A failure is kept as its message, so it is
// not tried again either. The reference returned stays valid as more images are added, since a map
// does not move its entries.
const TColladaOpacityTextures::TPixels& TColladaOpacityTextures::Pixels(TImageTextureNode& image)
{
    if (const auto found = FPixels.find(&image); found != FPixels.end())
        return found->second;

    TPixels pixels;
    const std::string& entry = image.Url().front();
    try {
        std::unique_ptr<TTarnImage> read = LoadImage(image.PathFromBaseUrl(entry), {TEncodedImageClass::RGBAlpha}, 0, 0,
                                                     TResizeInterpolation::riBilinear, image.LoadOptions());
        // A conversion writes each pixel out.
        const uint32_t side = std::max(read->Width(), read->Height());
        if (side > MaxPixelsSide) {
            // Keeps the proportions, with at least one pixel a side: 2048 × 1024 becomes 512 ×
            // 256, and 4096 × 4 becomes 512 × 1.
            const auto scaled = [&](uint32_t size) { return std::max<uint32_t>(1, size * MaxPixelsSide / side); };
            ColladaWarning("The opacity of the image \"{}\" of {} × {} is written in pixels, as the engine's "
                           "extensions are off, at {} × {}",
                           entry, read->Width(), read->Height(), scaled(read->Width()), scaled(read->Height()));
            read->Resize(scaled(read->Width()), scaled(read->Height()));
        }
        pixels = std::shared_ptr<const TTarnImage>(std::move(read));
    } catch (const std::exception& error) {
        pixels = FormatDot("its image cannot be read: {}", UrlFailureText(entry, error));
    }
    return FPixels.emplace(&image, std::move(pixels)).first->second;
}

float TColladaOpacityTextures::Opacity(const TX3DNode* texture, const TVector4& texel) const
{
    // Textures from `PixelTexture` are not in `FMade`: their texels already hold the opacity as
    // alpha, and applying the mode again would count it twice.
    const auto made = FMade.find(texture);
    return made == FMade.end() ? texel.W : ColladaOpacity(texel, made->second.Mode, made->second.Factor).Alpha;
}

} // namespace tarn
