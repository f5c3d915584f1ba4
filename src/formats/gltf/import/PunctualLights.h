#pragma once

#include "formats/gltf/document/Document.h"
#include "x3d/graph/NodePtr.h"

namespace tarn {

class TTransformNode;

/// The lights that a document defines. The glTF nodes that use one share its X3D node.
class TPunctualLights {
public:
    /// The extension that defines them, in the document and in each node that holds one.
    static constexpr std::string_view Extension = "KHR_lights_punctual";

    explicit TPunctualLights(const TGltf::TDocument& document);

    /// Adds the light of the node, if it has one, to its transform.
    void ReadNode(const TGltf::TNode& node, TTransformNode& transform) const;

private:
    /// Nothing when the document has no list of lights. A light that could not be read is null.
    std::optional<TNodeRefs> FLights;
};

} // namespace tarn
