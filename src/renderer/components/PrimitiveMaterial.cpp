/*
 * Brings an appearance's material in line with a component's kind, colour, opacity and two
 * textures. CommonUpdateMaterialNode picks the node type, FillMaterial reuses or replaces the
 * material, and AdjustTexture attaches or detaches each texture. It can be called after any
 * change, since textures already in place are left alone.
 */
#include "renderer/components/PrimitiveMaterial.h"

#include "base/Errors.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"

namespace tarn {
namespace {

/// Puts the texture's node into the field, or empties both.
void AdjustTexture(TSFNode& field, const TMaterialTexture& texture)
{
    if (!texture.Url.empty() || texture.LoadedDirectly) {
        // Sending only on a difference spares the scene a change event when the same node is
        // already there.
        if (field.Value() != texture.Node.Get())
            field.Send(texture.Node);
        // An image given in memory has no URL to follow, so the node's own is left alone.
        // Otherwise an equal URL is not set again.
        if (!texture.LoadedDirectly && texture.Node->Url() != std::vector<std::string>{texture.Url})
            texture.Node->SetUrl({texture.Url});
        return;
    }
    if (field.Value())
        field.Send(TNodeRef());
    // Clearing the kept node's URL makes a later return to the same file differ from it, so that
    // SetUrl is called again.
    if (!texture.Node->Url().empty())
        texture.Node->SetUrl({});
}

/// The appearance's material if it is a T, else a new T put there.
template <class T>
T& MaterialOfKind(TAppearanceNode& appearance)
{
    // The cast also gives null when the appearance has no material yet, so that case ends in a new
    // one too.
    if (auto* current = dynamic_cast<T*>(appearance.Material()))
        return *current;
    auto made = MakeNode<T>();
    appearance.SetMaterial(made);
    return *made;
}

/// Makes the appearance's material a T, with SetColor and BaseTexture as its colour and its main texture.
template <class T, auto SetColor, auto BaseTexture>
void FillMaterial(TAppearanceNode& appearance, const TTarnColor& color, const TMaterialTexture& baseTexture,
                  const TMaterialTexture& normalMapTexture)
{
    T& node = MaterialOfKind<T>(appearance);
    (node.*SetColor)(color.XYZ());
    // X3D stores transparency, the reverse of opacity: a W of 1 gives 0.
    node.SetTransparency(OpacityToTransparency(color.W));
    AdjustTexture(node.*BaseTexture, baseTexture);
    AdjustTexture(node.FdNormalTexture, normalMapTexture);
}

} // namespace

// Node is never null from the start, and AdjustTexture uses it without a check.
TMaterialTexture::TMaterialTexture() : Node(MakeNode<TImageTextureNode>()) {}

void CommonUpdateMaterialNode(TPrimitiveMaterial material, const TTarnColor& color, TAppearanceNode& appearance,
                              const TMaterialTexture& baseTexture, const TMaterialTexture& normalMapTexture)
{
    switch (material) {
    case TPrimitiveMaterial::pmPhysical:
        return FillMaterial<TPhysicalMaterialNode, &TPhysicalMaterialNode::SetBaseColor,
                            &TPhysicalMaterialNode::FdBaseTexture>(appearance, color, baseTexture, normalMapTexture);
    case TPrimitiveMaterial::pmPhong:
        return FillMaterial<TMaterialNode, &TMaterialNode::SetDiffuseColor, &TMaterialNode::FdDiffuseTexture>(
            appearance, color, baseTexture, normalMapTexture);
    // An unlit material ignores lights and shows its emissive colour, so colour and main texture
    // go there.
    case TPrimitiveMaterial::pmUnlit:
        return FillMaterial<TUnlitMaterialNode, &TUnlitMaterialNode::SetEmissiveColor,
                            &TUnlitMaterialNode::FdEmissiveTexture>(appearance, color, baseTexture, normalMapTexture);
    }
    // Reached only by a value outside the three kinds, as each case returns.
    throw EInternalError("CommonUpdateMaterialNode:Material?");
}

} // namespace tarn
