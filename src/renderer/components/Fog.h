#pragma once

#include "base/component/Component.h"
#include "math/Color.h"
#include "x3d/graph/NodePtr.h"
#include "x3d/nodes/environmentaleffects/FogType.h"

namespace tarn {

class TFogNode;

/// Fog that a viewport lays over its world in place of a fog of its main scene.
class TTarnFog : public TTarnComponent {
    TARN_COMPONENT

    TTarnFog();
    ~TTarnFog() override;

    const TTarnColorRGB& Color() const { return FColor; }
    void SetColor(const TTarnColorRGB& color);
    TFogType FogType() const { return FFogType; }
    void SetFogType(TFogType type);
    /// The distance beyond which nothing is seen, in world units.
    float VisibilityRange() const { return FVisibilityRange; }
    void SetVisibilityRange(float range);

    /// Always as the properties say.
    TFogNode& InternalFogNode() const;

private:
    void UpdateNode();

    TNodePtr<TFogNode> FNode;
    TTarnColorRGB FColor{0.5f, 0.5f, 0.5f};
    TFogType FFogType = TFogType::ftExponential;
    float FVisibilityRange = 100;
};

} // namespace tarn
