/*
 * Raises a running maximum over the single textures of the list, passing over other kinds of node;
 * an empty list gives acNone.
 */
#include "x3d/nodes/texturing/MultiTextureNode.h"

#include "x3d/nodes/texturing/AbstractSingleTextureNode.h"

namespace tarn {

TAlphaChannel TMultiTextureNode::AlphaChannelData() const
{
    TAlphaChannel result = TAlphaChannel::acNone;
    for (const TX3DNode* item : FdTexture)
        if (const auto* texture = NodeCast<TAbstractSingleTextureNode>(item))
            AlphaMaxVar(result, texture->AlphaChannelFinal());
    return result;
}

} // namespace tarn
