/*
 * Keeps, for each kind of VRML 1.0 state node, the node now in effect, and supplies a default
 * where none has been set. The typed getters go through GetNode, which reads the slot of the kind
 * and falls back to one lazily created default per kind. Setters replace a slot, and equality
 * compares the slots by address.
 */
#include "x3d/graph/traverse/VRML1State.h"

#include "base/Immortal.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/vrml1/VRML1Nodes.h"

#include <algorithm>

namespace tarn {

namespace {

// Indexed by the value of TVRML1StateNode, so the order must follow that enum: the default nodes,
// the lookup by class and the casts of the typed getters all rely on it.
constexpr std::array<const TNodeClass*, VRML1StateNodeCount> StateClasses = {
    &TCoordinate3Node_1::ClassInfo,   &TShapeHintsNode_1::ClassInfo,      &TFontStyleNode_1::ClassInfo,
    &TMaterialNode_1::ClassInfo,      &TMaterialBindingNode_1::ClassInfo, &TNormalNode::ClassInfo,
    &TNormalBindingNode_1::ClassInfo, &TTexture2Node_1::ClassInfo,        &TTextureCoordinate2Node_1::ClassInfo,
};

struct TDefaultNodes : std::array<TNodeRef, VRML1StateNodeCount> {};

TX3DNode& DefaultNode(size_t index)
{
    TNodeRef& node = Immortal<TDefaultNodes>()[index];
    if (!node)
        node = StateClasses[index]->Create();
    return *node;
}

} // namespace

// Compares addresses of class records, and the position found is the kind: TMaterialNode_1 stands
// at index 3, which is vsMaterial.
std::optional<TVRML1StateNode> VRML1StateNode(const TNodeClass& nodeClass)
{
    const auto found = std::ranges::find(StateClasses, &nodeClass);
    if (found == StateClasses.end())
        return std::nullopt;
    return static_cast<TVRML1StateNode>(found - StateClasses.begin());
}

TX3DNode& TVRML1State::GetNode(TVRML1StateNode kind) const
{
    const auto index = static_cast<size_t>(kind);
    TX3DNode* node = FNodes.Get().Current[index];
    return node ? *node : DefaultNode(index);
}

void TVRML1State::SetNode(TVRML1StateNode kind, TX3DNode& node)
{
    const auto index = static_cast<size_t>(kind);
    // Setting the current node again changes nothing, so a reference held in Owned stays.
    if (FNodes.Get().Current[index] == &node)
        return;

    TNodes& nodes = FNodes.Edit();
    nodes.Current[index] = &node;
    // The slot's former node may have been held here; the new one is not.
    nodes.Owned[index] = nullptr;
}

void TVRML1State::SetOwnNode(TVRML1StateNode kind, const TNodeRef& node)
{
    // SetNode comes first, as it clears the Owned entry of a slot that it changes.
    SetNode(kind, *node);
    FNodes.Edit().Owned[static_cast<size_t>(kind)] = node;
}

bool TVRML1State::operator==(const TVRML1State& other) const
{
    // Owned is left out, since it affects only lifetime.
    return FNodes.Get().Current == other.FNodes.Get().Current;
}

TCoordinate3Node_1& TVRML1State::Coordinate3() const
{
    return static_cast<TCoordinate3Node_1&>(GetNode(TVRML1StateNode::vsCoordinate3));
}

TShapeHintsNode_1& TVRML1State::ShapeHints() const
{
    return static_cast<TShapeHintsNode_1&>(GetNode(TVRML1StateNode::vsShapeHints));
}

TFontStyleNode_1& TVRML1State::FontStyle() const
{
    return static_cast<TFontStyleNode_1&>(GetNode(TVRML1StateNode::vsFontStyle));
}

TMaterialNode_1& TVRML1State::Material() const
{
    return static_cast<TMaterialNode_1&>(GetNode(TVRML1StateNode::vsMaterial));
}

TMaterialBindingNode_1& TVRML1State::MaterialBinding() const
{
    return static_cast<TMaterialBindingNode_1&>(GetNode(TVRML1StateNode::vsMaterialBinding));
}

TNormalNode& TVRML1State::Normal() const
{
    return static_cast<TNormalNode&>(GetNode(TVRML1StateNode::vsNormal));
}

TNormalBindingNode_1& TVRML1State::NormalBinding() const
{
    return static_cast<TNormalBindingNode_1&>(GetNode(TVRML1StateNode::vsNormalBinding));
}

TTexture2Node_1& TVRML1State::Texture2() const
{
    return static_cast<TTexture2Node_1&>(GetNode(TVRML1StateNode::vsTexture2));
}

TTextureCoordinate2Node_1& TVRML1State::TextureCoordinate2() const
{
    return static_cast<TTextureCoordinate2Node_1&>(GetNode(TVRML1StateNode::vsTextureCoordinate2));
}

} // namespace tarn
