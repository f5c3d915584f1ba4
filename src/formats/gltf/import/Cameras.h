#pragma once

#include "formats/gltf/document/Document.h"
#include "x3d/graph/NodePtr.h"

namespace tarn {

class TAbstractViewpointNode;

/// A viewpoint at the origin, to be placed by the transform of its glTF node.
TNodePtr<TAbstractViewpointNode> ReadCamera(const TGltf::TCamera& camera);

} // namespace tarn
