/*
 * A background whose six sides are given as texture nodes instead of URLs.
 */
#pragma once

#include "x3d/nodes/environmentaleffects/TextureBackgroundNodeFields.h"

namespace tarn {

class TTextureBackgroundNode : public TTextureBackgroundNodeFields {
public:
    TNodePtr<TAbstractTextureNode> Texture(TBackgroundSide side) const override;
};

} // namespace tarn
