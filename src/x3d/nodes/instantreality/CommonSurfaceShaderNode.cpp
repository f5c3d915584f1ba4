/*
 * Lets a shader node be used as a Phong material. An adapter answers queries for colours,
 * shininess and transparency from the node's factors and writes changes back to them, so it holds
 * no values that could fall out of step. The node creates the adapter on the first request and
 * returns the same one afterwards.
 */
#include "x3d/nodes/instantreality/CommonSurfaceShaderNode.h"

namespace tarn {

namespace {

class TCommonSurfaceShaderInfo final : public TPhongMaterialInfo {
public:
    explicit TCommonSurfaceShaderInfo(TCommonSurfaceShaderNode& node) : FNode(node) {}

    TTarnColorRGB AmbientColor() const override { return FNode.AmbientFactor(); }
    TTarnColorRGB DiffuseColor() const override { return FNode.DiffuseFactor(); }
    TTarnColorRGB SpecularColor() const override { return FNode.SpecularFactor(); }
    TTarnColorRGB EmissiveColor() const override { return FNode.EmissiveFactor(); }
    TTarnColorRGB ReflectionColor() const override { return FNode.ReflectionFactor(); }
    TTarnColorRGB TransmissionColor() const override { return FNode.TransmissionFactor(); }
    float Shininess() const override { return FNode.ShininessFactor(); }
    // The node stores alpha and converts it: an alpha factor of 0.75 reads as a transparency of
    // 0.25.
    float Transparency() const override { return FNode.Transparency(); }

    void SetDiffuseColor(const TTarnColorRGB& color) override { FNode.SetDiffuseFactor(color); }
    void SetSpecularColor(const TTarnColorRGB& color) override { FNode.SetSpecularFactor(color); }
    void SetEmissiveColor(const TTarnColorRGB& color) override { FNode.SetEmissiveFactor(color); }
    void SetTransparency(float transparency) override { FNode.SetTransparency(transparency); }

    TMainTexture MainTexture(const TAppearanceNode*, const TVRML1State&, TAbstractGeometryNode*) const override
    {
        // The multi-texture goes before the plain diffuse texture, but the id of the texture
        // coordinates is the diffuse one's in both cases.
        TAbstractTextureNode* texture = FNode.MultiDiffuseAlphaTexture();
        if (!texture)
            texture = FNode.DiffuseTexture();
        return texture ? TMainTexture{texture, FNode.DiffuseTextureCoordinatesId()} : TMainTexture{};
    }

private:
    // The node owns this object, so the reference stays valid for as long as the object exists.
    TCommonSurfaceShaderNode& FNode;
};

} // namespace

TPhongMaterialInfo& TCommonSurfaceShaderNode::MaterialInfo()
{
    if (!FMaterialInfo)
        FMaterialInfo = std::make_unique<TCommonSurfaceShaderInfo>(*this);
    return *FMaterialInfo;
}

} // namespace tarn
