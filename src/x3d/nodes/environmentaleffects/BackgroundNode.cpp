/*
 * Presents the URL lists of a background as textures, by wrapping the list of the wanted side in a
 * new ImageTexture node.
 */
#include "x3d/nodes/environmentaleffects/BackgroundNode.h"

#include "base/Errors.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"

namespace tarn {

TNodePtr<TAbstractTextureNode> TBackgroundNode::Texture(TBackgroundSide side) const
{
    const TMFString& url = UrlField(side);
    // An empty list means that the side is not drawn.
    if (url.Count() == 0)
        return nullptr;

    // The texture takes over the base URL of this node, so that relative entries resolve as they
    // would for the background itself.
    auto texture = MakeNode<TImageTextureNode>("", BaseUrl());
    texture->FdUrl.ShareValue(url);
    return texture;
}

const TMFString& TBackgroundNode::UrlField(TBackgroundSide side) const
{
    switch (side) {
    case TBackgroundSide::bsBack: return FdBackUrl;
    case TBackgroundSide::bsBottom: return FdBottomUrl;
    case TBackgroundSide::bsFront: return FdFrontUrl;
    case TBackgroundSide::bsLeft: return FdLeftUrl;
    case TBackgroundSide::bsRight: return FdRightUrl;
    case TBackgroundSide::bsTop: return FdTopUrl;
    }
    // Reached only with a value outside the enum, such as a cast 6.
    throw EInternalError("A background has no side {}", static_cast<int>(side));
}

} // namespace tarn
