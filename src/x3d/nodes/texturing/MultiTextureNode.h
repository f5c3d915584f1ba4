#pragma once

#include "x3d/nodes/texturing/MultiTextureNodeFields.h"

namespace tarn {

class TMultiTextureNode : public TMultiTextureNodeFields {
public:
    /// The highest that any of the textures is drawn with.
    TAlphaChannel AlphaChannelData() const override;
};

} // namespace tarn
