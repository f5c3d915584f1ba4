#pragma once

#include "x3d/nodes/shape/AbstractShapeNodeFields.h"

namespace tarn {

class TAbstractMaterialNode;
class TAbstractTextureNode;
class TAbstractTextureTransformNode;
class TLinePropertiesNode;

class TAbstractShapeNode : public TAbstractShapeNodeFields {
public:
    /// The parts of the appearance; null without one. Setting a node makes an appearance if need be.
    TAbstractMaterialNode* Material() const;
    void SetMaterial(const TNodePtr<TAbstractMaterialNode>& material);
    TAbstractTextureNode* Texture() const;
    void SetTexture(const TNodePtr<TAbstractTextureNode>& texture);
    TAbstractTextureTransformNode* TextureTransform() const;
    void SetTextureTransform(const TNodePtr<TAbstractTextureTransformNode>& transform);
    TLinePropertiesNode* LineProperties() const;
    void SetLineProperties(const TNodePtr<TLinePropertiesNode>& properties);

    /// Whether the shape was drawn in the last frame.
    bool WasVisible() const;

    /// Without a geometry not even the appearance is active.
    bool DirectEnumerateActive(TChildVisitor visit) override;
    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stack) override;

    /// The renderer puts the `RenderFrameId` here when it draws the shape.
    int64_t InternalWasVisibleFrameId = -1;

protected:
    void MoveShapeAssociations(TSFNode& field, TX3DNode* newNode) override;
};

} // namespace tarn
