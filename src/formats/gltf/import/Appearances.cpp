/*
 * Builds an X3D appearance for each glTF material and keeps track of how primitives use them. The
 * work has three stages, in this order: the constructor converts all materials, Use is called for
 * each primitive, and FixAppearances adjusts the materials by the uses noted. FixAppearances
 * should run once, as each run adds the base colour to the emission again. A TMaterialReader
 * serves a single material, while the texture reader is shared by all of a document.
 */
#include "formats/gltf/import/Appearances.h"

#include "base/Log.h"
#include "base/SaidOnce.h"
#include "base/text/Numbers.h"
#include "formats/gltf/import/Metadata.h"
#include "formats/gltf/import/MetallicRoughness.h"
#include "formats/gltf/import/Textures.h"
#include "math/Color.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/texturing/AbstractTexture2DNode.h"
#include "x3d/nodes/texturing/TextureTransformNode.h"

#include <algorithm>

namespace tarn {
namespace {

// Two missing transforms are the same, but a missing one differs from any present one, even one
// that changes nothing.
bool SameTransform(const TTextureTransformNode* a, const TTextureTransformNode* b)
{
    if (!a || !b)
        return a == b;
    return a->Translation() == b->Translation() && a->Scale() == b->Scale() && a->Rotation() == b->Rotation();
}

TAlphaMode ReadAlphaMode(TGltf::TMaterial::TAlphaMode mode)
{
    using enum TGltf::TMaterial::TAlphaMode;
    return mode == Mask ? TAlphaMode::amMask : mode == Blend ? TAlphaMode::amBlend : TAlphaMode::amOpaque;
}

/// Converts one material.
class TMaterialReader {
public:
    TMaterialReader(const TGltf::TMaterial& source, TGltfTextures& textures) : FSource(source), FTextures(textures) {}

    TNodePtr<TAppearanceNode> ReadAppearance(bool phongMaterials)
    {
        TNodePtr<TAbstractMaterialNode> material;
        // The extension is asked first, so an unlit material stays unlit also when Phong materials
        // are wanted.
        if (FSource.Extensions.GetProperty(TGltfAppearances::UnlitExtension))
            material = ReadUnlitMaterial();
        else if (phongMaterials)
            material = ReadPhongMaterial();
        else
            material = ReadPhysicalMaterial();
        ReadMetadata(FSource.Extras, *material);

        auto appearance = MakeNode<TAppearanceNode>(FSource.Name);
        appearance->SetMaterial(material);
        appearance->SetAlphaMode(ReadAlphaMode(FSource.AlphaMode));
        appearance->SetAlphaCutoff(FSource.AlphaCutOff);
        // Set only now because reading the material's textures, above, is what fills FTransform.
        // It stays null if the last texture has no transform or there is no texture.
        appearance->FdTextureTransform.SetValue(FTransform);
        return appearance;
    }

private:
    TNodePtr<TPhysicalMaterialNode> ReadPhysicalMaterial()
    {
        const TPbrMetallicRoughness pbr = ReadMetallicRoughness(FSource);
        auto material = MakeNode<TPhysicalMaterialNode>();
        material->SetBaseColor(pbr.BaseColorFactor.XYZ());
        material->SetTransparency(OpacityToTransparency(pbr.BaseColorFactor.W));
        material->SetMetallic(pbr.MetallicFactor);
        material->SetRoughness(pbr.RoughnessFactor);
        material->SetEmissiveColor(FSource.EmissiveFactor);
        material->SetOcclusionStrength(FSource.OcclusionTexture.Strength);

        // The order of these reads matters when the transforms differ, since the last texture
        // found gives the appearance its transform: here that of the occlusion texture goes before
        // all others.
        ReadTexture(pbr.BaseColorTexture, material->FdBaseTexture, material->FdBaseTextureMapping);
        ReadNormalTexture(*material);
        ReadTexture(FSource.EmissiveTexture, material->FdEmissiveTexture, material->FdEmissiveTextureMapping);
        ReadTexture(pbr.MetallicRoughnessTexture, material->FdMetallicRoughnessTexture,
                    material->FdMetallicRoughnessTextureMapping);
        ReadTexture(FSource.OcclusionTexture, material->FdOcclusionTexture, material->FdOcclusionTextureMapping);
        return material;
    }

    // The base colour becomes the diffuse one. The metallic and roughness values and the occlusion
    // texture are not carried over.
    TNodePtr<TMaterialNode> ReadPhongMaterial()
    {
        const TPbrMetallicRoughness pbr = ReadMetallicRoughness(FSource);
        auto material = MakeNode<TMaterialNode>();
        material->SetDiffuseColor(pbr.BaseColorFactor.XYZ());
        material->SetTransparency(OpacityToTransparency(pbr.BaseColorFactor.W));
        material->SetEmissiveColor(FSource.EmissiveFactor);

        ReadTexture(pbr.BaseColorTexture, material->FdDiffuseTexture, material->FdDiffuseTextureMapping);
        ReadNormalTexture(*material);
        ReadTexture(FSource.EmissiveTexture, material->FdEmissiveTexture, material->FdEmissiveTextureMapping);
        return material;
    }

    // X3D shows an unlit material in its emissive colour, so the base colour and its texture go
    // there. The emissive factor and texture of the glTF material are not used.
    TNodePtr<TUnlitMaterialNode> ReadUnlitMaterial()
    {
        const TPbrMetallicRoughness& pbr = FSource.PBRMetallicRoughness;
        auto material = MakeNode<TUnlitMaterialNode>();
        material->SetEmissiveColor(pbr.BaseColorFactor.XYZ());
        material->SetTransparency(OpacityToTransparency(pbr.BaseColorFactor.W));

        ReadTexture(pbr.BaseColorTexture, material->FdEmissiveTexture, material->FdEmissiveTextureMapping);
        ReadNormalTexture(*material);
        return material;
    }

    /// With the strength of its bumps, which X3D holds only as a number of 0 or more.
    void ReadNormalTexture(TAbstractOneSidedMaterialNode& material)
    {
        const TGltf::TMaterial::TNormalTexture& normal = FSource.NormalTexture;
        ReadTexture(normal, material.FdNormalTexture, material.FdNormalTextureMapping);
        // The scale means nothing without a texture, so it is neither set nor warned about.
        if (normal.Empty())
            return;
        if (normal.Scale >= 0)
            material.SetNormalScale(normal.Scale);
        else
            WritelnWarning("glTF", "The normal texture of material \"{}\" has a scale of {}, below 0: it is read as 1",
                           FSource.Name, normal.Scale);
    }

    // A reference that yields no texture leaves the fields, the transform and FHasTexture as they
    // were, so it takes no part in the comparison of transforms.
    void ReadTexture(const TGltf::TMaterial::TTexture& reference, TSFNode& textureField, TSFString& mappingField)
    {
        const TGltfTextureUse use = FTextures.ReadTexture(reference);
        if (!use.Texture)
            return;
        textureField.SetValue(use.Texture);
        mappingField.SetValue(use.Mapping);

        // The first texture has nothing to differ from. FToldOfTransforms is asked last, so that
        // its one warning is spent only on a real difference; the reader being made anew for each
        // material, that is one warning per material.
        if (std::exchange(FHasTexture, true) && !SameTransform(FTransform.Get(), use.Transform.Get()) &&
            FToldOfTransforms.First())
            WritelnWarning("glTF",
                           "The textures of material \"{}\" have different texture transforms: all are drawn with the "
                           "transform of the last",
                           FSource.Name);
        FTransform = use.Transform;
    }

    const TGltf::TMaterial& FSource;
    TGltfTextures& FTextures;
    // Needed beside FTransform, which is null both before the first texture and after a texture
    // without a transform.
    bool FHasTexture = false;
    TSaidOnce FToldOfTransforms;
    /// An appearance has one for all its textures: that of the last.
    TNodePtr<TTextureTransformNode> FTransform;
};

} // namespace

TGltfAppearances::TGltfAppearances(const TGltf::TDocument& document, bool phongMaterials)
{
    // The first index tells whether the vertex colours have alpha, the second whether light may
    // reach the primitive. These are physical materials even when Phong ones are wanted, so
    // FixAppearances can make the unlit ones glow.
    for (auto& defaults : FDefaults)
        for (TGltfAppearance& appearance : defaults) {
            appearance.Node = MakeNode<TAppearanceNode>();
            appearance.Node->SetMaterial(MakeNode<TPhysicalMaterialNode>());
        }
    // glTF's default material is opaque, whatever alpha the colours of the vertexes hold.
    for (TGltfAppearance& appearance : FDefaults[true])
        appearance.Node->SetAlphaMode(TAlphaMode::amOpaque);

    TGltfTextures textures(document);
    for (const TGltf::TMaterial& material : document.Materials) {
        // One item for each material, in the document's order, so that a glTF material index finds
        // its appearance in FItems.
        FItems.push_back({TMaterialReader(material, textures).ReadAppearance(phongMaterials), material.DoubleSided});
        // Alphas run from 0 to 1: past them, a mask hides every pixel or none.
        if (material.AlphaMode == TGltf::TMaterial::TAlphaMode::Mask &&
            (material.AlphaCutOff < 0 || material.AlphaCutOff > 1)) {
            char cutoff[MaxFloatTextSize];
            WritelnWarning("glTF", "{}/alphaCutoff is {}, past 0 to 1: the mask hides {} pixel of the material",
                           TGltf::PathOf("materials", document.Materials, material),
                           std::string_view(cutoff, WriteShortestFloatDot(cutoff, material.AlphaCutOff)),
                           material.AlphaCutOff > 1 ? "every" : "no");
        }
    }
}

const TGltfAppearance& TGltfAppearances::Use(TGltf::TIndex material, bool possiblyLit, bool alphaColors)
{
    TGltfAppearance* appearance = TGltf::Find(FItems, material);
    if (!appearance) {
        // Having no material is normal in glTF and passes silently. Any other index that finds
        // nothing gets the warning, and then the same default.
        if (material != TGltf::NoIndex)
            WritelnWarning("glTF", "Primitive specifies invalid material index {}", material);
        appearance = &FDefaults[alphaColors][possiblyLit];
    }

    appearance->Used = true;
    // One lit use is enough for good: a material shared by points and triangles counts as lit, and
    // FixAppearances leaves it alone.
    appearance->UsedAsLit |= possiblyLit;
    return *appearance;
}

void TGltfAppearances::FixAppearances()
{
    const auto fix = [](const TGltfAppearance& appearance) {
        auto* material = NodeCast<TPhysicalMaterialNode>(appearance.Node->Material());
        // For example, a base colour of (0.8, 0.2, 0) with an emission of (0.1, 0, 0) gives an
        // emission of (0.9, 0.2, 0). Materials of other kinds and unused ones stay unchanged.
        if (material && appearance.Used && !appearance.UsedAsLit)
            material->SetEmissiveColor(material->EmissiveColor() + material->BaseColor());
    };
    std::ranges::for_each(FItems, fix);
    // The other two defaults are handed out only for lit uses, so there is nothing to fix in them.
    fix(FDefaults[false][false]);
    fix(FDefaults[true][false]);
}

} // namespace tarn
