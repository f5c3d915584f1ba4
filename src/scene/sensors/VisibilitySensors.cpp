/*
 * Groups sensor instances by node: a vector keeps the nodes in the order first added, and a map
 * gives each node's place in it.
 */
#include "scene/sensors/VisibilitySensors.h"

#include "scene/shapes/ShapeTreeInstances.h"

namespace tarn {

void TVisibilitySensors::Add(TVisibilitySensorInstance& instance)
{
    TVisibilitySensorNode& node = instance.Node();
    // For a known node the size is ignored and the old place kept; for a new one it is the place
    // the push fills.
    const auto [entry, isNew] = FIndexes.try_emplace(&node, FSensors.size());
    if (isNew)
        FSensors.push_back({&node, {}});
    FSensors[entry->second].Instances.push_back(&instance);
}

void TVisibilitySensors::Clear()
{
    FSensors.clear();
    FIndexes.clear();
}

void TVisibilitySensors::UpdateBoxes(const TVisibilitySensorNode& node)
{
    const auto found = FIndexes.find(&node);
    if (found == FIndexes.end())
        return;

    for (TVisibilitySensorInstance* instance : FSensors[found->second].Instances)
        instance->UpdateBox();
}

} // namespace tarn
