/*
 * Sends isActive as the pointer button goes down and up, and registers sensors in the traverse
 * state of their group.
 */
#include "x3d/nodes/pointingdevicesensor/AbstractPointingDeviceSensorNode.h"

#include "x3d/graph/traverse/TraverseState.h"

namespace tarn {

void TAbstractPointingDeviceSensorNode::Activate(const TX3DTime& time, const TMatrix4&, const TMatrix4&,
                                                 const TVector3&)
{
    EventIsActive.Send(true, time);
}

void TAbstractPointingDeviceSensorNode::Deactivate(const TX3DTime& time)
{
    EventIsActive.Send(false, time);
}

void TAbstractPointingDeviceSensorNode::GroupBeforeTraverse(TX3DGraphTraverseState& state,
                                                            bool& wasPointingDeviceSensor)
{
    AddPointingDeviceSensor(*this, state, wasPointingDeviceSensor);
}

void AddPointingDeviceSensor(TX3DNode& sensor, TX3DGraphTraverseState& state, bool& wasPointingDeviceSensor)
{
    // The exchange sets the flag and returns its old value, so of two sensors in one group only
    // the first restarts the list, and the second joins it.
    if (!std::exchange(wasPointingDeviceSensor, true))
        state.PointingDeviceSensors.Restart(state.Transformation);
    state.PointingDeviceSensors.Add(sensor);
}

} // namespace tarn
