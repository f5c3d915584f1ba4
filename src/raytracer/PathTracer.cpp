/*
 * Renders by following random light paths from the camera. Execute gathers the emissive triangles
 * into a list, then hands RenderPixels a factory that gives each row its own pixel tracer. For a
 * pixel, Trace finds the hit and adds its emission, while NonEmissive picks one scattering
 * direction and calls Trace again one depth lower. NonEmissive also adds DirectIllumination, which
 * samples the light list and asks LightShadowed whether something stands between. The threads only
 * read the light list and the camera rays, so both must be complete before RenderPixels starts.
 */
#include "raytracer/PathTracer.h"

#include "base/Errors.h"
#include "base/Guards.h"
#include "base/text/Format.h"
#include "images/Image.h"
#include "math/Plane.h"
#include "math/RaysWindow.h"
#include "math/TriangleCollision.h"
#include "math/TriangleQuery.h"
#include "raytracer/RayDirections.h"
#include "raytracer/ShadowRays.h"
#include "raytracer/SphereSampling.h"
#include "scene/octree/BaseTrianglesOctree.h"
#include "scene/shapes/ShapeTriangles.h"
#include "x3d/graph/traverse/TraverseState.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

TTarnColorRGB EmissiveColor(const TTriangle& triangle)
{
    const TMaterialInfo* material = MaterialInfo(triangle);
    return material ? material->EmissiveColor() : TTarnColorRGB{};
}

bool IsLightSource(const TTriangle& triangle)
{
    // Execute fills the light list by this test and Trace drops emission by it, so both must agree
    // on what a light is. The bound is on the squared length, so a colour shorter than 0.0001
    // counts as dark.
    return EmissiveColor(triangle).LengthSqr() > 1e-8f;
}

TVector3 RandomPoint(const TTriangle3& triangle, TRandomSequence& random)
{
    // The square root spreads the points evenly over the area: the part within half the way from
    // the first corner holds a quarter of it, and 0.25 gives 0.5. With 0.5 as the second number
    // the corner weights are 0.5, 0.25 and 0.25, which sum to 1.
    const auto towardsEdge = float(std::sqrt(random.Next()));
    const auto alongEdge = float(random.Next());
    return triangle.Interpolate({1 - towardsEdge, (1 - alongEdge) * towardsEdge, alongEdge * towardsEdge});
}

} // namespace

/// What one pixel's paths carry with them.
struct TPathTracer::TPath {
    TRandomSequence Random;
    /// For each light, the triangle that last shadowed it. Neighbouring pixels are mostly shadowed by the same one,
    /// so one triangle test often replaces a query of the octree. It lives for one row, which one thread traces.
    std::vector<std::optional<TTriangle>>& ShadowCache;
};

TPathTracer::TPathTracer() = default;
TPathTracer::~TPathTracer() = default;

void TPathTracer::Execute()
{
    FBackgroundColor = BackgroundColor();
    Check(PrimarySamplesCount > 0, "PrimarySamplesCount for PathTracer must be greater than 0");
    Check(NonPrimarySamplesCount > 0, "NonPrimarySamplesCount for PathTracer must be greater than 0");
    RRoulContinue = std::clamp(RRoulContinue, 0.0f, 1.0f);

    // Runs on an exception too, such as one from the notifier. RenderPixels has joined its threads
    // by then, so none still reads these fields.
    const TScopeExit freeState = [&] {
        FRaysWindow.reset();
        FLightItems = {};
    };
    FLightItems.reserve(Octree->TrianglesCount() / 4);
    Octree->EnumerateTriangles([&](const TTriangle& triangle) {
        if (IsLightSource(triangle))
            FLightItems.push_back(triangle);
    });
    FRaysWindow = std::make_unique<TRaysWindow>(CamPosition, CamDirection.Normalize(), CamUp.Normalize(), Projection);

    const uint32_t width = Image->Width();
    const uint32_t height = Image->Height();
    const std::unique_ptr<TSpaceFillingCurve> curve = SFCurveClass(width, height);
    RenderPixels(*curve, [&]() -> TPixelTracer {
        // The cache is indexed like FLightItems, so the list must not change after this point.
        return [&, shadowCache = std::vector<std::optional<TTriangle>>(FLightItems.size())](
                   const TVector2Cardinal& pixel) mutable {
            TPath path = {TRandomSequence::ForPixel(pixel.X, pixel.Y), shadowCache};
            const auto trace = [&](float x, float y) {
                const TRay ray = FRaysWindow->PrimaryRay(x, y, float(width), float(height));
                return Trace(path, ray, MinDepth, nullptr, false, false);
            };
            if (PrimarySamplesCount == 1)
                return trace(float(pixel.X), float(pixel.Y));

            TTarnColorRGB sum;
            for (uint32_t i = 0; i < PrimarySamplesCount; ++i) {
                // Pixel 10 is sampled from 9.5 up to 10.5. Drawing x and y in separate statements
                // fixes their order, which keeps the image repeatable.
                const auto x = float(pixel.X + path.Random.Next() - 0.5);
                const auto y = float(pixel.Y + path.Random.Next() - 0.5);
                sum += trace(x, y);
            }
            return sum / float(PrimarySamplesCount);
        };
    });
}

TTarnColorRGB TPathTracer::Trace(TPath& path, const TRay& ray, int32_t depth, const TTriangle* triangleToIgnore,
                                 bool ignoreMarginAtStart, bool ignoreLightItems) const
{
    const std::optional<TTriangleHit> hit = Octree->RayCollision(
        ray, {.IgnoreMarginAtStart = ignoreMarginAtStart, .Ignored = {.TriangleToIgnore = triangleToIgnore}});
    if (!hit)
        return FBackgroundColor;
    // The previous hit has already sampled the lights directly, so adding their emission here
    // would count it twice. Primary rays pass false, which keeps the lights visible to the camera.
    if (ignoreLightItems && IsLightSource(hit->Triangle))
        return {};

    TTarnColorRGB color = EmissiveColor(hit->Triangle);
    // Lets only Phong materials through, which the static casts in NonEmissive and
    // DirectIllumination rely on. A null material stops here as well.
    if (!dynamic_cast<const TPhongMaterialInfo*>(MaterialInfo(hit->Triangle)))
        return color;

    const TVector3 direction = ray.Direction.Normalize();
    // Only the first hit splits into several paths. If each deeper hit split too, the number of
    // rays would grow exponentially with depth.
    if (depth != MinDepth)
        return color + NonEmissive(path, *hit, direction, depth);

    TTarnColorRGB sum;
    for (uint32_t i = 0; i < NonPrimarySamplesCount; ++i)
        sum += NonEmissive(path, *hit, direction, depth);
    return color + sum / float(NonPrimarySamplesCount);
}

TTarnColorRGB TPathTracer::NonEmissive(TPath& path, const TTriangleHit& hit, const TVector3& rayDirection,
                                       int32_t depth) const
{
    // A random number is drawn only at depth 0 or less: with a MinDepth of 2, the hits at depths 2
    // and 1 always go on. A chance of 0 always returns here, so the division by it below is never
    // reached.
    if (depth <= 0 && path.Random.Next() >= RRoulContinue)
        return {};

    const auto& material = static_cast<const TPhongMaterialInfo&>(*MaterialInfo(hit.Triangle));
    // Interpolated unit normals are a little shorter between the corners; the lighting wants unit length.
    const TVector3 normal = PlaneDirNotInDirection(hit.Triangle.INormalCore(hit.Point), rayDirection).Normalize();

    // The order must match the cases of the switch below.
    const std::array<TTarnColorRGB, 4> colors = {material.ReflSpecular(), material.ReflDiffuse(),
                                                 material.TransSpecular(), material.TransDiffuse()};
    std::array<float, 4> weights;
    std::ranges::transform(colors, weights.begin(), [](const TTarnColorRGB& c) { return c.X + c.Y + c.Z; });
    const float weightsSum = weights[0] + weights[1] + weights[2] + weights[3];

    size_t chosen = 0;
    // Picks an entry with a chance proportional to its weight. With weights 1, 2, 0, 1 and a
    // random number of 0.5, r starts at 2, drops to 1 after the first entry and stops at the
    // second. The <= steps over zero weights even when r is 0, and the bound of 3 keeps the index
    // valid if rounding leaves r too large.
    for (float r = weightsSum * float(path.Random.Next()); chosen < 3 && weights[chosen] <= r; ++chosen)
        r -= weights[chosen];

    TTarnColorRGB result;
    // Keeps the division by the weight below away from zero; a black material still gets its
    // direct light.
    if (weights[chosen] > 0.0001f) {
        const auto lobe = [&](float exponent, const TVector3& axis) {
            return PhiThetaToXYZ(RandomHemispherePointCosThetaExp(std::round(exponent), path.Random).PhiTheta, axis);
        };
        const auto diffuse = [&](const TVector3& axis) {
            return PhiThetaToXYZ(RandomHemispherePointCosTheta(path.Random).PhiTheta, axis);
        };

        TVector3 direction;
        switch (chosen) {
        case 0: direction = lobe(material.ReflSpecularExp(), ReflectedRayDirection(rayDirection, normal)); break;
        case 1: direction = diffuse(normal); break;
        case 2: {
            // Widened to 64 bits because the difference of two 32-bit depths may overflow. The
            // first hit is level 0 and goes from air to glass, the next is level 1 and goes back.
            const TRefractionIndices eta = RefractionIndicesAtLevel(int64_t{MinDepth} - depth);
            const std::optional<TVector3> transmitted =
                TryTransmittedRayDirection(rayDirection, normal, eta.From, eta.To);
            if (!transmitted)
                return {};
            direction = lobe(material.TransSpecularExp(), *transmitted);
            break;
        }
        default: direction = diffuse(-normal);
        }

        const TTarnColorRGB incoming =
            Trace(path, {hit.Point, direction}, depth - 1, &hit.Triangle, true, DirectIllumSamplesCount != 0);
        // Divides by the chance of the choice, so that the average stands for all four ways: an
        // entry of weight 1 out of 4 is chosen a quarter of the time and counts four times.
        result += incoming * colors[chosen] * (weightsSum / weights[chosen]);
    }

    result += DirectIllumination(path, hit, normal);
    // Makes up for the paths that roulette ended: at a chance of 0.5 half of them survive, and
    // each counts double.
    if (depth <= 0)
        result *= 1 / RRoulContinue;
    return result;
}

TTarnColorRGB TPathTracer::DirectIllumination(TPath& path, const TTriangleHit& hit, const TVector3& normal) const
{
    if (FLightItems.empty() || DirectIllumSamplesCount == 0)
        return {};

    const TTarnColorRGB diffuse = static_cast<const TPhongMaterialInfo&>(*MaterialInfo(hit.Triangle)).DiffuseColor();
    TTarnColorRGB sum;
    for (uint32_t i = 0; i < DirectIllumSamplesCount; ++i) {
        // Each light is equally likely whatever its size; the area factor and the final
        // multiplication by the number of lights make up for that.
        const size_t k = path.Random.Next(uint32_t(FLightItems.size()));
        const TTriangle& light = FLightItems[k];
        // A triangle does not light itself, but the skipped sample still counts in the divisor, as
        // do the other rejected ones.
        if (light == hit.Triangle)
            continue;

        const TVector3 lightPoint = RandomPoint(light.SceneSpace.Triangle, path.Random);
        const TVector3 toLight = lightPoint - hit.Point;
        // The cheap tests come first and the shadow query last. Equal points must be rejected
        // before the division by the squared distance, and a light behind the surface as seen by
        // the ray adds nothing.
        if (lightPoint == hit.Point || !VectorsSamePlaneDirections(toLight, normal, normal) ||
            LightShadowed(path, k, hit, lightPoint))
            continue;

        const TVector3 direction = toLight.Normalize();
        // Turned towards the hit, so a light shines from both of its sides and the dot product
        // below is not negative.
        const TVector3 lightNormal = PlaneDirInDirection(light.SceneSpace.Normal(), -direction);
        // Light falls off with both angles and the squared distance: a light of area 2 at distance
        // 2, with both surfaces squarely facing each other, gives a factor of 2 / 4 = 0.5.
        sum += EmissiveColor(light) * diffuse *
               (DotProduct(direction, normal) * DotProduct(-direction, lightNormal) * light.SceneSpace.Area /
                toLight.LengthSqr());
    }
    // The factor 30 in place of the 1/π of the rendering equation makes lights of ordinary sizes bright enough.
    return sum * (30 * float(FLightItems.size()) / float(DirectIllumSamplesCount));
}

bool TPathTracer::LightShadowed(TPath& path, size_t light, const TTriangleHit& hit, const TVector3& lightPoint) const
{
    std::optional<TTriangle>& cached = path.ShadowCache[light];
    // This test does not go through the octree's ignore options, so the hit's own triangle must be
    // left out here or it could shadow itself.
    if (cached && !(*cached == hit.Triangle)) {
        ++TriangleCollisionTestsCounter;
        if (IsTriangleSegmentCollision(cached->SceneSpace.Triangle, cached->SceneSpace.Plane, hit.Point, lightPoint))
            return true;
    }

    // Func refers to this object, so it needs a name and must outlive the query.
    const TOctreeIgnoreForShadowRaysAndOneItem ignore(FLightItems[light]);
    // Any blocker proves the shadow, so the closest is not asked for.
    const std::optional<TTriangleHit> blocker = Octree->SegmentCollision(
        hit.Point, lightPoint,
        {.ReturnClosestIntersection = false,
         .IgnoreMarginAtStart = true,
         .Ignored = {.TrianglesToIgnoreFunc = ignore.Func(), .TriangleToIgnore = &hit.Triangle}});
    // A clear view empties the entry, which spares the next sample a test that would probably
    // fail.
    cached = blocker ? std::optional(blocker->Triangle) : std::nullopt;
    return blocker.has_value();
}

void TPathTracer::AppendStats(std::vector<std::string>& stats, float renderingTime) const
{
    TRayTracer::AppendStats(stats, renderingTime);

    const uint64_t pixels = uint64_t{Image->Width()} * Image->Height();
    // The minimum keeps the unsigned difference from wrapping when FirstPixel lies beyond the
    // image. For 100 pixels, 20 skipped, with 2 x 3 samples, this gives 480.
    const uint64_t paths =
        (pixels - std::min<uint64_t>(FirstPixel, pixels)) * PrimarySamplesCount * NonPrimarySamplesCount;
    stats.push_back(FormatDot("Image size is {} x {} pixels (first {} pixels skipped) and we use {} (primary) x {} "
                              "(non-primary) samples per pixel which gives {} paths.",
                              Image->Width(), Image->Height(), FirstPixel, PrimarySamplesCount, NonPrimarySamplesCount,
                              paths));
    const auto per = [](double amount, double count) { return count > 0 ? amount / count : 0.0; };
    stats.push_back(FormatDot("{:.2f} paths done per second.", per(double(paths), renderingTime)));
    stats.push_back(FormatDot("{:.2f} simple collision tests done per one path.",
                              per(double(TriangleCollisionTests()), double(paths))));
}

} // namespace tarn
