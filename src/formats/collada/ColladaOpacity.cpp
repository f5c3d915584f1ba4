#include "formats/collada/ColladaOpacity.h"

#include "base/text/Strings.h"
#include "x3d/nodes/tarnengine/EffectNode.h"
#include "x3d/nodes/tarnengine/EffectPartNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

/// The weights of red, green and blue in the luminance of sRGB.
constexpr TVector3 Luminance(0.2126f, 0.7152f, 0.0722f);

} // namespace

TColladaOpacity ColladaOpacity(const TVector4& value, std::string_view mode, float factor)
{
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
    if (image->Url().empty() || image->Url().front().empty())
        return std::string("its <image> names no file");

    // What ColladaOpacity gives of a texel.
    const std::string value = mode.starts_with('A') ? std::string("texture_color.a")
                                                    : FormatDot("dot(texture_color.rgb, vec3({:.4f}, {:.4f}, {:.4f}))",
                                                                Luminance.X, Luminance.Y, Luminance.Z);
    const std::string opacity =
        mode.ends_with("ONE") ? FormatDot("{} * {:.6f}", value, factor) : FormatDot("1.0 - {} * {:.6f}", value, factor);
    auto part = document.Make<TEffectPartNode>();
    part->SetShaderType(TShaderType::stFragment);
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
    FMade.emplace(texture.Get(), TMade{std::string(mode), factor});
    return FTextures.emplace(key, texture).first->second;
}

float TColladaOpacityTextures::Opacity(const TX3DNode* texture, const TVector4& texel) const
{
    const auto made = FMade.find(texture);
    return made == FMade.end() ? texel.W : ColladaOpacity(texel, made->second.Mode, made->second.Factor).Alpha;
}

} // namespace tarn
