/*
 * A texture whose pixels stand in the node's own field, so that no URL is tried.
 */
#pragma once

#include "x3d/nodes/texturing/PixelTextureNodeFields.h"

namespace tarn {

class TPixelTextureNode : public TPixelTextureNodeFields {
public:
    std::string TextureDescription() const override;

protected:
    TTextureData LoadTextureData() override;
};

} // namespace tarn
