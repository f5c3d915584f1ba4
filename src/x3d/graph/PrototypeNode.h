#pragma once

#include "x3d/Errors.h"
#include "x3d/nodes/core/X3DPrototypeNodeFields.h"

namespace tarn {

class TX3DInstancing;

struct EX3DPrototypeInstantiateError : EX3DError {
    using EX3DError::EX3DError;
};

/// The use of a prototype as it stands in a file: the prototype's interface, with the values given at that place.
///
/// It stays behind the instance that is made from it. Routes connect to it, and it is what writers save.
class TX3DPrototypeNode : public TX3DPrototypeNodeFields {
public:
    explicit TX3DPrototypeNode(std::shared_ptr<const TX3DPrototypeBase> prototype);

    const TX3DPrototypeBase& Prototype() const { return *FPrototype; }

    /// Copies the prototype's body, connects its IS clauses to this node, and returns its first node, which takes this
    /// node's place in the graph. After `EX3DPrototypeInstantiateError` this node can stand there itself.
    ///
    /// `instancing` is what the instances of one load share: what they may still copy altogether, which this copy
    /// lessens, and the expansions of nested instances.
    TNodeRef Instantiate(TX3DInstancing& instancing);
    TNodeRef Instantiate();

    std::string_view X3DType() const override;
    TNodeRef DeepCopyCreate() const override;

private:
    void KeepGivenValues();

    std::shared_ptr<const TX3DPrototypeBase> FPrototype;
};

TNodePtr<TX3DPrototypeNode> CreatePrototypeNode(std::string_view name, std::string_view baseUrl,
                                                std::shared_ptr<const TX3DPrototypeBase> prototype);

/// What a file has in the place of a node: the prototype node of an instance, else the node itself.
template <class TNode>
TNode& NodeAsWritten(TNode& node)
{
    return node.PrototypeInstance() && !node.template Is<TX3DPrototypeNode>() ? *node.PrototypeInstanceSourceNode()
                                                                              : node;
}

} // namespace tarn
