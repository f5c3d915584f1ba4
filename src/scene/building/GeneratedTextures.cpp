/*
 * Lists the generated textures of a scene, each node once, with a map from the node to its place
 * in the list. AddShapeTexture fills both shape by shape and Clear empties both, while setting
 * InternalUpdateNeeded on an item asks for it to be rendered.
 */
#include "scene/building/GeneratedTextures.h"

#include "base/Log.h"
#include "x3d/graph/GeneratedTextureFunctionality.h"
#include "x3d/nodes/cubemaptexturing/GeneratedCubeMapTextureNode.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"
#include "x3d/nodes/tarnengine/GeneratedShadowMapNode.h"

namespace tarn {

const TGeneratedTextureUse* TGeneratedTextureList::FindTextureNode(const TAbstractTextureNode& texture) const
{
    const auto found = FIndexes.find(&texture);
    // Points into the vector, so it holds only until the next texture is added or the list is
    // cleared.
    return found == FIndexes.end() ? nullptr : &FItems[found->second];
}

void TGeneratedTextureList::AddShapeTexture(TShape& shape, TAbstractTextureNode& texture)
{
    TGeneratedTextureFunctionality* functionality = texture.GenTexFunctionality();
    if (!functionality)
        return;

    const TGeneratedTextureUse* listed = FindTextureNode(texture);
    if (!listed) {
        // The size before the push is the new item's place: 0 for the first, 1 for the second.
        // Nothing is removed singly, so places hold until Clear.
        FIndexes[&texture] = FItems.size();
        FItems.push_back({&texture, functionality, &shape});
        functionality->InternalUpdateNeeded = true;
    } else if (texture.Is<TGeneratedCubeMapTextureNode>() && listed->Shape != &shape) {
        WritelnWarning("X3D", "The same GeneratedCubeMapTexture node is used (instanced) within at least two different "
                              "X3D shapes. This is incorrect, as we don't know from which shape should environment be "
                              "captured");
    }
}

void TGeneratedTextureList::Clear()
{
    FItems.clear();
    FIndexes.clear();
}

void TGeneratedTextureList::UpdateShadowMaps(const TAbstractLightNode& light)
{
    for (const TGeneratedTextureUse& item : FItems) {
        const auto* shadowMap = NodeCast<TGeneratedShadowMapNode>(item.TextureNode);
        if (shadowMap && shadowMap->FdLight.Value() == &light)
            item.Functionality->InternalUpdateNeeded = true;
    }
}

} // namespace tarn
