#pragma once

#include "x3d/nodes/environmentaleffects/BackgroundNodeFields.h"

namespace tarn {

class TBackgroundNode : public TBackgroundNodeFields {
public:
    /// A new ImageTexture at each call.
    TNodePtr<TAbstractTextureNode> Texture(TBackgroundSide side) const override;

private:
    const TMFString& UrlField(TBackgroundSide side) const;
};

} // namespace tarn
