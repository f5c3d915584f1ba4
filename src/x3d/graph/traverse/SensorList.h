#pragma once

#include "math/Transformation.h"
#include "x3d/fields/Shared.h"
#include "x3d/graph/NodePtr.h"

namespace tarn {

/// The pointing-device sensors and Anchors that act on the shapes of one group, in the order met. Copies share them.
class TPointingDeviceSensorList {
public:
    TNodeSpan Items() const { return FShared.Get().Nodes; }
    /// Of the group: from the sensors' coordinates to those of the scene.
    const TTransformation& Transformation() const { return FShared.Get().Transformation; }

    /// Drops the sensors of outer groups, before the first one of a group with this transformation is added.
    void Restart(const TTransformation& transformation);
    void Add(TX3DNode& sensor) { FShared.Edit().Nodes.push_back(&sensor); }
    /// Takes the transformation of `source`, unless this list is empty.
    void AssignTransform(const TPointingDeviceSensorList& source);

    /// An Anchor is always enabled.
    bool Enabled(size_t index) const;
    size_t EnabledCount() const;

private:
    struct TSensors {
        TX3DNodeList Nodes;
        TTransformation Transformation;
    };

    TShared<TSensors> FShared;
};

} // namespace tarn
