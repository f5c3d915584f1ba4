/*
 * Wraps a texture supplied by the caller in a new unlit appearance, after giving that texture new
 * properties of its own.
 */
#include "formats/spritesheet/SpriteAppearance.h"

#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/texturing/AbstractTexture2DNode.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"

namespace tarn {

TNodePtr<TAppearanceNode> MakeSpriteAppearance(TAbstractTexture2DNode& texture)
{
    auto properties = MakeNode<TTexturePropertiesNode>();
    properties->SetBoundaryModeS(TBoundaryMode::bmClampToEdge);
    properties->SetBoundaryModeT(TBoundaryMode::bmClampToEdge);
    properties->SetGuiTexture(true);
    // This changes the caller's node, so the clamping holds wherever else that texture is shown.
    texture.SetTextureProperties(properties);

    auto appearance = MakeNode<TAppearanceNode>();
    appearance->SetMaterial(MakeNode<TUnlitMaterialNode>());
    appearance->SetTexture(&texture);
    return appearance;
}

} // namespace tarn
