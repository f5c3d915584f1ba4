/*
 * Gives the sensor's box and turns changes of its visibility into events.
 */
#include "x3d/nodes/environmentalsensor/VisibilitySensorNode.h"

#include "base/Log.h"

namespace tarn {

TBox3D TVisibilitySensorNode::Box() const
{
    if (Size().X < 0 || Size().Y < 0 || Size().Z < 0) {
        WritelnWarning("X3D", "All VisibilitySensor.size components must be >= 0");
        return TBox3D::Empty();
    }
    return Box3DAroundPoint(Center(), Size());
}

void TVisibilitySensorNode::SetIsActive(bool active, const TX3DTime& time)
{
    // The new state is stored before anything is sent, so a nested call with the same value
    // returns here.
    if (std::exchange(FIsActive, active) == active)
        return;

    // What the events set off may release the node, which is still needed for the second one.
    const TNodeRef keepAlive = this;
    EventIsActive.Send(active, time);
    (active ? EventEnterTime : EventExitTime).Send(time.Seconds, time);
}

} // namespace tarn
