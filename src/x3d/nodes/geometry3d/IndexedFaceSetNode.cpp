/*
 * Passes each of the four set_ index events on to its index field, after the base class has had
 * the event. Events are told apart by address.
 */
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"

namespace tarn {

void TIndexedFaceSetNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TIndexedFaceSetNodeFields::EventReceived(event, value, time);
    if (&event == &EventSet_colorIndex)
        FdColorIndex.Send(value);
    else if (&event == &EventSet_coordIndex)
        FdCoordIndex.Send(value);
    else if (&event == &EventSet_normalIndex)
        FdNormalIndex.Send(value);
    else if (&event == &EventSet_texCoordIndex)
        FdTexCoordIndex.Send(value);
}

} // namespace tarn
