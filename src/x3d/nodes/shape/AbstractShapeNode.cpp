/*
 * Gives a shape direct access to the parts of its appearance and ties it into traversal and the
 * scene's bookkeeping. The getters yield null without an appearance, and the setters all go
 * through `SetAppearancePart`. During traversal the shape enters itself in the state on top of the
 * stack.
 */
#include "x3d/nodes/shape/AbstractShapeNode.h"

#include "base/time/FramesPerSecond.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/shape/AppearanceNode.h"

namespace tarn {

namespace {

// The member pointer selects which field of the appearance to set, so one function serves all four
// setters.
template <class TPart>
void SetAppearancePart(TAbstractShapeNode& shape, TSFNode TAppearanceNode::*field, const TNodePtr<TPart>& part)
{
    if (TAppearanceNode* appearance = shape.Appearance()) {
        (appearance->*field).Send(part);
    } else if (part) {
        // Reached only for a part that is not null, so clearing a part of a shape without an
        // appearance creates nothing. The part goes in before the appearance is attached, so the
        // shape receives it complete.
        const auto created = MakeNode<TAppearanceNode>("", shape.BaseUrl());
        created->SetScene(shape.Scene());
        (*created.*field).Send(part);
        shape.SetAppearance(created);
    }
}

// Null for a node that is not an appearance, as well as for an appearance without a material.
TX3DNode* MaterialOf(const TX3DNode* node)
{
    const auto* appearance = NodeCast<TAppearanceNode>(node);
    return appearance ? appearance->FdMaterial.Value() : nullptr;
}

} // namespace

TAbstractMaterialNode* TAbstractShapeNode::Material() const
{
    return Appearance() ? Appearance()->Material() : nullptr;
}

void TAbstractShapeNode::SetMaterial(const TNodePtr<TAbstractMaterialNode>& material)
{
    SetAppearancePart(*this, &TAppearanceNode::FdMaterial, material);
}

TAbstractTextureNode* TAbstractShapeNode::Texture() const
{
    return Appearance() ? Appearance()->Texture() : nullptr;
}

void TAbstractShapeNode::SetTexture(const TNodePtr<TAbstractTextureNode>& texture)
{
    SetAppearancePart(*this, &TAppearanceNode::FdTexture, texture);
}

TAbstractTextureTransformNode* TAbstractShapeNode::TextureTransform() const
{
    return Appearance() ? Appearance()->TextureTransform() : nullptr;
}

void TAbstractShapeNode::SetTextureTransform(const TNodePtr<TAbstractTextureTransformNode>& transform)
{
    SetAppearancePart(*this, &TAppearanceNode::FdTextureTransform, transform);
}

TLinePropertiesNode* TAbstractShapeNode::LineProperties() const
{
    return Appearance() ? Appearance()->LineProperties() : nullptr;
}

void TAbstractShapeNode::SetLineProperties(const TNodePtr<TLinePropertiesNode>& properties)
{
    SetAppearancePart(*this, &TAppearanceNode::FdLineProperties, properties);
}

bool TAbstractShapeNode::WasVisible() const
{
    // A shape drawn in frame 57 counts as visible until `RenderFrameId` moves on to 58.
    return InternalWasVisibleFrameId == TFramesPerSecond::RenderFrameId();
}

bool TAbstractShapeNode::DirectEnumerateActive(TChildVisitor visit)
{
    return Geometry() && VisitFields(visit, FdAppearance, FdGeometry);
}

void TAbstractShapeNode::BeforeTraverse(TX3DGraphTraverseStateStack& stack)
{
    stack.Top().ShapeNode = this;
    stack.Top().Appearance = Appearance();
}

void TAbstractShapeNode::AfterTraverse(TX3DGraphTraverseStateStack& stack)
{
    // Cleared so that whatever is visited next with this state does not appear to belong to the
    // shape.
    stack.Top().ShapeNode = nullptr;
    stack.Top().Appearance = nullptr;
}

void TAbstractShapeNode::MoveShapeAssociations(TSFNode& field, TX3DNode* newNode)
{
    TAbstractShapeNodeFields::MoveShapeAssociations(field, newNode);

    // Another appearance brings its material along.
    TX3DNode* oldMaterial = MaterialOf(field.Value());
    TX3DNode* newMaterial = MaterialOf(newNode);
    // For a change of geometry both materials are null, so nothing moves. The same holds when two
    // appearances share one material.
    if (Scene() && oldMaterial != newMaterial)
        Scene()->InternalMoveShapeAssociations(oldMaterial, newMaterial, InternalSceneShape());
}

} // namespace tarn
