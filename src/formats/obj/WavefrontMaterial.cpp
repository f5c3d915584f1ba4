#include "formats/obj/WavefrontMaterial.h"

#include "base/Log.h"
#include "formats/obj/ObjFormat.h"
#include "formats/obj/WavefrontLines.h"
#include "math/NonFinite.h"

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

/// What reading one library keeps besides its materials.
struct TLibraryReading {
    /// Numbers that were infinite or not a number. Their statements are not applied, so that what they set keeps what
    /// it had: read as 0, a dissolve would hide the surface and a colour turn it black.
    TNonFiniteCount NonFinite;
    /// Whether a dissolve depends on the angle at which the surface is seen.
    bool Halo = false;
    /// Whether a material asks for its colour alone, unlit.
    bool ConstantColor = false;
    /// Colours outside 0..1, which are clamped.
    size_t ClampedColors = 0;
    /// Colours of the kinds that are not read, "xyz" and "spectral", which are white.
    std::vector<std::string> UnreadColorKinds;
    /// Bump maps of materials that have a normal map ("norm"), which the bump maps do not replace.
    size_t BumpMapsBesideNormalMaps = 0;
};

/// A number of a statement; nothing, counted, when it is infinite or not a number.
std::optional<float> ReadNumber(std::string_view text, TLibraryReading& reading)
{
    const auto number = static_cast<float>(StrToWavefrontFloat(text));
    if (std::isfinite(number))
        return number;
    ++reading.NonFinite.KeptDefault;
    return std::nullopt;
}

/// Nothing, with its numbers that are infinite or not a number counted, when there is one.
std::optional<TVector3> ReadVector3(std::string_view text, TLibraryReading& reading)
{
    TVector3 vector = TVector3::Generate([&](int) { return static_cast<float>(StrToWavefrontFloat(NextToken(text))); });
    if (!NextToken(text).empty())
        throw EConvertError("Expected end of data when reading vector from string");
    if (const size_t nonFinite = ZeroNonFiniteNumbers(vector); nonFinite > 0) {
        reading.NonFinite.KeptDefault += nonFinite;
        return std::nullopt;
    }
    return vector;
}

std::optional<TVector3> ReadColorNumbers(std::string_view text, TLibraryReading& reading)
{
    std::string_view rest = text;
    const std::string_view first = NextToken(rest);
    // A colour of one number is grey: the format repeats it for the other two components.
    if (TryStrToWavefrontFloat(first) && TrimLeft(rest).empty()) {
        const std::optional<float> grey = ReadNumber(first, reading);
        return grey ? std::optional(*grey * TVector3(1, 1, 1)) : std::nullopt;
    }

    // Some exporters leave a stray character right after the last number.
    constexpr TCharSet NumberChars = DecimalDigits + "+-.Ee";
    NextToken(rest);
    rest = TrimLeft(rest);
    const size_t stray = CharsPos(~NumberChars, rest);
    if (stray == 0 || stray != rest.size() - 1 || rest.empty())
        return ReadVector3(text, reading);

    const std::optional<TVector3> color = ReadVector3(text.substr(0, text.size() - 1), reading);
    WritelnWarning("", "Invalid TVector3 format: \"{}\", ignored the incorrect characters at the end", text);
    return color;
}

/// A colour of three numbers, or of one for grey, clamped to 0..1. One given as CIE XYZ or as a spectral curve is not
/// read, and is white.
std::optional<TVector3> ReadRGBColor(std::string_view text, TLibraryReading& reading)
{
    std::string_view rest = text;
    if (const std::string_view first = NextToken(rest); SameText(first, "xyz") || SameText(first, "spectral")) {
        std::string kind = LowerCase(first);
        if (std::ranges::find(reading.UnreadColorKinds, kind) == reading.UnreadColorKinds.end())
            reading.UnreadColorKinds.push_back(std::move(kind));
        return TVector3(1, 1, 1);
    }
    std::optional<TVector3> color = ReadColorNumbers(text, reading);
    if (color && ClampToColorRange(*color))
        ++reading.ClampedColors;
    return color;
}

/// A colour that changes nothing, which is checked alone: what it would be drawn as is not said.
std::optional<TVector3> CheckColor(std::string_view text, TLibraryReading& reading)
{
    std::string_view rest = text;
    if (const std::string_view first = NextToken(rest); SameText(first, "xyz") || SameText(first, "spectral"))
        return std::nullopt;
    return ReadColorNumbers(text, reading);
}

void ReadSwitch(std::string_view& options, bool& value)
{
    const std::string_view word = NextToken(options);
    if (SameText(word, "on") || SameText(word, "off"))
        value = SameText(word, "on");
    else
        WritelnWarning("", "Expected \"on\" of \"off\", got \"{}\"", word);
}

/// The later components are optional, so what is not a number is left for the next option or the file name. Gives how
/// many numbers were infinite or not a number.
size_t ReadComponents(std::string_view& options, TVector3& vector)
{
    size_t nonFinite = 0;
    for (int i = 0; i < 3; ++i) {
        std::string_view rest = options;
        const std::optional<double> number = TryStrToWavefrontFloat(NextToken(rest));
        if (!number)
            break;
        vector[i] = static_cast<float>(*number);
        nonFinite += std::isfinite(vector[i]) ? 0 : 1;
        options = rest;
    }
    return nonFinite;
}

/// Nothing, counted, when an offset or a scale is infinite or not a number.
std::optional<TWavefrontTexture> ReadTexture(std::string_view options, TLibraryReading& reading)
{
    TWavefrontTexture texture;
    bool ignoredSwitch = false;
    TVector3 ignoredVector;
    size_t nonFinite = 0;

    for (std::string_view token = NextToken(options); !token.empty(); token = NextToken(options)) {
        if (token == "-clamp") {
            ReadSwitch(options, texture.Clamp);
        } else if (token == "-blendu" || token == "-blendv" || token == "-cc") {
            ReadSwitch(options, ignoredSwitch);
        } else if (token == "-o" || token == "-s") {
            nonFinite += ReadComponents(options, token == "-o" ? texture.Offset : texture.Scale);
        } else if (token == "-t") {
            ReadComponents(options, ignoredVector);
        } else if (token == "-bm") {
            // How strongly a bump map bends the light; the normals of a map can only be flattened, not turned over.
            const std::optional<double> multiplier = TryStrToWavefrontFloat(NextToken(options));
            if (multiplier && !std::isfinite(*multiplier))
                ++nonFinite;
            else if (multiplier && *multiplier < 0)
                WritelnWarning(MaterialCategory, "A negative bump multiplier (-bm {}) is not applied", *multiplier);
            else if (multiplier)
                texture.BumpMultiplier = static_cast<float>(*multiplier);
        } else if (token == "-boost" || token == "-texres" || token == "-imfchan" || token == "-colorspace" ||
                   token == "-type") {
            NextToken(options);
        } else if (token == "-mm") {
            NextToken(options);
            NextToken(options);
        } else {
            // Exporters write a name with spaces as it is: the name is all the rest of the line.
            texture.URL = TrimRight(std::string_view(token.data(), options.data() + options.size() - token.data()));
            break;
        }
    }
    if (nonFinite == 0)
        return texture;
    reading.NonFinite.KeptDefault += nonFinite;
    return std::nullopt;
}

void ReadSpecularExponent(TWavefrontMaterial& material, std::string_view text, TLibraryReading& reading)
{
    const std::optional<float> exponent = ReadNumber(text, reading);
    if (!exponent)
        return;
    material.SpecularExponent = *exponent;
    if (material.SpecularExponent == 0) {
        WritelnWarning("", "Wavefront material \"{}\" specifies specular exponent (Ns) as zero, ignoring",
                       material.Name);
        material.SpecularExponent = 1;
    }
}

/// "-halo" makes the dissolve depend on the angle at which the surface is seen, and the factor is the dissolve of a
/// surface seen face on; that is drawn at every angle.
void ReadDissolve(TWavefrontMaterial& material, std::string_view text, TLibraryReading& reading)
{
    std::string_view factor = text;
    if (SameText(NextToken(factor), "-halo")) {
        text = Trim(factor);
        reading.Halo = true;
    }
    if (const std::optional<float> opacity = ReadNumber(text, reading))
        material.Opacity = *opacity;
}

/// Models 0 and 1 have no highlights, and 0 not even the light: the colour alone. The others add highlights, and
/// reflections, refraction and shadows that a renderer of this kind has no part of, so they are drawn alike.
void ReadIlluminationModel(TWavefrontMaterial& material, std::string_view text, TLibraryReading& reading)
{
    const std::optional<float> model = ReadNumber(text, reading);
    if (!model)
        return;
    material.Highlights = *model != 0 && *model != 1;
    reading.ConstantColor |= *model == 0;
}

/// A bump map is read as a normal map, unless the material has a normal map of its own.
void ReadBumpMap(TWavefrontMaterial& material, std::string_view text, TLibraryReading& reading)
{
    if (material.HasNormalMap) {
        ++reading.BumpMapsBesideNormalMaps;
        return;
    }
    if (auto texture = ReadTexture(text, reading))
        material.NormalTexture = std::move(*texture);
}

void ReadNormalMap(TWavefrontMaterial& material, std::string_view text, TLibraryReading& reading)
{
    if (auto texture = ReadTexture(text, reading)) {
        if (!material.HasNormalMap && !material.NormalTexture.URL.empty())
            ++reading.BumpMapsBesideNormalMaps;
        material.NormalTexture = std::move(*texture);
        material.HasNormalMap = true;
    }
}

/// "Pr" is the roughness of the physically based materials; some files give a texture with it instead.
void ReadRoughness(TWavefrontMaterial& material, std::string_view text, TLibraryReading& reading)
{
    if (TryStrToWavefrontFloat(text)) {
        if (const std::optional<float> roughness = ReadNumber(text, reading))
            material.Roughness = roughness;
    } else if (auto texture = ReadTexture(text, reading))
        material.RoughnessTexture = std::move(*texture);
}

/// A value that cannot be read leaves what the material had.
template <auto Member, auto Parse>
void Store(TWavefrontMaterial& material, std::string_view text, TLibraryReading& reading)
{
    if (auto value = Parse(text, reading))
        material.*Member = std::move(*value);
}

/// For the values that X3D has no place for: the text must be a value, which then changes nothing. The README says
/// which these are.
template <auto Parse>
void ReadButNotApplied(TWavefrontMaterial&, std::string_view text, TLibraryReading& reading)
{
    Parse(text, reading);
}

std::optional<TWavefrontTexture> ReadTextureLine(std::string_view text, TLibraryReading& reading)
{
    return ReadTexture(text, reading);
}

struct TStatement {
    std::string_view Keyword;
    std::string_view Description;
    void (*Read)(TWavefrontMaterial& material, std::string_view text, TLibraryReading& reading);
    /// Only a physically based material holds it.
    bool Physical = false;
};

constexpr TStatement Statements[] = {
    {"Ka", "ambient color (Ka)", Store<&TWavefrontMaterial::AmbientColor, ReadRGBColor>},
    {"Kd", "diffuse color (Kd)", Store<&TWavefrontMaterial::DiffuseColor, ReadRGBColor>},
    {"Ks", "specular color (Ks)", Store<&TWavefrontMaterial::SpecularColor, ReadRGBColor>},
    {"Ke", "emissive color (Ke)", Store<&TWavefrontMaterial::EmissiveColor, ReadRGBColor>},
    {"Tf", "transmission filter color (Tf)", ReadButNotApplied<CheckColor>},
    {"illum", "illumination model (illum)", ReadIlluminationModel},
    {"d", "dissolve (d)", ReadDissolve},
    {"Ns", "specular exponent (Ns)", ReadSpecularExponent},
    {"sharpness", "sharpness", ReadButNotApplied<ReadNumber>},
    {"Ni", "index of refraction (Ni)", ReadButNotApplied<ReadNumber>},
    {"map_Kd", "diffuse map (map_Kd)", Store<&TWavefrontMaterial::DiffuseTexture, ReadTextureLine>},
    {"map_Ke", "emissive map (map_Ke)", Store<&TWavefrontMaterial::EmissiveTexture, ReadTextureLine>},
    {"map_bump", "bump map (map_bump)", ReadBumpMap},
    {"bump", "bump map (map_bump)", ReadBumpMap},
    {"norm", "normal map (norm)", ReadNormalMap},
    {"map_Pr", "roughness map (map_Pr)", Store<&TWavefrontMaterial::RoughnessTexture, ReadTextureLine>, true},
    {"Pr", "roughness (Pr)", ReadRoughness, true},
    {"Pm", "metallic (Pm)", Store<&TWavefrontMaterial::Metallic, ReadNumber>, true},
    {"map_Pm", "metallic map (map_Pm)", Store<&TWavefrontMaterial::MetallicTexture, ReadTextureLine>, true},
};

} // namespace

std::vector<TWavefrontMaterial> ReadWavefrontMaterials(std::string_view text, std::string_view name)
{
    std::vector<TWavefrontMaterial> materials;
    TLibraryReading reading;
    TUnreadKeywords unread;
    const std::string where = name.empty() ? std::string() : FormatDot(" of \"{}\"", name);
    ForEachWavefrontLine(text, [&](const TWavefrontLine& line) {
        const std::string_view keyword = line.Keyword;
        const std::string_view arguments = line.Arguments;
        if (SameText(keyword, "newmtl"))
            return materials.push_back({.Name = std::string(arguments)});

        const auto statement = std::ranges::find_if(
            Statements, [keyword](const TStatement& known) { return SameText(keyword, known.Keyword); });
        if (statement == std::end(Statements))
            return unread.Add(keyword);
        ReadWavefrontLineAt(text, line.Start, where, [&] {
            if (materials.empty())
                throw EInvalidOBJFile("Material not named yet, but it's {} specified", statement->Description);
            statement->Read(materials.back(), arguments, reading);
        });
        if (statement->Physical && ObjMaterialsAsPhong)
            unread.Add(keyword);
    });

    WarnOfNonFinite(MaterialCategory, reading.NonFinite, "the library");
    for (const std::string& kind : reading.UnreadColorKinds)
        WritelnWarning(MaterialCategory, "Colours given as \"{}\" are not read: they are white", kind);
    if (reading.ClampedColors > 0)
        WritelnWarning(MaterialCategory, "Clamped {} colour{} that go{} past 0 to 1, as colours written 0 to 255 do",
                       reading.ClampedColors, reading.ClampedColors == 1 ? "" : "s",
                       reading.ClampedColors == 1 ? "es" : "");
    if (reading.BumpMapsBesideNormalMaps > 0)
        WritelnWarning(MaterialCategory, "{} bump map{} of a material that has a normal map (norm) {} not drawn",
                       reading.BumpMapsBesideNormalMaps, reading.BumpMapsBesideNormalMaps == 1 ? "" : "s",
                       reading.BumpMapsBesideNormalMaps == 1 ? "is" : "are");
    if (reading.Halo)
        WritelnWarning(MaterialCategory, "A dissolve of \"-halo\" is drawn as its factor at every angle");
    if (reading.ConstantColor)
        WritelnWarning(MaterialCategory, "The illumination model 0, a colour without light, is drawn lit");
    unread.Say(MaterialCategory);
    return materials;
}

} // namespace tarn
