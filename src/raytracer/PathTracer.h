#pragma once

#include "raytracer/RayTracer.h"
#include "raytracer/SpaceFillingCurves.h"

#include <memory>
#include <optional>

namespace tarn {

class TRaysWindow;
struct TRay;
struct TTriangle;
struct TTriangleHit;

/// A Monte Carlo path tracer in which every triangle with an emissive colour is a light. A pixel is the average of
/// random paths; at each hit one of the four ways a Phong material scatters is chosen by its weight, a path below
/// depth 0 goes on only by Russian roulette, and the lights are also sampled directly.
class TPathTracer final : public TRayTracer {
public:
    TPathTracer();
    ~TPathTracer() override;

    /// The depth of primary rays; deeper levels count down from it.
    int32_t MinDepth = 0;
    /// The chance that a path goes on once its depth is 0 or less. Execute clamps it to 0..1.
    float RRoulContinue = 0;
    /// Rays through each pixel: 1 through its centre, more jittered.
    uint32_t PrimarySamplesCount = 0;
    /// Paths started at the first hit of each primary ray.
    uint32_t NonPrimarySamplesCount = 0;
    /// Samples of the lights at each hit; 0 leaves light to the paths that happen to meet it.
    uint32_t DirectIllumSamplesCount = 0;
    TSpaceFillingCurveClass SFCurveClass = &TSwapScanCurve::Create;

    void Execute() override;
    void AppendStats(std::vector<std::string>& stats, float renderingTime) const override;

private:
    struct TPath;

    TTarnColorRGB Trace(TPath& path, const TRay& ray, int32_t depth, const TTriangle* triangleToIgnore,
                        bool ignoreMarginAtStart, bool ignoreLightItems) const;
    TTarnColorRGB NonEmissive(TPath& path, const TTriangleHit& hit, const TVector3& rayDirection, int32_t depth) const;
    TTarnColorRGB DirectIllumination(TPath& path, const TTriangleHit& hit, const TVector3& normal) const;
    bool LightShadowed(TPath& path, size_t light, const TTriangleHit& hit, const TVector3& lightPoint) const;

    // Valid during Execute.
    TTarnColorRGB FBackgroundColor;
    std::unique_ptr<TRaysWindow> FRaysWindow;
    std::vector<TTriangle> FLightItems;
};

} // namespace tarn
