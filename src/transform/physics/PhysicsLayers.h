#pragma once

#include "base/component/Component.h"

#include <array>
#include <bitset>

namespace tarn {

constexpr int PhysicsLayersCount = 20;

/// From 0 to PhysicsLayersCount - 1. Any other raises std::out_of_range where it is used.
using TPhysicsLayer = int;
using TPhysicsLayers = std::bitset<PhysicsLayersCount>;

constexpr TPhysicsLayers AllLayers{(1u << PhysicsLayersCount) - 1};

/// Which layers collide with which: a symmetric relation, in which at first each layer meets only itself.
class TTarnLayerCollisions : public TTarnComponent {
    TARN_COMPONENT

    TTarnLayerCollisions();

    TSimpleNotifyEvent OnChange;

    static TPhysicsLayers DefaultCollides(TPhysicsLayer layer) { return TPhysicsLayers().set(layer); }

    TPhysicsLayers Collides(TPhysicsLayer layer) const { return FCollides.at(layer); }
    bool Collides(TPhysicsLayer layer1, TPhysicsLayer layer2) const { return Collides(layer1).test(layer2); }
    void SetCollides(TPhysicsLayer layer1, TPhysicsLayer layer2, bool collides);

    /// Two layers collide when the design says so for either of them.
    void CustomSerialization(TSerializationProcess& process) override;

private:
    void MakeSymmetric();

    std::array<TPhysicsLayers, PhysicsLayersCount> FCollides;
};

/// What people call the layers. The simulation does not use it.
class TTarnLayerNames : public TTarnComponent {
    TARN_COMPONENT

    std::array<std::string, PhysicsLayersCount> Names;
    std::array<std::string, PhysicsLayersCount> Descriptions;

    void CustomSerialization(TSerializationProcess& process) override;
};

} // namespace tarn
