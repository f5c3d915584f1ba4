/*
 * Adapts four material nodes to the material info interface, through which their lighting values
 * are read and written. Each info refers to its node and asks it again on every call, so it needs
 * no renewal when a field changes. One template answers for emissive colour and transparency, a
 * second adds the Phong values, and the final classes add what is particular to their node,
 * including the choice of the main texture.
 */
#include "x3d/nodes/shape/Materials.h"

#include "base/Log.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/texturing/AbstractSingleTextureNode.h"

#include <algorithm>

namespace tarn {

namespace {

/// The material's own texture even when its mapping is not found; without one, that of the appearance.
TMainTexture OwnOrAppearanceTexture(TAbstractSingleTextureNode* own, std::string_view mapping,
                                    const TAppearanceNode* appearance, TAbstractGeometryNode* geometry)
{
    if (!own)
        return AppearanceTexture(appearance);
    // Without a geometry there is no mapping to search for, so the index is -1.
    return {own, geometry ? geometry->FindTextureMapping(mapping, false).TexCoordIndex : -1};
}

TTarnColorRGB FirstOr(const std::vector<TVector3>& colors, const TTarnColorRGB& fallback)
{
    // Only the first colour of a list counts: red and blue give red, and an empty list gives the
    // fallback. The result is a copy, so it does not depend on the lifetime of either argument.
    return colors.empty() ? fallback : colors.front();
}

/// Answers from the fields that every material node has.
template <class TInfo, class TNode>
class TNodeMaterialInfo : public TInfo {
public:
    explicit TNodeMaterialInfo(TNode& node) : FNode(node) {}

    TTarnColorRGB EmissiveColor() const override { return FNode.EmissiveColor(); }
    void SetEmissiveColor(const TTarnColorRGB& color) override { FNode.SetEmissiveColor(color); }
    float Transparency() const override { return FNode.Transparency(); }
    void SetTransparency(float transparency) override { FNode.SetTransparency(transparency); }

protected:
    // Not owned: the node must outlive the info that was made from it.
    TNode& FNode;
};

template <class TNode>
class TNodePhongInfo : public TNodeMaterialInfo<TPhongMaterialInfo, TNode> {
public:
    using TNodeMaterialInfo<TPhongMaterialInfo, TNode>::TNodeMaterialInfo;

    // The base class depends on a template parameter, so FNode is found only through this->.
    TTarnColorRGB DiffuseColor() const override { return this->FNode.DiffuseColor(); }
    void SetDiffuseColor(const TTarnColorRGB& color) override { this->FNode.SetDiffuseColor(color); }
    TTarnColorRGB SpecularColor() const override { return this->FNode.SpecularColor(); }
    void SetSpecularColor(const TTarnColorRGB& color) override { this->FNode.SetSpecularColor(color); }
    // The node stores ambient as a fraction of diffuse: an intensity of 0.2 with diffuse (1, 0.5,
    // 0) gives (0.2, 0.1, 0).
    TTarnColorRGB AmbientColor() const override { return this->FNode.DiffuseColor() * this->FNode.AmbientIntensity(); }
    TTarnColorRGB AmbientColorOfWhite() const override
    {
        // Equals AmbientColor for a diffuse colour of white, so the node's own diffuse colour
        // plays no part.
        const float intensity = this->FNode.AmbientIntensity();
        return {intensity, intensity, intensity};
    }
    float Shininess() const override { return this->FNode.Shininess(); }
};

class TOneSidedMaterialInfo final : public TNodePhongInfo<TMaterialNode> {
public:
    using TNodePhongInfo::TNodePhongInfo;

    // The node has a single mirror number, so the reflection is a grey: 0.3 gives (0.3, 0.3, 0.3).
    TTarnColorRGB ReflectionColor() const override { return {FNode.Mirror(), FNode.Mirror(), FNode.Mirror()}; }
    TTarnColorRGB ReflSpecular() const override
    {
        // The qualified name calls the inherited answer, which serves when the node's list is
        // empty. Without the qualifier the method would call itself without end.
        return FirstOr(FNode.ReflSpecular(), TNodePhongInfo::ReflSpecular());
    }
    TTarnColorRGB ReflDiffuse() const override { return FirstOr(FNode.ReflDiffuse(), TNodePhongInfo::ReflDiffuse()); }
    TTarnColorRGB TransSpecular() const override
    {
        return FirstOr(FNode.TransSpecular(), TNodePhongInfo::TransSpecular());
    }
    TTarnColorRGB TransDiffuse() const override
    {
        return FirstOr(FNode.TransDiffuse(), TNodePhongInfo::TransDiffuse());
    }
    float ReflSpecularExp() const override { return FNode.ReflSpecularExp(); }
    float TransSpecularExp() const override { return FNode.TransSpecularExp(); }
    bool ReflectedHighlight() const override { return FNode.ReflectedHighlight(); }

    TMainTexture MainTexture(const TAppearanceNode* appearance, const TVRML1State&,
                             TAbstractGeometryNode* geometry) const override
    {
        return OwnOrAppearanceTexture(FNode.DiffuseTexture(), FNode.DiffuseTextureMapping(), appearance, geometry);
    }
};

class TTwoSidedMaterialInfo final : public TNodePhongInfo<TTwoSidedMaterialNode> {
public:
    using TNodePhongInfo::TNodePhongInfo;

    TTarnColorRGB DiffuseColor() const override
    {
        // The flag of the node is tested first, so the single warning is not used up while
        // SeparateBackColor is still false.
        if (FNode.SeparateBackColor() && FWarningSeparateBackColorDone.First())
            WritelnWarning(FormatDot(
                "TwoSidedMaterial X3D node ({}) with SeparateBackColor = true is not supported yet", FNode.NiceName()));
        return FNode.DiffuseColor();
    }

    TTarnColorRGB ReflectionColor() const override { return TTarnColorRGB::Zero(); }

    TMainTexture MainTexture(const TAppearanceNode* appearance, const TVRML1State&,
                             TAbstractGeometryNode*) const override
    {
        return AppearanceTexture(appearance);
    }

private:
    // Mutable because DiffuseColor is const and yet has to remember that it warned. The memory
    // belongs to this info, so a new info for the same node can warn again.
    mutable TSaidOnce FWarningSeparateBackColorDone;
};

class TNodePhysicalInfo final : public TNodeMaterialInfo<TPhysicalMaterialInfo, TPhysicalMaterialNode> {
public:
    using TNodeMaterialInfo::TNodeMaterialInfo;

    TTarnColorRGB BaseColor() const override { return FNode.BaseColor(); }
    void SetBaseColor(const TTarnColorRGB& color) override { FNode.SetBaseColor(color); }
    float Metallic() const override { return FNode.Metallic(); }
    float Roughness() const override { return FNode.Roughness(); }
    TAbstractSingleTextureNode* MetallicRoughnessTexture() const override { return FNode.MetallicRoughnessTexture(); }

    TMainTexture MainTexture(const TAppearanceNode* appearance, const TVRML1State&,
                             TAbstractGeometryNode* geometry) const override
    {
        return OwnOrAppearanceTexture(FNode.BaseTexture(), FNode.BaseTextureMapping(), appearance, geometry);
    }
};

class TNodeUnlitInfo final : public TNodeMaterialInfo<TUnlitMaterialInfo, TUnlitMaterialNode> {
public:
    using TNodeMaterialInfo::TNodeMaterialInfo;

    TMainTexture MainTexture(const TAppearanceNode* appearance, const TVRML1State&,
                             TAbstractGeometryNode* geometry) const override
    {
        // An unlit material shows its emissive colour, so the emissive texture is the main one.
        return OwnOrAppearanceTexture(FNode.EmissiveTexture(), FNode.EmissiveTextureMapping(), appearance, geometry);
    }
};

} // namespace

float TMaterialNode::ShininessExp() const
{
    // Clamping comes before scaling: 0.2 gives 25.6, while 1.5 gives 128 and a negative value
    // gives 0.
    return std::clamp(Shininess(), 0.0f, 1.0f) * 128;
}

bool TMaterialNode::PureEmissive() const
{
    // The emissive colour is not asked, so a material that is black throughout counts as well.
    return AmbientIntensity() == 0 && DiffuseColor().IsPerfectlyZero() && SpecularColor().IsPerfectlyZero();
}

void TMaterialNode::ForcePureEmissive()
{
    // Clears exactly the three values that PureEmissive tests; the emissive colour and the
    // transparency stay as they are.
    SetDiffuseColor({0, 0, 0});
    SetSpecularColor({0, 0, 0});
    SetAmbientIntensity(0);
}

std::unique_ptr<TMaterialInfo> TMaterialNode::CreateMaterialInfo()
{
    return std::make_unique<TOneSidedMaterialInfo>(*this);
}

std::unique_ptr<TMaterialInfo> TTwoSidedMaterialNode::CreateMaterialInfo()
{
    return std::make_unique<TTwoSidedMaterialInfo>(*this);
}

std::unique_ptr<TMaterialInfo> TPhysicalMaterialNode::CreateMaterialInfo()
{
    return std::make_unique<TNodePhysicalInfo>(*this);
}

std::unique_ptr<TMaterialInfo> TUnlitMaterialNode::CreateMaterialInfo()
{
    return std::make_unique<TNodeUnlitInfo>(*this);
}

} // namespace tarn
