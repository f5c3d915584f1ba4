#include "x3d/nodes/texturing3d/AbstractTexture3DNode.h"

#include "base/WarningSource.h"

namespace tarn {

void TAbstractTexture3DNode::SetTextureLoaded(bool loaded)
{
    if (loaded == FTextureLoaded)
        return;

    if (loaded) {
        // What loading warns of is about the file that holds the node, which may be one that the model inlines.
        const TWarningSourceScope source(BaseUrl());
        FData = LoadTextureData();
    } else {
        FData.Release();
    }
    FTextureLoaded = loaded;
}

} // namespace tarn
