/*
 * An appearance's material becomes a glTF material by way of the function for its node type, and
 * MakeMaterial brings all factors into range. WriteGltfMaterial then adds what the types share,
 * the name and the alpha mode, and appends the result. A missing or unsupported material returns
 * early and leaves the document as it was.
 */
#include "formats/gltf/export/Materials.h"

#include "base/Lists.h"
#include "base/Log.h"
#include "formats/gltf/import/Appearances.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"

#include <cmath>

namespace tarn {
namespace {

/// Within 0 and 1, even for what is not a number.
float Factor(float value)
{
    // NaN fails the comparison and gives 0, as -0.5 does; 1.5 gives 1.
    return value > 0 ? std::min(value, 1.0f) : 0;
}

TVector3 Factors(const TVector3& color)
{
    return TVector3::Generate([&](int i) { return Factor(color[i]); });
}

TGltf::TMaterial MakeMaterial(const TVector3& color, float transparency, float metallic, float roughness,
                              const TVector3& emissiveColor)
{
    TGltf::TMaterial material;
    // glTF stores opacity in the fourth component, so a transparency of 0.25 is written as 0.75.
    material.PBRMetallicRoughness.BaseColorFactor = Vector4(Factors(color), Factor(1 - transparency));
    material.PBRMetallicRoughness.MetallicFactor = Factor(metallic);
    material.PBRMetallicRoughness.RoughnessFactor = Factor(roughness);
    material.EmissiveFactor = Factors(emissiveColor);
    return material;
}

TGltf::TMaterial WritePhysicalMaterial(const TPhysicalMaterialNode& node)
{
    return MakeMaterial(node.BaseColor(), node.Transparency(), node.Metallic(), node.Roughness(), node.EmissiveColor());
}

TGltf::TMaterial WritePhongMaterial(const TMaterialNode& node)
{
    // Shininess runs against roughness: 0 gives 1, 0.25 gives 0.5 and 1 gives 0. Clamping first
    // keeps a negative number out of the square root.
    const float roughness = 1 - std::sqrt(Factor(node.Shininess()));
    return MakeMaterial(node.DiffuseColor(), node.Transparency(), 0, roughness, node.EmissiveColor());
}

TGltf::TMaterial WriteUnlitMaterial(const TUnlitMaterialNode& node, TGltf::TDocument& document)
{
    // The extension that reading makes an unlit material of.
    constexpr std::string_view Unlit = TGltfAppearances::UnlitExtension;
    // Several unlit materials may share a document, but the extension is listed once.
    if (!Contains(document.ExtensionsUsed, Unlit))
        document.ExtensionsUsed.emplace_back(Unlit);

    // Programs that lack the extension show a dull surface of the same colour.
    constexpr float FallbackRoughness = 0.9f;
    // The emissive colour is written as the base colour, and the emissive factor stays black.
    TGltf::TMaterial material = MakeMaterial(node.EmissiveColor(), node.Transparency(), 0, FallbackRoughness, {});
    material.Extensions.AddObject(Unlit);
    return material;
}

TGltf::TMaterial::TAlphaMode AlphaModeToGltf(TAlphaMode mode, float transparency)
{
    using enum TGltf::TMaterial::TAlphaMode;
    switch (mode) {
    // Only the automatic mode looks at the transparency; an explicit one is kept even if the
    // material is partly transparent.
    case TAlphaMode::amAuto: return transparency > 0 ? Blend : Opaque;
    case TAlphaMode::amOpaque: return Opaque;
    case TAlphaMode::amMask: return Mask;
    case TAlphaMode::amBlend: return Blend;
    }
    // Reached only by a value outside the enumeration, since each case above returns.
    throw EInternalError("Unexpected TAlphaMode value");
}

} // namespace

TGltf::TIndex WriteGltfMaterial(const TAppearanceNode& appearance, TGltf::TDocument& document)
{
    TAbstractMaterialNode* node = appearance.Material();
    if (!node)
        return TGltf::NoIndex;

    TGltf::TMaterial material;
    if (const auto* physical = NodeCast<TPhysicalMaterialNode>(node)) {
        material = WritePhysicalMaterial(*physical);
    } else if (const auto* unlit = NodeCast<TUnlitMaterialNode>(node)) {
        material = WriteUnlitMaterial(*unlit, document);
    } else if (const auto* phong = NodeCast<TMaterialNode>(node)) {
        material = WritePhongMaterial(*phong);
    } else {
        WritelnWarning("glTF", "Unsupported material X3D type: {}", node->NiceName());
        return TGltf::NoIndex;
    }

    // Name and alpha mode are set after the branches, because each of those replaces the whole
    // material.
    material.Name = node->X3DName();
    material.AlphaMode = AlphaModeToGltf(appearance.AlphaMode(), node->MaterialInfo().Transparency());
    return TGltf::Append(document.Materials, std::move(material));
}

} // namespace tarn
