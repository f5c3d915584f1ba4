#pragma once

#include "x3d/nodes/pointingdevicesensor/AbstractPointingDeviceSensorNodeFields.h"

namespace tarn {

/// A sensor for the pointer over the shapes of its group. The scene finds out what happens, and calls it. "World" is
/// the space of the scene's root.
class TAbstractPointingDeviceSensorNode : public TAbstractPointingDeviceSensorNodeFields {
public:
    /// The button was pressed at a point in the world. `transform` leads from the sensor's space to the world.
    virtual void Activate(const TX3DTime& time, const TMatrix4& transform, const TMatrix4& invertedTransform,
                          const TVector3& overPoint);
    virtual void Deactivate(const TX3DTime& time);

    void GroupBeforeTraverse(TX3DGraphTraverseState& state, bool& wasPointingDeviceSensor) override;
};

/// Adds a sensor or an Anchor to a group's state. The first of a group replaces those of the groups around it.
void AddPointingDeviceSensor(TX3DNode& sensor, TX3DGraphTraverseState& state, bool& wasPointingDeviceSensor);

} // namespace tarn
