#pragma once

#include "x3d/nodes/environmentaleffects/Abstract3DBackgroundNodeFields.h"

namespace tarn {

class TAbstractTextureNode;

enum class TBackgroundSide { bsBack, bsBottom, bsFront, bsLeft, bsRight, bsTop };

/// A sky and a ground, behind a box of six textures.
class TAbstract3DBackgroundNode : public TAbstract3DBackgroundNodeFields {
public:
    /// Null for a side that is not drawn.
    virtual TNodePtr<TAbstractTextureNode> Texture(TBackgroundSide side) const = 0;
};

} // namespace tarn
