#pragma once

#include "x3d/fields/Shared.h"
#include "x3d/graph/NodePtr.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tarn {

class TCoordinate3Node_1;
class TFontStyleNode_1;
class TMaterialBindingNode_1;
class TMaterialNode_1;
class TNormalBindingNode_1;
class TNormalNode;
class TShapeHintsNode_1;
class TTexture2Node_1;
class TTextureCoordinate2Node_1;
struct TNodeClass;

/// The kinds of VRML 1.0 node that apply to all shapes after them.
enum class TVRML1StateNode : uint8_t {
    vsCoordinate3,
    vsShapeHints,
    vsFontStyle,
    vsMaterial,
    vsMaterialBinding,
    vsNormal,
    vsNormalBinding,
    vsTexture2,
    vsTextureCoordinate2,
};

constexpr size_t VRML1StateNodeCount = static_cast<size_t>(TVRML1StateNode::vsTextureCoordinate2) + 1;

/// The kind of exactly this class; descendants have none.
std::optional<TVRML1StateNode> VRML1StateNode(const TNodeClass& nodeClass);

/// The last node met of each kind. Until then it is one with default values, which all states share and nobody changes.
class TVRML1State {
public:
    TX3DNode& GetNode(TVRML1StateNode kind) const;
    /// The node must be of the kind's class. It is not held: the graph that is traversed holds it.
    void SetNode(TVRML1StateNode kind, TX3DNode& node);
    /// For a node outside any graph. This state and its copies hold it.
    void SetOwnNode(TVRML1StateNode kind, const TNodeRef& node);

    TCoordinate3Node_1& Coordinate3() const;
    TShapeHintsNode_1& ShapeHints() const;
    TFontStyleNode_1& FontStyle() const;
    TMaterialNode_1& Material() const;
    TMaterialBindingNode_1& MaterialBinding() const;
    TNormalNode& Normal() const;
    TNormalBindingNode_1& NormalBinding() const;
    TTexture2Node_1& Texture2() const;
    TTextureCoordinate2Node_1& TextureCoordinate2() const;

    /// The very same nodes.
    bool operator==(const TVRML1State& other) const;

private:
    struct TNodes {
        /// Null stands for the default node.
        std::array<TX3DNode*, VRML1StateNodeCount> Current = {};
        std::array<TNodeRef, VRML1StateNodeCount> Owned;
    };

    TShared<TNodes> FNodes;
};

} // namespace tarn
