/*
 * Answers a request for one side of the background box with the texture of the matching field,
 * building no node of its own.
 */
#include "x3d/nodes/environmentaleffects/TextureBackgroundNode.h"

#include "base/Errors.h"
#include "x3d/nodes/texturing/AbstractTextureNode.h"

namespace tarn {

TNodePtr<TAbstractTextureNode> TTextureBackgroundNode::Texture(TBackgroundSide side) const
{
    // Without a default case, compilers can warn when a side is added to the enum but not here.
    switch (side) {
    case TBackgroundSide::bsBack: return BackTexture();
    case TBackgroundSide::bsBottom: return BottomTexture();
    case TBackgroundSide::bsFront: return FrontTexture();
    case TBackgroundSide::bsLeft: return LeftTexture();
    case TBackgroundSide::bsRight: return RightTexture();
    case TBackgroundSide::bsTop: return TopTexture();
    }
    // Reached only with a value outside the enum.
    throw EInternalError("A background has no side {}", static_cast<int>(side));
}

} // namespace tarn
