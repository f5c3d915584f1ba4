#pragma once

#include "x3d/nodes/texturing3d/PixelTexture3DNodeFields.h"

namespace tarn {

/// Its "image" holds the number of components, the width, the height, the depth, and then the pixels.
class TPixelTexture3DNode : public TPixelTexture3DNodeFields {
protected:
    TTextureData LoadTextureData() override;
};

} // namespace tarn
