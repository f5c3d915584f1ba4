#pragma once

#include "x3d/graph/MaterialInfo.h"
#include "x3d/nodes/shape/AppearanceNodeFields.h"

namespace tarn {

class TCommonSurfaceShaderNode;

class TAppearanceNode : public TAppearanceNodeFields {
public:
    /// The first among the shaders, or null.
    TCommonSurfaceShaderNode* InternalCommonSurfaceShader() const;

    /// What an appearance without a material looks like: unlit white, which cannot be changed, under its texture.
    static TMaterialInfo& InternalFallbackMaterialInfo();

    bool DirectEnumerateActive(TChildVisitor visit) override;
};

/// The "texture" of an appearance, as the main texture of a material that has none of its own. Takes null too.
inline TMainTexture AppearanceTexture(const TAppearanceNode* appearance)
{
    return {.Texture = appearance ? appearance->Texture() : nullptr};
}

} // namespace tarn
