#pragma once

#include "x3d/graph/NodePtr.h"

namespace tarn {

class TTarnTransform;
class TTransformNode;

/// Inherited by a transform that has content of its own to give to `InternalBuildNode`.
class TNodeExportable {
public:
    /// New nodes, in the transform's local space. May be null.
    virtual TNodeRef InternalBuildNodeInside() const = 0;

protected:
    ~TNodeExportable() = default;
};

/// The transform as a new X3D graph: its content, then its children that are not transient. A camera gives a viewpoint.
TNodePtr<TTransformNode> InternalBuildNode(const TTarnTransform& transform);

} // namespace tarn
