/*
 * Keeps the sensors of a group together with the group's transformation in one shared record,
 * which is edited only where a list has to differ from its copies.
 */
#include "x3d/graph/traverse/SensorList.h"

#include "x3d/nodes/core/AbstractSensorNode.h"

#include <algorithm>

namespace tarn {

namespace {

bool IsEnabled(const TX3DNode* node)
{
    const auto* sensor = NodeCast<TAbstractSensorNode>(node);
    return !sensor || sensor->Enabled();
}

} // namespace

void TPointingDeviceSensorList::Restart(const TTransformation& transformation)
{
    FShared.Edit() = {{}, transformation};
}

void TPointingDeviceSensorList::AssignTransform(const TPointingDeviceSensorList& source)
{
    if (Items().empty())
        return;

    // With the same sensors the whole record can be shared again, instead of keeping a second one
    // that differs in nothing.
    if (std::ranges::equal(Items(), source.Items()))
        FShared = source.FShared;
    else
        FShared.Edit().Transformation = source.Transformation();
}

bool TPointingDeviceSensorList::Enabled(size_t index) const
{
    // The index is not checked: it must be below the number of items.
    return IsEnabled(Items()[index]);
}

size_t TPointingDeviceSensorList::EnabledCount() const
{
    return std::ranges::count_if(Items(), IsEnabled);
}

} // namespace tarn
