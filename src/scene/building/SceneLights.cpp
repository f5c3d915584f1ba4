#include "scene/building/SceneLights.h"

#include "base/Lists.h"
#include "scene/shapes/Shape.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"

#include <atomic>
#include <map>

namespace tarn {

void TSceneLights::Distribute(TShapeTree& shapes)
{
    Index(FGlobal);
    for (const auto& [layer, lights] : FLayerGlobal)
        Index(lights);
    const TLightInstancesList none;

    // By the items of the list that a shape had, and its layer. A list that is freed here is the key of no later
    // shape.
    std::map<std::pair<const TLightInstance*, const TX3DNode*>, TLightInstancesList> completed;

    for (TShape* shape : shapes.TraverseList()) {
        const TX3DNode* layer = shape->OriginalState().Layer;
        const auto layerLights = layer ? FLayerGlobal.find(layer) : FLayerGlobal.end();
        const TLightInstancesList& global = !layer                              ? FGlobal
                                            : layerLights != FLayerGlobal.end() ? layerLights->second
                                                                                : none;
        const TLightInstancesList& lights = shape->Lights();
        if (lights.empty()) {
            shape->SetLights(global);
            continue;
        }

        const auto [entry, isNew] = completed.try_emplace({lights.Items().data(), layer}, lights);
        if (isNew) {
            if (!global.empty())
                AddRange(entry->second.EditItems(), global);
            Index(entry->second);
        }
        shape->SetLights(entry->second);
    }
}

void TSceneLights::Index(const TLightInstancesList& list)
{
    // Editing a shared list would copy it. Here the change is meant for all who share it, so it is made in place.
    for (const TLightInstance& instance : FLists.emplace_back(list))
        FInstances[instance.Node].push_back(const_cast<TLightInstance*>(&instance));
}

void TSceneLights::Changed()
{
    static std::atomic<uint64_t> changes = 0;
    FStamp = ++changes;
}

void TSceneLights::Clear()
{
    Changed();
    FInstances.clear();
    FLists.clear();
    FGlobal.Clear();
    FLayerGlobal.clear();
}

std::span<TLightInstance* const> TSceneLights::InstancesOf(const TAbstractLightNode& light) const
{
    const auto found = FInstances.find(&light);
    return found == FInstances.end() ? std::span<TLightInstance* const>() : found->second;
}

void TSceneLights::Refresh(const TAbstractLightNode& light)
{
    Changed();
    for (TLightInstance* instance : InstancesOf(light))
        light.UpdateLightInstance(*instance);
}

void TSceneLights::Move(const TAbstractLightNode& light, const TTransformation& transformation)
{
    Changed();
    for (TLightInstance* instance : InstancesOf(light))
        light.UpdateLightInstanceTransformation(*instance, transformation);
}

} // namespace tarn
