/*
 * Keeps the table of which physics layers collide, one row of bits for each layer, and the names
 * of the layers, and saves both. The table is symmetric: SetCollides writes both halves, and
 * loading restores the symmetry before OnChange is called.
 */
#include "transform/physics/PhysicsLayers.h"

#include "base/component/Property.h"
#include "base/component/SerializationProcess.h"

namespace tarn {

const TComponentClass& TTarnLayerCollisions::StaticClass()
{
    static const auto description = DescribeComponent<TTarnLayerCollisions, TTarnComponent>();
    return description;
}

TTarnLayerCollisions::TTarnLayerCollisions()
{
    for (TPhysicsLayer layer = 0; layer < PhysicsLayersCount; ++layer)
        FCollides[layer] = DefaultCollides(layer);
}

void TTarnLayerCollisions::SetCollides(TPhysicsLayer layer1, TPhysicsLayer layer2, bool collides)
{
    // A layer out of range raises here, before either row is changed.
    FCollides.at(layer1).set(layer2, collides);
    FCollides.at(layer2).set(layer1, collides);
    if (OnChange)
        OnChange();
}

void TTarnLayerCollisions::CustomSerialization(TSerializationProcess& process)
{
    TTarnComponent::CustomSerialization(process);

    const auto before = FCollides;
    for (TPhysicsLayer layer = 0; layer < PhysicsLayersCount; ++layer) {
        // Bit n stands for layer n: a row that collides with layers 0 and 3 is saved as 9. Rows
        // equal to their default are not written.
        int mask = static_cast<int>(FCollides[layer].to_ulong());
        process.ReadWriteInteger(FormatDot("Collides{}", layer), mask, FCollides[layer] != DefaultCollides(layer));
        FCollides[layer] = static_cast<unsigned>(mask);
    }
    // A pair that is set in just one of its two rows ends up colliding.
    MakeSymmetric();

    // Saving leaves the table as it was, so it does not notify.
    if (FCollides != before && OnChange)
        OnChange();
}

void TTarnLayerCollisions::MakeSymmetric()
{
    for (TPhysicsLayer layer1 = 0; layer1 < PhysicsLayersCount; ++layer1)
        for (TPhysicsLayer layer2 = 0; layer2 < PhysicsLayersCount; ++layer2)
            if (FCollides[layer1][layer2])
                FCollides[layer2][layer1] = true;
}

const TComponentClass& TTarnLayerNames::StaticClass()
{
    static const auto description = DescribeComponent<TTarnLayerNames, TTarnComponent>();
    return description;
}

void TTarnLayerNames::CustomSerialization(TSerializationProcess& process)
{
    TTarnComponent::CustomSerialization(process);

    for (TPhysicsLayer layer = 0; layer < PhysicsLayersCount; ++layer) {
        process.ReadWriteString(FormatDot("Name{}", layer), Names[layer], !Names[layer].empty());
        process.ReadWriteString(FormatDot("Description{}", layer), Descriptions[layer], !Descriptions[layer].empty());
    }
}

} // namespace tarn
