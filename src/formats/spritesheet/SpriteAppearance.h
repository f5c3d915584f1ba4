#pragma once

#include "x3d/graph/NodePtr.h"

namespace tarn {

class TAbstractTexture2DNode;
class TAppearanceNode;

/// An unlit appearance that shows the texture as a picture: clamped at its edges and never scaled to a power of two.
TNodePtr<TAppearanceNode> MakeSpriteAppearance(TAbstractTexture2DNode& texture);

} // namespace tarn
