#pragma once

#include "glbase/RenderEnums.h"
#include "math/Color.h"
#include "x3d/graph/NodePtr.h"

#include <string>

namespace tarn {

class TAppearanceNode;
class TImageTextureNode;

/// A texture of a component's material. The node is made once and kept, and moves between material kinds; only its URL
/// changes.
struct TMaterialTexture {
    TMaterialTexture();

    TNodePtr<TImageTextureNode> Node;
    std::string Url;
    /// The image was given in memory rather than by URL.
    bool LoadedDirectly = false;
};

/// Puts into the appearance a material of the kind, keeping the one there if it is of that kind, with the colour, its
/// opacity and the two textures.
void CommonUpdateMaterialNode(TPrimitiveMaterial material, const TTarnColor& color, TAppearanceNode& appearance,
                              const TMaterialTexture& baseTexture, const TMaterialTexture& normalMapTexture);

} // namespace tarn
