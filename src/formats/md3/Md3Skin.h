#pragma once

#include "base/text/StringMap.h"
#include "x3d/graph/NodePtr.h"

namespace tarn {

class TAppearanceNode;

/// Finds the textures of an MD3 model, with the help of the skin file beside it when there is one.
class TMd3Skin {
public:
    /// The anchor of the URL may name the skin.
    explicit TMd3Skin(std::string_view modelUrl);

    /// Shaders with the same texture get the same node.
    TNodePtr<TAppearanceNode> MakeAppearance(std::string_view shaderName);

private:
    void ReadSkinFile(std::string_view url);
    std::string TextureName(std::string_view shaderName) const;
    std::string FixTextureUrl(std::string_view path) const;

    /// Without its anchor.
    std::string FModelUrl;
    TCaselessMap<std::string> FTextures;
    std::string FFirstTexture;
    TStringMap<TNodePtr<TAppearanceNode>> FAppearances;
};

} // namespace tarn
