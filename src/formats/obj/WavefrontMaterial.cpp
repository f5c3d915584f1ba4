#include "formats/obj/WavefrontMaterial.h"

#include "base/Log.h"
#include "formats/obj/WavefrontLines.h"
#include "math/VectorFromText.h"

namespace tarn {
namespace {

float ReadNumber(std::string_view text)
{
    return static_cast<float>(StrToFloatDot(text));
}

TVector3 ReadRGBColor(std::string_view text)
{
    std::string_view rest = text;
    const std::string_view first = NextToken(rest);
    if (SameText(first, "xyz") || SameText(first, "spectral"))
        return {1, 1, 1};
    // A colour of one number is grey: the format repeats it for the other two components.
    if (const std::optional<double> grey = TryStrToFloatDot(first); grey && TrimLeft(rest).empty())
        return static_cast<float>(*grey) * TVector3(1, 1, 1);

    // Some exporters leave a stray character right after the last number.
    constexpr TCharSet NumberChars = DecimalDigits + "+-.Ee";
    NextToken(rest);
    rest = TrimLeft(rest);
    const size_t stray = CharsPos(~NumberChars, rest);
    if (stray == 0 || stray != rest.size() - 1 || rest.empty())
        return Vector3FromStr(text);

    const TVector3 color = Vector3FromStr(text.substr(0, text.size() - 1));
    WritelnWarning("", "Invalid TVector3 format: \"{}\", ignored the incorrect characters at the end", text);
    return color;
}

void ReadSwitch(std::string_view& options, bool& value)
{
    const std::string_view word = NextToken(options);
    if (SameText(word, "on") || SameText(word, "off"))
        value = SameText(word, "on");
    else
        WritelnWarning("", "Expected \"on\" of \"off\", got \"{}\"", word);
}

/// The later components are optional, so what is not a number is left for the next option or the file name.
void ReadComponents(std::string_view& options, TVector3& vector)
{
    for (int i = 0; i < 3; ++i) {
        std::string_view rest = options;
        const std::optional<double> number = TryStrToFloatDot(NextToken(rest));
        if (!number)
            return;
        vector[i] = static_cast<float>(*number);
        options = rest;
    }
}

TWavefrontTexture ReadTexture(std::string_view options)
{
    TWavefrontTexture texture;
    bool ignoredSwitch = false;
    TVector3 ignoredVector;

    for (std::string_view token = NextToken(options); !token.empty(); token = NextToken(options)) {
        if (token == "-clamp") {
            ReadSwitch(options, texture.Clamp);
        } else if (token == "-blendu" || token == "-blendv" || token == "-cc") {
            ReadSwitch(options, ignoredSwitch);
        } else if (token == "-o" || token == "-s" || token == "-t") {
            ReadComponents(options, token == "-o" ? texture.Offset : token == "-s" ? texture.Scale : ignoredVector);
        } else if (token == "-boost" || token == "-texres" || token == "-imfchan" || token == "-bm") {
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
    return texture;
}

void ReadSpecularExponent(TWavefrontMaterial& material, std::string_view text)
{
    material.SpecularExponent = ReadNumber(text);
    if (material.SpecularExponent == 0) {
        WritelnWarning("", "Wavefront material \"{}\" specifies specular exponent (Ns) as zero, ignoring",
                       material.Name);
        material.SpecularExponent = 1;
    }
}

template <auto Member, auto Parse>
void Store(TWavefrontMaterial& material, std::string_view text)
{
    material.*Member = Parse(text);
}

/// For the values that X3D has no place for.
template <auto Parse>
void CheckOnly(TWavefrontMaterial&, std::string_view text)
{
    Parse(text);
}

struct TStatement {
    std::string_view Keyword;
    std::string_view Description;
    void (*Read)(TWavefrontMaterial& material, std::string_view text);
};

constexpr TStatement Statements[] = {
    {"Ka", "ambient color (Ka)", Store<&TWavefrontMaterial::AmbientColor, ReadRGBColor>},
    {"Kd", "diffuse color (Kd)", Store<&TWavefrontMaterial::DiffuseColor, ReadRGBColor>},
    {"Ks", "specular color (Ks)", Store<&TWavefrontMaterial::SpecularColor, ReadRGBColor>},
    {"Tf", "transmission filter color (Tf)", CheckOnly<ReadRGBColor>},
    {"illum", "illumination model (illum)", CheckOnly<ReadNumber>},
    {"d", "dissolve (d)", Store<&TWavefrontMaterial::Opacity, ReadNumber>},
    {"Ns", "specular exponent (Ns)", ReadSpecularExponent},
    {"sharpness", "sharpness", CheckOnly<ReadNumber>},
    {"Ni", "index of refraction (Ni)", CheckOnly<ReadNumber>},
    {"map_Kd", "diffuse map (map_Kd)", Store<&TWavefrontMaterial::DiffuseTexture, ReadTexture>},
    {"map_bump", "bump map (map_bump)", Store<&TWavefrontMaterial::NormalTexture, ReadTexture>},
    {"bump", "bump map (map_bump)", Store<&TWavefrontMaterial::NormalTexture, ReadTexture>},
    {"map_Pr", "roughness map (map_Pr)", Store<&TWavefrontMaterial::RoughnessTexture, ReadTexture>},
    {"Pr", "roughness map (map_Pr)", Store<&TWavefrontMaterial::RoughnessTexture, ReadTexture>},
};

} // namespace

std::vector<TWavefrontMaterial> ReadWavefrontMaterials(std::string_view text, std::string_view name)
{
    std::vector<TWavefrontMaterial> materials;
    const std::string where = name.empty() ? std::string() : FormatDot(" of \"{}\"", name);
    ForEachWavefrontLine(text, [&](const TWavefrontLine& line) {
        const std::string_view keyword = line.Keyword;
        const std::string_view arguments = line.Arguments;
        if (SameText(keyword, "newmtl"))
            return materials.push_back({.Name = std::string(arguments)});

        ReadWavefrontLineAt(text, line.Start, where, [&] {
            for (const TStatement& statement : Statements) {
                if (!SameText(keyword, statement.Keyword))
                    continue;
                if (materials.empty())
                    throw EInvalidOBJFile("Material not named yet, but it's {} specified", statement.Description);
                statement.Read(materials.back(), arguments);
            }
        });
    });
    return materials;
}

} // namespace tarn
