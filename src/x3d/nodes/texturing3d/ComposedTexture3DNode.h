#pragma once

#include "x3d/nodes/texturing3d/ComposedTexture3DNodeFields.h"

namespace tarn {

/// A stack of flat textures of one size and kind. With any bad slice there is no image at all.
class TComposedTexture3DNode : public TComposedTexture3DNodeFields {
protected:
    TTextureData LoadTextureData() override;
};

} // namespace tarn
