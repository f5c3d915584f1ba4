#pragma once

#include "formats/collada/ColladaDocument.h"

namespace tarn {

class TAppearanceNode;
class TImageTextureNode;

using TColladaTextures = TColladaIds<TNodePtr<TImageTextureNode>>;

/// An <effect> as a Phong material with at most one texture, which is one of `images`.
TNodePtr<TAppearanceNode> ReadColladaEffect(TDOMElement effect, const TColladaTextures& images,
                                            const TColladaDocument& document);

/// A <material> of Collada 1.3, which has its own parameters in place of an effect.
TNodePtr<TAppearanceNode> ReadCollada13Material(TDOMElement material, const TColladaDocument& document);

} // namespace tarn
