// The textures of a shape, and the treatment of alpha that follows from them.

#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTriangles.h"
#include "x3d/nodes/instantreality/CommonSurfaceShaderNode.h"
#include "x3d/nodes/lighting/EnvironmentLightNode.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/tarnengine/SkinNode.h"
#include "x3d/nodes/texturing/MultiTextureNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"
#include "x3d/nodes/vrml1/MaterialNode_1.h"
#include "x3d/nodes/vrml1/Texture2Node_1.h"

#include <utility>

namespace tarn {

namespace {

// Set by the outermost object on this thread and seen only there, so threads that walk shapes at
// the same time do not share these lists.
thread_local TTexturesOfLightsRemembered* ActiveRemembered = nullptr;
// Goes on counting after its object has gone, so that answers kept under an earlier number are no
// longer taken as current.
thread_local uint32_t AlphaChannelsKeptNumber = 0;
thread_local bool AlphaChannelsKeptLive = false;

/// Each function offers the textures in one place, and returns whether the visitor stopped.
class TTextureWalk {
public:
    TTextureWalk(TShape& shape, TEnumerateShapeTexturesFunction visit) : FShape(shape), FVisit(visit) {}

    // The places are searched from left to right, and the first visitor that returns true ends the
    // walk. State may build the proxy, so even a mere question about textures can cost that much.
    bool InShape()
    {
        const TX3DGraphTraverseState& state = FShape.State();
        return InTexture(&state.VRML1State.Texture2()) || InAppearance(state.Appearance) || InLights(state.Lights) ||
               InDeclarations(state.Effects.Items()) || InTexture(FShape.OriginalGeometry().FontTextureNode()) ||
               Any(FShape.InternalShadowMaps, [&](const TNodeRef& map) { return InTexture(map.Get()); }) ||
               (state.Skin && InTexture(&state.Skin->InternalJointTexture()));
    }

private:
    static constexpr auto Any = std::ranges::any_of;

    /// The node alone, if it is a texture.
    bool Offer(TX3DNode* node)
    {
        auto* texture = NodeCast<TAbstractTextureNode>(node);
        if (!texture)
            return false;
        // Counted before the visit, so a texture on which the visitor stops counts too. InLights
        // depends on this.
        ++FOffered;
        return FVisit(FShape, *texture);
    }

    /// The node with the textures of its effects, or with those that it combines.
    bool InTexture(TX3DNode* node)
    {
        if (const auto* multi = NodeCast<TMultiTextureNode>(node))
            return Offer(node) || Any(multi->FdTexture, [&](TX3DNode* item) { return Offer(item); });

        // The textures in the effects come before the texture that owns them.
        auto* single = NodeCast<TAbstractSingleTextureNode>(node);
        return (single && InEffectsOf(*single)) || Offer(node);
    }

    bool InEffectsOf(TAbstractSingleTextureNode& texture)
    {
        // An effect may name the very texture that it belongs to.
        if (texture.FdEffects.Count() == 0 || std::ranges::count(FEntered, &texture) > 0)
            return false;

        // Stays in the list for the whole walk, which ends cycles and saves a second search. If an
        // effect of T names T, the inner call finds T entered and just offers it, then the outer
        // call offers it again: a visitor must bear repeats.
        FEntered.push_back(&texture);
        return InDeclarations(texture.FdEffects.Items());
    }

    bool InFields(const auto&... fields) { return (InTexture(fields.Value()) || ...); }

    /// In the fields that shaders or effects declare for themselves.
    bool InDeclarations(TNodeSpan nodes)
    {
        return Any(nodes, [&](TX3DNode* node) {
            return Any(node->AddedMembers(), [&](const auto& member) { return InDeclaration(*member); });
        });
    }

    bool InDeclaration(const TX3DFieldOrEvent& member)
    {
        // Only fields that hold nodes can lead to a texture, and the type of the field is what
        // allows the casts below.
        const TX3DField* field = member.AsField();
        if (field && field->Type() == TFieldType::SFNode)
            return InFields(static_cast<const TSFNode&>(*field));
        if (field && field->Type() == TFieldType::MFNode)
            return Any(static_cast<const TMFNode&>(*field), [&](TX3DNode* item) { return InTexture(item); });
        return false;
    }

    bool InAppearance(const TAppearanceNode* appearance)
    {
        return appearance &&
               (InMaterial(appearance->FdMaterial.Value()) ||
                InFields(appearance->FdTexture, appearance->FdNormalMap) ||
                InDeclarations(appearance->FdShaders.Items()) || InDeclarations(appearance->FdEffects.Items()) ||
                InSurfaceShader(appearance->InternalCommonSurfaceShader()));
    }

    bool InMaterial(const TX3DNode* material)
    {
        // The two fields that one-sided materials have in common are tried first, then those of
        // the particular kind. A material of neither kind below has just these two.
        const auto* oneSided = NodeCast<TAbstractOneSidedMaterialNode>(material);
        if (oneSided && InFields(oneSided->FdEmissiveTexture, oneSided->FdNormalTexture))
            return true;

        if (const auto* phong = NodeCast<TMaterialNode>(material))
            return InFields(phong->FdAmbientTexture, phong->FdDiffuseTexture, phong->FdShininessTexture,
                            phong->FdSpecularTexture, phong->FdOcclusionTexture);

        const auto* physical = NodeCast<TPhysicalMaterialNode>(material);
        return physical &&
               InFields(physical->FdBaseTexture, physical->FdMetallicRoughnessTexture, physical->FdOcclusionTexture);
    }

    bool InSurfaceShader(const TCommonSurfaceShaderNode* shader)
    {
        return shader &&
               InFields(shader->FdAlphaTexture, shader->FdAmbientTexture, shader->FdDiffuseTexture,
                        shader->FdDiffuseDisplacementTexture, shader->FdDisplacementTexture, shader->FdEmissiveTexture,
                        shader->FdEnvironmentTexture, shader->FdMultiDiffuseAlphaTexture,
                        shader->FdMultiEmmisiveAmbientIntensityTexture, shader->FdMultiSpecularShininessTexture,
                        shader->FdMultiVisibilityTexture, shader->FdNormalTexture, shader->FdReflectionTexture,
                        shader->FdShininessTexture, shader->FdSpecularTexture, shader->FdTransmissionTexture);
    }

    /// A light reached along many paths stands in the list once a path, mostly one after another: its textures are
    /// offered at its first place in such a run.
    bool InLights(const TLightInstancesList& lights)
    {
        // Lists are known by the address of their items, so a list must stay in place and
        // unchanged while the object that remembers it lives. Otherwise new items at an old
        // address would be passed over.
        TTexturesOfLightsRemembered* remembered = TTexturesOfLightsRemembered::Active();
        const void* items = lights.Items().data();
        if (remembered && remembered->ListsWithout.contains(items))
            return false;

        const size_t offeredBefore = FOffered;
        const TAbstractLightNode* last = nullptr;
        const bool stopped = Any(lights, [&](const TLightInstance& light) {
            // For the lights A, A, B, A this searches A, B and A again: just neighbours are
            // compared, which needs no set of lights seen.
            return std::exchange(last, light.Node) != light.Node && InLight(*light.Node);
        });
        // With nothing offered the visitor had no chance to stop, so the list was searched to its
        // end and is known to hold no texture. This is true for any visitor, so the next walk may
        // skip it.
        if (remembered && FOffered == offeredBefore)
            remembered->ListsWithout.insert(items);
        return stopped;
    }

    bool InLight(const TAbstractLightNode& light)
    {
        const auto* environment = NodeCast<TEnvironmentLightNode>(&light);
        return (environment &&
                (Offer(environment->FdDiffuseTexture.Value()) || Offer(environment->FdSpecularTexture.Value()))) ||
               InDeclarations(light.FdEffects.Items());
    }

    TShape& FShape;
    TEnumerateShapeTexturesFunction FVisit;
    /// The textures whose effects were searched.
    TX3DNodeList FEntered;
    /// How many textures the visitor was offered.
    size_t FOffered = 0;
};

// A definite alpha mode decides at once. With amAuto the older choice by alpha channel is
// consulted, and no value leaves the decision to FindAlphaChannel.
std::optional<TAlphaChannel> RequestedAlphaChannel(const TAppearanceNode& appearance)
{
    switch (appearance.AlphaMode()) {
    case TAlphaMode::amOpaque: return TAlphaChannel::acNone;
    case TAlphaMode::amMask: return TAlphaChannel::acTest;
    case TAlphaMode::amBlend: return TAlphaChannel::acBlending;
    case TAlphaMode::amAuto: break;
    }
    return ChosenAlphaChannel(appearance.AlphaChannel());
}

bool HasTransparentMaterial(const TX3DGraphTraverseState& state)
{
    if (state.ShapeNode) {
        const TMaterialInfo* material = state.MaterialInfo();
        return material && material->Transparency() > OpaqueTransparency;
    }

    // VRML 1.0 may give many transparencies. The smallest decides, so a single opaque value among
    // them makes the whole material count as opaque. The test for an empty list must come first,
    // as there is no minimum of nothing.
    const std::span<const float> values = state.VRML1State.Material().FdTransparency.Items();
    return !values.empty() && std::ranges::min(values) > OpaqueTransparency;
}

} // namespace

// An inner object finds the slot taken and stays passive, so the lists found during its life go to
// the outer one. FActive makes sure that just the one that took the slot empties it.
TTexturesOfLightsRemembered::TTexturesOfLightsRemembered()
{
    if (!ActiveRemembered) {
        ActiveRemembered = this;
        FActive = true;
    }
}

TTexturesOfLightsRemembered::~TTexturesOfLightsRemembered()
{
    if (FActive)
        ActiveRemembered = nullptr;
}

TTexturesOfLightsRemembered* TTexturesOfLightsRemembered::Active()
{
    return ActiveRemembered;
}

bool TShape::EnumerateTextures(TEnumerateShapeTexturesFunction visit)
{
    // Each call has a walk of its own, so the textures entered and the count start afresh.
    return TTextureWalk(*this, visit).InShape();
}

bool TShape::UsesTexture(const TAbstractTextureNode& texture)
{
    // Compares nodes by identity and stops at the first match; two texture nodes with the same
    // image are different here.
    return EnumerateTextures([&](TShape&, TAbstractTextureNode& used) { return &used == &texture; });
}

TAlphaChannelsKept::TAlphaChannelsKept()
{
    if (!AlphaChannelsKeptLive) {
        // After 4294967295 the number becomes 0 and is raised once more to 1.
        AlphaChannelsKeptLive = FActive = true;
        // Skips 0 when it wraps, which marks a shape that kept nothing.
        if (++AlphaChannelsKeptNumber == 0)
            ++AlphaChannelsKeptNumber;
    }
}

TAlphaChannelsKept::~TAlphaChannelsKept()
{
    if (FActive)
        AlphaChannelsKeptLive = false;
}

uint32_t TAlphaChannelsKept::Active()
{
    return AlphaChannelsKeptLive ? AlphaChannelsKeptNumber : 0;
}

TAlphaChannel TShape::AlphaChannel()
{
    // The test against 0 is needed: a shape that kept nothing has 0 too, and would otherwise match
    // and return its initial acNone whenever no object lives.
    const uint32_t kept = TAlphaChannelsKept::Active();
    if (kept != 0 && FAlphaChannelKeptBy == kept)
        return FAlphaChannelKept;
    const TAlphaChannel result = FindAlphaChannel();
    if (kept != 0) {
        FAlphaChannelKeptBy = kept;
        FAlphaChannelKept = result;
    }
    return result;
}

TAlphaChannel TShape::FindAlphaChannel()
{
    // The answer is sought in order of authority: what the appearance asks for, then a transparent
    // material or vertex colours with alpha, which give blending at once, and last the textures.
    const TX3DGraphTraverseState& state = State();
    if (const auto requested = state.Appearance ? RequestedAlphaChannel(*state.Appearance) : std::nullopt)
        return *requested;

    // A texture may take the place of the material's transparency, and of the colours of the vertices.
    const TAbstractTextureNode* main = state.MainTexture().Texture;
    const TTextureReplaces replaced = main ? state.MaterialReplacedBy(*main) : TTextureReplaces{};
    if ((HasTransparentMaterial(state) && !replaced.Transparency) ||
        (Geometry().InternalColorRGBA() && !replaced.DiffuseColor))
        return TAlphaChannel::acBlending;

    // Just the main texture and the font's have a say here. Others that EnumerateTextures would
    // offer, such as normal maps, do not affect the result.
    TAlphaChannel needed = TAlphaChannel::acNone;
    if (main)
        AlphaMaxVar(needed, main->AlphaChannelFinal());
    if (const TAbstractTextureNode* font = OriginalGeometry().FontTextureNode())
        AlphaMaxVar(needed, font->AlphaChannelFinal());
    return needed;
}

} // namespace tarn
