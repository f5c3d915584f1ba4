/*
 * Renders an image by sending a ray through each pixel it traces and, from the hits, further rays
 * for mirrors and transparency. Execute prepares the fog type, the background color and the rays
 * window, which the tracing reads, so they must be set before RenderPixels starts. Trace lights
 * the hit, mixes in what its deeper calls return and applies fog last. The depth counts down from
 * InitialDepth, and at 0 a hit gets no lights and sends no more rays.
 */
#include "raytracer/ClassicRayTracer.h"

#include "base/Guards.h"
#include "base/text/Format.h"
#include "images/Image.h"
#include "math/Plane.h"
#include "math/RaysWindow.h"
#include "raytracer/RayDirections.h"
#include "raytracer/ShadowRays.h"
#include "scene/octree/BaseTrianglesOctree.h"
#include "scene/shapes/ShapeTriangles.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/environmentaleffects/FogNode.h"
#include "x3d/nodes/texturing/AbstractSingleTextureNode.h"

#include <cmath>

namespace tarn {

namespace {

// The renderer lights a physically based material in linear space: its textures are taken from sRGB with this
// gamma, and the sum of its lights is brought back for the screen.
constexpr float Gamma = 2.2f;

TTarnColorRGB ToLinear(const TTarnColorRGB& color)
{
    return TTarnColorRGB::Generate([&](int i) { return std::pow(color[i], Gamma); });
}

TTarnColorRGB ToScreen(const TTarnColorRGB& color)
{
    // A negative base with a fractional exponent gives NaN, hence the clamp to 0. From 0 up this
    // undoes ToLinear: 0.5 becomes about 0.218 there and 0.5 again here.
    return TTarnColorRGB::Generate([&](int i) { return std::pow(std::max(color[i], 0.0f), 1 / Gamma); });
}

/// The surface of a physically based material at a point of a triangle. `textureColor` is the main texture's there.
TPhysicalSurface PhysicalSurface(const TPhysicalMaterialInfo& material, const TTriangle& triangle,
                                 const TVector3& point, const TTarnColorRGB& textureColor, TTextureReplaces replaced)
{
    TPhysicalSurface surface = {.BaseColor = material.MainColorUnder(replaced) * ToLinear(textureColor),
                                .Metallic = material.Metallic(),
                                .Roughness = material.Roughness()};
    // The texture is sampled at the coordinates of the main one, as the tracer knows no others.
    if (TAbstractSingleTextureNode* texture = material.MetallicRoughnessTexture()) {
        const TVector4 texel = texture->Color(triangle.ITexCoord(point));
        // Blue scales the metalness and green the roughness, both as read, without ToLinear: a
        // Roughness of 0.8 with a green of 0.5 gives 0.4.
        surface.Metallic *= texel.Z;
        surface.Roughness *= texel.Y;
    }
    return surface;
}

} // namespace

TClassicRayTracer::TClassicRayTracer() = default;
TClassicRayTracer::~TClassicRayTracer() = default;

void TClassicRayTracer::Execute()
{
    FFogType = TFogNode::FogTypeOrNone(FogNode);
    FBackgroundColor = BackgroundColor();
    FRaysWindow = std::make_unique<TRaysWindow>(CamPosition, CamDirection.Normalize(), CamUp.Normalize(), Projection);
    // Frees the window when rendering throws, too, and not before RenderPixels is done with it.
    const TScopeExit freeRaysWindow = [&] { FRaysWindow.reset(); };

    const uint32_t width = Image->Width();
    const uint32_t height = Image->Height();
    TSwapScanCurve curve(width, height);
    RenderPixels(curve, [&]() -> TPixelTracer {
        return [&](const TVector2Cardinal& pixel) {
            const TRay ray = FRaysWindow->PrimaryRay(float(pixel.X), float(pixel.Y), float(width), float(height));
            return Trace(ray, InitialDepth, nullptr, false);
        };
    });
}

TTarnColorRGB TClassicRayTracer::Trace(const TRay& ray, uint32_t depth, const TTriangle* triangleToIgnore,
                                       bool ignoreMarginAtStart) const
{
    const std::optional<TTriangleHit> hit = Octree->RayCollision(
        ray, {.IgnoreMarginAtStart = ignoreMarginAtStart, .Ignored = {.TriangleToIgnore = triangleToIgnore}});
    if (!hit)
        return FBackgroundColor;

    const TTriangle& triangle = hit->Triangle;
    const TVector3& point = hit->Point;
    const TVector3 normal = triangle.INormalCore(point);
    const TX3DGraphTraverseState& state = TriangleState(triangle);
    const TMaterialInfo* material = state.MaterialInfo();
    const auto* phong = dynamic_cast<const TPhongMaterialInfo*>(material);
    const auto* physical = dynamic_cast<const TPhysicalMaterialInfo*>(material);
    // A physical material gets no mirror color and, below, no transparency. It therefore never
    // mixes in a deeper result, which could already be in screen space, before its own ToScreen.
    const TTarnColorRGB mirror = phong ? phong->ReflectionColor() : TTarnColorRGB{};

    TVector4 textureColor = {1, 1, 1, 1};
    TTextureReplaces replaced;
    if (TAbstractTextureNode* texture = state.MainTexture().Texture) {
        textureColor = texture->Color(triangle.ITexCoord(point));
        replaced = state.MaterialReplacedBy(*texture);
    }
    // A texture that replaces the transparency gives it through its alpha: 0.25 there makes 0.75,
    // whatever the material says.
    const float transparency = !phong ? 0 : replaced.Transparency ? 1 - textureColor.W : phong->Transparency();

    TTarnColorRGB color;
    // With an InitialDepth of 0 no light is ever added, so the hit shows a flat color: gray
    // without a material, else the texture's or the material's. At other depths the sum starts
    // from the emissive color alone.
    if (InitialDepth == 0)
        color = !material               ? TTarnColorRGB{0.8f, 0.8f, 0.8f}
                : replaced.DiffuseColor ? textureColor.XYZ()
                                        : material->MainColor();
    else if (material)
        color = material->EmissiveColor();

    // Besides ending the recursion, this keeps the unsigned depth - 1 below from wrapping round.
    if (depth > 0) {
        const TVector3 direction = ray.Direction.Normalize();
        const TVector4 plane = PlaneThroughPoint(normal.Normalize(), point);
        const auto notBlocked = [&](const TLightInstance& light) {
            return OctreeLightNotBlocked(*Octree, light, point, normal, -direction, &triangle, true);
        };
        const std::optional<TPhysicalSurface> surface =
            physical ? std::optional(PhysicalSurface(*physical, triangle, point, textureColor.XYZ(), replaced))
                     : std::nullopt;
        const auto shine = [&](const TLightInstance& light) {
            color += surface ? light.PhysicalContribution(point, plane, *surface, CamPosition)
                             : light.Contribution(point, plane, phong, CamPosition, textureColor.XYZ(), replaced);
        };

        for (const TLightInstance& light : state.Lights)
            if (notBlocked(light))
                shine(light);
        // At the first hit the global lights shine without a shadow test; hits of reflected and
        // transmitted rays test them like the lights in the state.
        for (const TLightInstance& light : GlobalLights)
            if (depth == InitialDepth || notBlocked(light))
                shine(light);

        // The strongest channel decides how much of the surface's own color stays: a mirror of
        // (0.5, 0.2, 0) keeps half of it and adds 0.5 of the reflected red, 0.2 of the green and
        // no blue. The hit triangle is passed on to be ignored, so that the new ray does not
        // strike the surface it leaves.
        if (const float mirrorAmount = mirror.Max(); mirrorAmount > 0) {
            const TRay reflected = {point, ReflectedRayDirection(direction, normal)};
            color = color * (1 - mirrorAmount) + Trace(reflected, depth - 1, &triangle, true) * mirror;
        }

        // Coming after the mirror step, a transparency of 0.25 scales lit and mirrored color
        // together by 0.75. Without a transmitted direction the color stays whole.
        if (transparency > 0) {
            const TRefractionIndices eta = RefractionIndicesAtLevel(InitialDepth - depth);
            if (const std::optional<TVector3> transmitted =
                    TryTransmittedRayDirection(direction, normal, eta.From, eta.To)) {
                const TTarnColorRGB behind = Trace({point, *transmitted}, depth - 1, &triangle, true);
                color = color * (1 - transparency) + behind * transparency;
            }
        }
    }

    // Emissive and lit alike, as the deepest level shows only the former.
    if (physical && InitialDepth != 0)
        color = ToScreen(color);

    if (FogNode)
        color = FogNode->ApplyFog(color, CamPosition, point, FFogType);
    return color;
}

void TClassicRayTracer::AppendStats(std::vector<std::string>& stats, float renderingTime) const
{
    TRayTracer::AppendStats(stats, renderingTime);

    // The product is taken in 64 bits, and the skipped count is capped at it, so the subtraction
    // cannot wrap: 640 x 480 gives 307200, and a FirstPixel of 400000 leaves 0 rays.
    const uint64_t primaryRays = uint64_t{Image->Width()} * Image->Height() -
                                 std::min<uint64_t>(FirstPixel, uint64_t{Image->Width()} * Image->Height());
    stats.push_back(FormatDot("Image size is {} x {} pixels (first {} pixels skipped) which gives {} primary rays.",
                              Image->Width(), Image->Height(), FirstPixel, primaryRays));
    // With no rays or no time the rates are given as 0 rather than as a division by 0.
    const auto per = [](double amount, double count) { return count > 0 ? amount / count : 0.0; };
    stats.push_back(FormatDot("{:.2f} primary rays done per second.", per(double(primaryRays), renderingTime)));
    stats.push_back(FormatDot("{:.2f} simple collision tests done per one primary ray.",
                              per(double(TriangleCollisionTests()), double(primaryRays))));
}

} // namespace tarn
