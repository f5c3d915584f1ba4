/*
 * Turns the mode, source and function texts of a multi-texture into a description of how each
 * channel is combined. Init runs ParseMode first, as that replaces whole channels, then
 * ParseSource, which sets only their Source, then ParseFunction, and last derives whether the
 * constant colour is needed. Names are matched without regard to case, and an unknown one falls
 * back to a usable default, with a warning if asked for.
 */
#include "renderer/shaders/TextureEnv.h"

#include "base/Log.h"
#include "base/text/Strings.h"

namespace tarn {
namespace {

using enum TColorSource;
using enum TCombine;
using enum TTextureEnvArgument;

struct TSimpleMode {
    std::string_view Name;
    TChannelEnv Env;
};

// Values left out take the defaults of TChannelEnv: "add" combines the texture as ta0 with the
// source as ta1, at scale 1.
constexpr TSimpleMode SimpleModes[] = {
    {"modulate", {coModulate}},
    {"modulate2x", {coModulate, ta0, ta1, 2}},
    {"modulate4x", {coModulate, ta0, ta1, 4}},
    {"replace", {coReplace, ta0, taNone}},
    {"selectarg1", {coReplace, ta0, taNone}},
    {"selectarg2", {coReplace, taNone, ta0}},
    {"add", {coAdd}},
    {"addsigned", {coAddSigned}},
    {"addsigned2x", {coAddSigned, ta0, ta1, 2}},
    {"subtract", {coSubtract}},
};

struct TBlendingMode {
    std::string_view Name;
    TColorSource AlphaSource;
};

constexpr TBlendingMode BlendingModes[] = {
    {"blenddiffusealpha", csMaterial},
    {"blendtexturealpha", csCurrentTexture},
    {"blendfactoralpha", csConstant},
    {"blendcurrentalpha", csPreviousTexture},
};

struct TChannelTexts {
    std::string_view RGB;
    std::string_view Alpha;
};

// Splits at the first comma only: "add, replace" gives "add" and "replace", while "a, b, c" leaves
// "b, c" for alpha. Without a comma the result is empty, and the text holds for both channels.
std::optional<TChannelTexts> SplitChannels(std::string_view text)
{
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    return TChannelTexts{Trim(text.substr(0, comma)), Trim(text.substr(comma + 1))};
}

TChannelEnv SimpleMode(std::string_view mode, std::string_view channels, bool warn)
{
    for (const TSimpleMode& known : SimpleModes)
        if (SameText(mode, known.Name))
            return known.Env;

    if (warn)
        WritelnWarning("VRML/X3D", "Not supported multi-texturing mode \"{}\" for channels \"{}\"", LowerCase(mode),
                       channels);
    // An unknown mode acts as "modulate".
    return {};
}

TChannelEnv BlendingOrSimpleMode(std::string_view mode, std::string_view channels, TTextureEnv& env, bool warn)
{
    for (const TBlendingMode& known : BlendingModes)
        if (SameText(mode, known.Name)) {
            // There is one blend factor for the whole texture, not one for each channel.
            env.BlendAlphaSource = known.AlphaSource;
            return {coBlend};
        }
    return SimpleMode(mode, channels, warn);
}

void ParseMode(std::string_view mode, TTextureEnv& env, bool warn)
{
    if (const auto parts = SplitChannels(mode)) {
        const bool dotProduct = SameText(parts->RGB, "dotproduct3");
        env.RGB = dotProduct ? TChannelEnv{coDot3Rgb} : BlendingOrSimpleMode(parts->RGB, "RGB", env, warn);
        // Alpha knows only the simple modes. In a pair, a blending name for alpha counts as
        // unknown and modulates.
        env.Alpha = SimpleMode(parts->Alpha, "Alpha", warn);
    } else if (SameText(mode, "off")) {
        env.Disabled = true;
    } else if (SameText(mode, "dotproduct3")) {
        env.RGB = {coDot3Rgba};
        env.Alpha = {coReplace};
    } else if (!mode.empty()) {
        // An empty mode gets here too but changes nothing, which leaves both channels at
        // "modulate" without a warning.
        env.RGB = env.Alpha = BlendingOrSimpleMode(mode, "both RGB and Alpha", env, warn);
    }
}

TColorSource ColorSource(std::string_view source, bool warn)
{
    if (SameText(source, "diffuse") || SameText(source, "specular"))
        return csMaterial;
    if (SameText(source, "factor"))
        return csConstant;

    // An empty source is normal and means the previous texture, so it gives no warning. An unknown
    // one gets the same result.
    if (warn && !source.empty())
        WritelnWarning("VRML/X3D", "Not supported multi-texturing source \"{}\"", LowerCase(source));
    return csPreviousTexture;
}

void ParseSource(std::string_view source, TTextureEnv& env, bool warn)
{
    if (const auto parts = SplitChannels(source)) {
        env.RGB.Source = ColorSource(parts->RGB, warn);
        env.Alpha.Source = ColorSource(parts->Alpha, warn);
    } else {
        env.RGB.Source = env.Alpha.Source = ColorSource(source, warn);
    }
}

TTextureFunction ParseFunction(std::string_view function, bool warn)
{
    if (SameText(function, "complement"))
        return TTextureFunction::tfComplement;
    if (SameText(function, "alphareplicate"))
        return TTextureFunction::tfAlphaReplicate;

    if (warn && !function.empty())
        WritelnWarning("VRML/X3D", "Invalid multi-texturing function \"{}\"", function);
    return TTextureFunction::tfNone;
}

} // namespace

TTextureEnv TTextureEnv::Init(std::string_view mode, std::string_view source, std::string_view function, bool warn)
{
    TTextureEnv env;
    ParseMode(mode, env, warn);
    // When neither channel uses a source, as in "replace", the text is not read at all. A leftover
    // "factor" then does not ask for the constant colour.
    if (env.RGB.SourceArgument != taNone || env.Alpha.SourceArgument != taNone)
        ParseSource(source, env, warn);
    env.TextureFunction = ParseFunction(function, warn);
    // The mode "blendfactoralpha" is enough for this, whatever the source says.
    env.NeedsConstantColor =
        env.BlendAlphaSource == csConstant || env.RGB.Source == csConstant || env.Alpha.Source == csConstant;
    return env;
}

} // namespace tarn
