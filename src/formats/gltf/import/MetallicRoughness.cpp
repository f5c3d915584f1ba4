#include "formats/gltf/import/MetallicRoughness.h"

#include "base/Log.h"
#include "formats/gltf/import/Values.h"

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

/// The share of light that a surface which is no metal reflects.
constexpr float DielectricSpecular = 0.04f;
constexpr float Epsilon = 1e-4f;

float PerceivedBrightness(const TVector3& color)
{
    return std::sqrt(DotProduct(color * color, Vector3(0.299f, 0.587f, 0.114f)));
}

/// The root of the quadratic equation that makes both models reflect as much.
float SolveMetallic(float diffuse, float specular, float oneMinusSpecularStrength)
{
    if (specular < DielectricSpecular)
        return 0;

    const float a = DielectricSpecular;
    const float b = diffuse * oneMinusSpecularStrength / (1 - DielectricSpecular) + specular - 2 * DielectricSpecular;
    const float c = DielectricSpecular - specular;
    return std::clamp((std::sqrt(std::max(b * b - 4 * a * c, 0.0f)) - b) / (2 * a), 0.0f, 1.0f);
}

TGltf::TMaterial::TTexture TextureMember(const TJsonItemObject& object, std::string_view key)
{
    TGltf::TMaterial::TTexture texture;
    if (const TJsonItemObject* reference = object.FindObject(key)) {
        texture.Index = TJson::GetInt64(reference->GetProperty("index"), TGltf::NoIndex);
        texture.TexCoord = TJson::GetInt64(reference->GetProperty("texCoord"), 0);
        if (const TJsonItemObject* extensions = reference->FindObject("extensions"))
            texture.Extensions = *extensions;
    }
    return texture;
}

TPbrMetallicRoughness ReadSpecularGlossiness(const TJsonItemObject& extension)
{
    const TVector4 diffuse = VectorMember(extension, "diffuseFactor", Vector4(1, 1, 1, 1));
    const TVector3 specular = VectorMember(extension, "specularFactor", Vector3(1, 1, 1));

    const float oneMinusStrength = 1 - std::max({specular.X, specular.Y, specular.Z});
    const float metallic =
        SolveMetallic(PerceivedBrightness(diffuse.XYZ()), PerceivedBrightness(specular), oneMinusStrength);
    const TVector3 fromDiffuse =
        diffuse.XYZ() * (oneMinusStrength / (1 - DielectricSpecular) / std::max(1 - metallic, Epsilon));
    const TVector3 fromSpecular =
        (specular - Vector3(1, 1, 1) * (DielectricSpecular * (1 - metallic))) / std::max(metallic, Epsilon);

    // The division by the dielectric's share may pass the brightest colour there is.
    const TVector3 base = Lerp(Sqr(metallic), fromDiffuse, fromSpecular);
    TPbrMetallicRoughness result;
    result.BaseColorFactor =
        Vector4(TVector3::Generate([&](int i) { return std::clamp(base[i], 0.0f, 1.0f); }), diffuse.W);
    result.BaseColorTexture = TextureMember(extension, "diffuseTexture");
    result.MetallicFactor = metallic;
    result.RoughnessFactor = 1 - FloatMember(extension, "glossinessFactor", 1);

    // The texture, which is not used, would have dulled the factor.
    if (!TextureMember(extension, "specularGlossinessTexture").Empty())
        result.RoughnessFactor = std::max(result.RoughnessFactor, 0.5f);
    return result;
}

} // namespace

TPbrMetallicRoughness ReadMetallicRoughness(const TGltf::TMaterial& material)
{
    // Where a file gives both, the metallic-roughness parameters are there for readers that lack the extension.
    const TJsonItemObject* extension = material.Extensions.FindObject(SpecularGlossinessExtension);
    if (!extension)
        return material.PBRMetallicRoughness;

    if (material.PBRMetallicRoughness.Empty())
        WritelnWarning("",
                       "Material \"{}\" has only PBR specular-glossiness parameters. We support it only partially (in "
                       "particular specularGlossinessTexture is ignored). Better use metallic-roughness model.",
                       material.Name);
    return ReadSpecularGlossiness(*extension);
}

} // namespace tarn
