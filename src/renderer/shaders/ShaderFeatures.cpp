/*
 * Resets a feature set for reuse and hashes it for containers keyed by features. The hash runs
 * over a chosen subset of the features in a fixed order, with nodes entering by address. Unequal
 * sets may therefore share a hash, and the defaulted `operator==` has the last word.
 */
#include "renderer/shaders/ShaderFeatures.h"

#include "x3d/nodes/shaders/ComposedShaderNode.h"
#include "x3d/nodes/tarnengine/EffectNode.h"

namespace tarn {
namespace {

/// FNV-1a over whole values, so their order counts.
struct THasher {
    uint64_t Hash = 0xcbf29ce484222325;

    // Folds the values in from left to right. Negative ones wrap: a `MainTextureMapping` of -1
    // goes in as 2^64 - 1, distinct from mapping 0.
    template <class... TValues>
    void Add(TValues... values)
    {
        ((Hash = (Hash ^ static_cast<uint64_t>(values)) * 0x100000001b3), ...);
    }

    template <class TNode>
    void AddNode(const TNodePtr<TNode>& node)
    {
        Add(reinterpret_cast<uintptr_t>(node.Get()));
    }
};

} // namespace

void TShaderFeatures::Clear()
{
    // Brings back the declared defaults, which are not all zero: `MainTextureMapping` and
    // `JointTextureUnit` return to -1.
    Settings = {};
    Lights.clear();
    Textures.clear();
    TextureMatrices.clear();
    TexGens.clear();
    SurfaceTextures.clear();
    ShadowMaps.clear();
    Effects.clear();
    SelectedNode = nullptr;
}

// Covers what commonly differs between the shapes of a scene; equality tells the rest apart.
size_t TShaderFeatures::CodeHash() const
{
    THasher hasher;
    hasher.Add(Settings.PhongShading, Settings.Lighting, Settings.LightingModel, Settings.MainTextureMapping,
               Settings.AlphaCutoff.has_value(), Settings.ColorPerVertexType, Settings.ClipPlanesCount,
               Settings.FogEnabled, Settings.BumpMapping, Settings.Skin, Settings.FlatFaces);
    // Just the lengths count here, so two sets that differ only in the plane of a `TTexGenFeature`
    // collide and are told apart by equality.
    hasher.Add(TextureMatrices.size(), TexGens.size(), ShadowMaps.size());

    for (const TLightFeature& light : Lights)
        hasher.Add(light.Defines.Bits());
    for (const TTextureFeature& texture : Textures)
        hasher.Add(texture.TextureType, texture.Env.RGB.Combine, texture.Env.RGB.Source);
    for (const TSurfaceTextureFeature& texture : SurfaceTextures)
        hasher.Add(texture.SurfaceTexture, texture.TextureCoordinatesId);
    for (const TEffectFeature& effect : Effects)
        hasher.AddNode(effect.Node);
    hasher.AddNode(SelectedNode);
    return hasher.Hash;
}

} // namespace tarn
