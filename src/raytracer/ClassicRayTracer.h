#pragma once

#include "raytracer/RayTracer.h"
#include "x3d/graph/traverse/Instances.h"

namespace tarn {

class TFogNode;
enum class TFogTypeOrNone;
class TRaysWindow;
struct TRay;
struct TTriangle;

/// A recursive ray tracer with point and directional lights, shadows, mirrors, refraction and fog.
class TClassicRayTracer final : public TRayTracer {
public:
    TClassicRayTracer();
    ~TClassicRayTracer() override;

    /// The recursion depth of primary rays. At 0 every surface shows its material's main colour, unlit.
    uint32_t InitialDepth = 0;
    /// May be null.
    TFogNode* FogNode = nullptr;
    /// Lights that shine on every shape, such as a headlight.
    TLightInstancesList GlobalLights;

    void Execute() override;
    void AppendStats(std::vector<std::string>& stats, float renderingTime) const override;

private:
    TTarnColorRGB Trace(const TRay& ray, uint32_t depth, const TTriangle* triangleToIgnore,
                        bool ignoreMarginAtStart) const;

    // Valid during Execute.
    TTarnColorRGB FBackgroundColor;
    TFogTypeOrNone FFogType{};
    std::unique_ptr<TRaysWindow> FRaysWindow;
};

} // namespace tarn
