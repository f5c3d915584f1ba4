/*
 * Mirrors three fog properties into one fog node that lives as long as the component. Setters
 * compare old and new values and rewrite the node only on a change, with no delay while loading.
 */
#include "renderer/components/Fog.h"

#include "base/component/Property.h"
#include "math/persistent/ValueProperties.h"
#include "x3d/nodes/environmentaleffects/FogNode.h"

namespace tarn {

const TComponentClass& TTarnFog::StaticClass()
{
    using T = TTarnFog;
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::FogType, &T::SetFogType>("FogType").WithDefault(TFogType::ftExponential).Basic(),
        // No default: a range of 0, no fog, is saved too.
        Property<&T::VisibilityRange, &T::SetVisibilityRange>("VisibilityRange").Basic(),
        ColorProperty<&T::Color, &T::SetColor>("ColorPersistent", {0.5f, 0.5f, 0.5f}).Basic(),
    });
    return description;
}

TTarnFog::TTarnFog() : FNode(MakeNode<TFogNode>())
{
    // Gives the node the initial values of the fields, so it agrees with the properties before any
    // setter runs.
    UpdateNode();
}

TTarnFog::~TTarnFog() = default;

void TTarnFog::SetColor(const TTarnColorRGB& color)
{
    if (std::exchange(FColor, color) != color)
        UpdateNode();
}

void TTarnFog::SetFogType(TFogType type)
{
    if (std::exchange(FFogType, type) != type)
        UpdateNode();
}

void TTarnFog::SetVisibilityRange(float range)
{
    if (std::exchange(FVisibilityRange, range) != range)
        UpdateNode();
}

TFogNode& TTarnFog::InternalFogNode() const
{
    return *FNode;
}

// Writes all the properties each time, so a new property needs a line here as well as its setter.
void TTarnFog::UpdateNode()
{
    FNode->SetColor(FColor);
    FNode->SetFogType(FFogType);
    FNode->SetVisibilityRange(FVisibilityRange);
}

} // namespace tarn
