#pragma once

#include "renderer/components/PrimitiveMaterial.h"
#include "scene/export/BuildNode.h"
#include "transform/Transform.h"

#include <span>

namespace tarn {

class TAbstractGeometryNode;
class TEffectNode;
class TShapeNode;
class TTarnRenderOptions;
class TTarnScene;
class TTextureTransformNode;

/// A transform that shows one shape of its own, whose look its properties set. The shape lives in a private scene, so
/// it draws and collides as any scene does, and the properties write straight into its nodes.
class TTarnAbstractPrimitive : public TTarnTransform, public TNodeExportable {
    TARN_COMPONENT

    TTarnAbstractPrimitive();
    ~TTarnAbstractPrimitive() override;

    TPrimitiveMaterial Material() const { return FMaterial; }
    void SetMaterial(TPrimitiveMaterial material);

    const TTarnColor& Color() const { return FColor; }
    void SetColor(const TTarnColor& color);

    /// URLs of the base texture and the normal map; empty for none.
    const std::string& Texture() const { return FBaseTexture.Url; }
    void SetTexture(std::string url);
    const std::string& TextureNormalMap() const { return FNormalMapTexture.Url; }
    void SetTextureNormalMap(std::string url);

    /// How many times the textures repeat.
    const TVector2& TextureScale() const { return FTextureScale; }
    void SetTextureScale(const TVector2& scale);

    bool PreciseCollisions() const { return FPreciseCollisions; }
    void SetPreciseCollisions(bool precise);

    TTarnRenderOptions& RenderOptions() const;
    void SetEffects(std::span<TEffectNode* const> effects);

    bool HasColliderMesh() const override { return true; }
    void ColliderMesh(const TTriangleEvent& visit) override;
    TNodeRef InternalBuildNodeInside() const override;

protected:
    void SetGeometry(const TNodePtr<TAbstractGeometryNode>& geometry);
    /// Lets a collider that sizes itself from us follow a new size.
    void UpdateCollider();

private:
    void UpdateMaterialNode();

    TTarnScene& FScene;
    TNodePtr<TAppearanceNode> FAppearance;
    TNodePtr<TShapeNode> FShape;
    TMaterialTexture FBaseTexture;
    TMaterialTexture FNormalMapTexture;
    /// Kept while the appearance does not use it.
    TNodePtr<TTextureTransformNode> FTextureTransform;
    TTarnColor FColor{1, 1, 1, 1};
    TPrimitiveMaterial FMaterial = TPrimitiveMaterial::pmPhysical;
    bool FPreciseCollisions = false;
    TVector2 FTextureScale{1, 1};
};

} // namespace tarn
