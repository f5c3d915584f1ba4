#pragma once

#include "formats/gltf/document/Document.h"

#include <span>

namespace tarn {

class TGroupNode;
class TTransformNode;
class TX3DRootNode;

/// The graph that the glTF scene became, for the animations and skins that refer into it. The root holds all its nodes.
struct TGltfImportedScene {
    const TGltf::TDocument& Document;
    TX3DRootNode& RootNode;
    TGroupNode& SceneGroup;
    /// The glTF nodes at the top of the scene.
    std::span<const TGltf::TIndex> SceneRoots = {};
    /// For each glTF node; null for one that is not in the scene.
    std::vector<TTransformNode*> Nodes = {};

    /// Null, too, for an index that names no node.
    TTransformNode* Transform(TGltf::TIndex node) const { return TGltf::Find(Nodes, node) ? Nodes[node] : nullptr; }
};

} // namespace tarn
