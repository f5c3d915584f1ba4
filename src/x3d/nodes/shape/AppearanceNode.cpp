/*
 * Finds the surface shader among an appearance's shaders, supplies the material info for
 * appearances without a material, and lists the child nodes that a traversal visits. The fallback
 * info has nothing to store, so its setters drop what they are given.
 */
#include "x3d/nodes/shape/AppearanceNode.h"

#include "base/Immortal.h"
#include "x3d/nodes/instantreality/CommonSurfaceShaderNode.h"

namespace tarn {

namespace {

class TFallbackMaterialInfo final : public TUnlitMaterialInfo {
public:
    TTarnColorRGB EmissiveColor() const override { return {1, 1, 1}; }
    void SetEmissiveColor(const TTarnColorRGB&) override {}
    float Transparency() const override { return 0; }
    void SetTransparency(float) override {}

    // Only the appearance matters here; the VRML 1 state and the geometry are ignored, and a null
    // appearance gives a null texture.
    TMainTexture MainTexture(const TAppearanceNode* appearance, const TVRML1State&,
                             TAbstractGeometryNode*) const override
    {
        return AppearanceTexture(appearance);
    }
};

} // namespace

TCommonSurfaceShaderNode* TAppearanceNode::InternalCommonSurfaceShader() const
{
    for (TX3DNode* shader : FdShaders)
        if (auto* surfaceShader = NodeCast<TCommonSurfaceShaderNode>(shader))
            return surfaceShader;
    return nullptr;
}

TMaterialInfo& TAppearanceNode::InternalFallbackMaterialInfo()
{
    return Immortal<TFallbackMaterialInfo>();
}

bool TAppearanceNode::DirectEnumerateActive(TChildVisitor visit)
{
    return VisitFields(visit, FdFillProperties, FdLineProperties, FdMaterial, FdShaders, FdTexture, FdTextureTransform);
}

} // namespace tarn
