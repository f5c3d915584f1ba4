/*
 * Gives backgrounds their binding, through the scene's background stack, and the rotation taken
 * from their stored transformation.
 */
#include "x3d/nodes/environmentaleffects/AbstractBackgroundNode.h"

#include "math/TransformMatrices.h"
#include "x3d/graph/BindableStack.h"
#include "x3d/graph/EventsEngine.h"

namespace tarn {

TVector4 TAbstractBackgroundNode::TransformRotation() const
{
    return MatrixDecompose(Transform()).Rotation;
}

bool TAbstractBackgroundNode::DirectEnumerateActive(TChildVisitor visit)
{
    return VisitFields(visit, FdEffects, FdShaders);
}

void TAbstractBackgroundNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TAbstractBackgroundNodeFields::EventReceived(event, value, time);
    // Outside a scene there is no stack, and the event has no effect here.
    if (TX3DEventsEngine* scene = Scene(); scene && &event == &EventSet_bind) {
        // The stack changes first, so that the scene already has the new background when it is
        // told of a visible change.
        scene->GetBackgroundStack().Set_Bind(*this, value.As<TSFBool>()->Value());
        scene->InternalVisibleNonGeometryChanged();
    }
}

} // namespace tarn
