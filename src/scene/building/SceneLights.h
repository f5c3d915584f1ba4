#pragma once

#include "x3d/graph/traverse/Instances.h"

#include <unordered_map>

namespace tarn {

class TShapeTree;
struct TTransformation;

/// The light instances in the states of a scene's shapes. Shapes under the same lights share one list, so changing a
/// light costs as much as there are different lists with it, however many shapes they serve.
class TSceneLights {
public:
    /// Of the scene's own nodes, outside every Layer.
    const TLightInstancesList& Global() const { return FGlobal; }
    /// A global light inside a Layer lights the layer's shapes alone.
    void AddGlobal(const TLightInstance& instance, const TX3DNode* layer = nullptr)
    {
        (layer ? FLayerGlobal[layer] : FGlobal).Add(instance);
        Changed();
    }
    /// Taken anew from one count of the whole program at each change, so that no two states of any scene's lights
    /// share one.
    uint64_t Stamp() const { return FStamp; }

    /// Ends the building of a tree: gives each of its shapes the global lights of its layer, after its own.
    void Distribute(TShapeTree& shapes);

    void Clear();

    /// These bring all instances of the light up to date: with its fields, or with a move of the nodes above it.
    void Refresh(const TAbstractLightNode& light);
    void Move(const TAbstractLightNode& light, const TTransformation& transformation);

private:
    void Changed();
    void Index(const TLightInstancesList& list);
    std::span<TLightInstance* const> InstancesOf(const TAbstractLightNode& light) const;

    TLightInstancesList FGlobal;
    std::unordered_map<const TX3DNode*, TLightInstancesList> FLayerGlobal;
    uint64_t FStamp = 0;
    /// Keeps alive what `FInstances` points into.
    std::vector<TLightInstancesList> FLists;
    std::unordered_map<const TAbstractLightNode*, std::vector<TLightInstance*>> FInstances;
};

} // namespace tarn
