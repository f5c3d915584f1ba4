#pragma once

#include "x3d/nodes/texturing3d/ImageTexture3DNodeFields.h"

namespace tarn {

/// Shows the first entry of "url" that is a DDS or KTX file with a volume.
class TImageTexture3DNode : public TImageTexture3DNodeFields {
protected:
    TTextureData LoadTextureData() override;
};

} // namespace tarn
