#pragma once

#include <cstdint>
#include <string_view>

namespace tarn {

enum class TChannel : uint8_t { cRGB, cAlpha };
enum class TCombine : uint8_t { coModulate, coReplace, coAddSigned, coAdd, coSubtract, coBlend, coDot3Rgb, coDot3Rgba };
/// Which argument of the combiner holds a colour.
enum class TTextureEnvArgument : uint8_t { taNone, ta0, ta1 };
enum class TColorSource : uint8_t { csMaterial, csCurrentTexture, csConstant, csPreviousTexture };
enum class TTextureFunction : uint8_t { tfNone, tfComplement, tfAlphaReplicate };

/// How one channel of a texture is combined with the colour so far.
struct TChannelEnv {
    TCombine Combine = TCombine::coModulate;
    TTextureEnvArgument CurrentTextureArgument = TTextureEnvArgument::ta0;
    /// `taNone` when the mode uses no source.
    TTextureEnvArgument SourceArgument = TTextureEnvArgument::ta1;
    /// Multiplies the result: 1, 2 or 4.
    uint8_t Scale = 1;
    TColorSource Source = TColorSource::csMaterial;

    bool operator==(const TChannelEnv&) const = default;
};

/// How a texture is combined with the colour so far: one entry of "mode", "source" and "function" of a MultiTexture.
struct TTextureEnv {
    TChannelEnv RGB;
    TChannelEnv Alpha;
    bool Disabled = false;
    /// Whether "color" and "alpha" of the MultiTexture are used.
    bool NeedsConstantColor = false;
    TTextureFunction TextureFunction = TTextureFunction::tfNone;
    /// Gives the factor of `coBlend`.
    TColorSource BlendAlphaSource = TColorSource::csMaterial;

    /// For a texture on its own.
    static constexpr TTextureEnv Init(TCombine combine) { return {.RGB = {combine}, .Alpha = {combine}}; }
    /// Ignores case, and may warn of what it does not know. "a, b" is a for the colour and b for alpha.
    static TTextureEnv Init(std::string_view mode, std::string_view source, std::string_view function,
                            bool warn = true);

    const TChannelEnv& operator[](TChannel channel) const { return channel == TChannel::cRGB ? RGB : Alpha; }
    bool operator==(const TTextureEnv&) const = default;
};

} // namespace tarn
