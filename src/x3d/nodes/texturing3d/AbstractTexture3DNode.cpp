#include "x3d/nodes/texturing3d/AbstractTexture3DNode.h"

namespace tarn {

void TAbstractTexture3DNode::SetTextureLoaded(bool loaded)
{
    if (loaded == FTextureLoaded)
        return;

    if (loaded)
        FData = LoadTextureData();
    else
        FData.Release();
    FTextureLoaded = loaded;
}

} // namespace tarn
