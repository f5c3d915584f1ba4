#pragma once

#include "formats/collada/ColladaDocument.h"

namespace tarn {

class TAppearanceNode;
class TImageTextureNode;

using TColladaTextures = TColladaIds<TNodePtr<TImageTextureNode>>;

/// An <image> as a texture of the file that it names, if it names one.
TNodePtr<TImageTextureNode> ReadColladaImage(TDOMElement image, const TColladaDocument& document);

/// An <effect> as an appearance named `name`: a Phong material, or an unlit one for <constant> shading, with the
/// textures of its diffuse colour and its emission, which are of `images`. The parameters that `instance` (the
/// <instance_effect> of a material) sets replace those of the effect.
TNodePtr<TAppearanceNode> ReadColladaEffect(TDOMElement effect, std::optional<TDOMElement> instance,
                                            std::string_view name, const TColladaTextures& images,
                                            const TColladaDocument& document);

/// A <material> of Collada 1.3, which has its own parameters in place of an effect.
TNodePtr<TAppearanceNode> ReadCollada13Material(TDOMElement material, const TColladaDocument& document);

} // namespace tarn
