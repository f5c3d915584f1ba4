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
        if (field.Value() != texture.Node.Get())
            field.Send(texture.Node);
        if (!texture.LoadedDirectly && texture.Node->Url() != std::vector<std::string>{texture.Url})
            texture.Node->SetUrl({texture.Url});
        return;
    }
    if (field.Value())
        field.Send(TNodeRef());
    if (!texture.Node->Url().empty())
        texture.Node->SetUrl({});
}

/// The appearance's material if it is a T, else a new T put there.
template <class T>
T& MaterialOfKind(TAppearanceNode& appearance)
{
    if (auto* current = dynamic_cast<T*>(appearance.Material()))
        return *current;
    auto made = MakeNode<T>();
    appearance.SetMaterial(made);
    return *made;
}

} // namespace

TMaterialTexture::TMaterialTexture() : Node(MakeNode<TImageTextureNode>()) {}

void CommonUpdateMaterialNode(TPrimitiveMaterial material, const TTarnColor& color, TAppearanceNode& appearance,
                              const TMaterialTexture& baseTexture, const TMaterialTexture& normalMapTexture)
{
    const TVector3 rgb = color.XYZ();
    const float transparency = OpacityToTransparency(color.W);
    switch (material) {
    case TPrimitiveMaterial::pmPhysical: {
        auto& node = MaterialOfKind<TPhysicalMaterialNode>(appearance);
        node.SetBaseColor(rgb);
        node.SetTransparency(transparency);
        AdjustTexture(node.FdBaseTexture, baseTexture);
        AdjustTexture(node.FdNormalTexture, normalMapTexture);
        return;
    }
    case TPrimitiveMaterial::pmPhong: {
        auto& node = MaterialOfKind<TMaterialNode>(appearance);
        node.SetDiffuseColor(rgb);
        node.SetTransparency(transparency);
        AdjustTexture(node.FdDiffuseTexture, baseTexture);
        AdjustTexture(node.FdNormalTexture, normalMapTexture);
        return;
    }
    case TPrimitiveMaterial::pmUnlit: {
        auto& node = MaterialOfKind<TUnlitMaterialNode>(appearance);
        node.SetEmissiveColor(rgb);
        node.SetTransparency(transparency);
        AdjustTexture(node.FdEmissiveTexture, baseTexture);
        AdjustTexture(node.FdNormalTexture, normalMapTexture);
        return;
    }
    }
    throw EInternalError("CommonUpdateMaterialNode:Material?");
}

} // namespace tarn
