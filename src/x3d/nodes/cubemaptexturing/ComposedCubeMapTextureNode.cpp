/*
 * Loads the six sides of a cube map in a fixed order and merges their alpha channels into one for
 * the whole.
 */
#include "x3d/nodes/cubemaptexturing/ComposedCubeMapTextureNode.h"

#include "base/Log.h"
#include "x3d/nodes/texturing/AbstractTexture2DNode.h"

namespace tarn {

bool TComposedCubeMapTextureNode::LoadSides()
{
    // The sides only merge into this value, so without the reset the result of an earlier load
    // would linger.
    FAlphaChannelData = TAlphaChannel::acNone;
    return LoadSide(Back()) && LoadSide(Bottom()) && LoadSide(Front()) && LoadSide(Left()) && LoadSide(Right()) &&
           LoadSide(Top());
}

bool TComposedCubeMapTextureNode::LoadSide(TAbstractTexture2DNode* side)
{
    if (!side)
        return false;

    const bool usable = side->UncompressedImage() != nullptr;
    // A side that has no image at all fails without a warning here.
    if (!usable && side->IsTextureImage())
        WritelnWarning("VRML/X3D",
                       "ComposedCubeMapTexture cannot contain images compressed GPU-compression algorithms, as we have "
                       "to rotate images within, and we cannot do this (fast) with compressed textures");

    // Merged even for an unusable side, though that side then ends the loading.
    AlphaMaxVar(FAlphaChannelData, side->AlphaChannelFinal());
    return usable;
}

} // namespace tarn
