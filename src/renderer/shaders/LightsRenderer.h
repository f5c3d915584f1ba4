#pragma once

#include "base/Delegate.h"
#include "math/Matrix.h"

#include <vector>

namespace tarn {

class TAbstractLightNode;
class TLightInstancesList;
class TShader;
class TShape;
struct TLightInstance;

/// May switch a light off, or on, for one shape.
using TLightRenderEvent =
    TDelegate<void(TShape& shape, const TLightInstance& light, bool isGlobalLight, bool& lightOn)>;

/// Chooses the lights of each shape for its shader, and keeps the lights of the fixed-function pipeline up to date.
class TLightsRenderer {
public:
    /// May be empty.
    TLightRenderEvent LightRenderEvent;

    /// For the start of a pass, when all lights of the fixed-function pipeline are off.
    void Reset() { FLightsDone.clear(); }

    /// 0 at first. The fixed-function pipeline may allow fewer than are asked for.
    uint32_t MaxLightsPerShape() const { return FMaxLightsPerShape; }
    void SetMaxLightsPerShape(uint32_t value);

    /// Either list may be null. The shader must have its camera, matrices and material.
    void Render(TShape& shape, const TLightInstancesList* globalLights, const TLightInstancesList* sceneLights,
                TShader& shader);

private:
    /// What a light of the fixed-function pipeline was set from.
    struct TSlot {
        const TAbstractLightNode* Node = nullptr;
        TMatrix4 Transform;
        TMatrix4 ModelView;

        bool operator==(const TSlot&) const = default;
    };

    void AddLights(TShape& shape, const TLightInstancesList& lights, bool isGlobal, TShader& shader);
    void SetFixedFunctionLight(const TLightInstance& light, const TShader& shader);
    void DisableUnusedFixedFunctionLights();

    uint32_t FMaxLightsPerShape = 0;
    /// Of the shape that is being rendered.
    uint32_t FCount = 0;
    /// The lights that are on.
    std::vector<TSlot> FLightsDone;
};

} // namespace tarn
