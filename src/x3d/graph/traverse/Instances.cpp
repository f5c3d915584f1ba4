/*
 * Works out the light that a source, as placed at one spot in the graph, adds to a point of a
 * surface. Both shading methods first ask Arriving for the direction to the light and the share
 * that gets there, which joins attenuation by distance with the cone of a spotlight. One then
 * applies a Phong material, the other a metallic-roughness surface. Points, planes and camera
 * positions must be in the same coordinates as the instance's Location and Direction.
 */
#include "x3d/graph/traverse/Instances.h"

#include "math/Plane.h"
#include "x3d/graph/MaterialInfo.h"
#include "x3d/nodes/lighting/SpotLightNode.h"
#include "x3d/nodes/vrml1/SpotLightNode_1.h"

#include <cmath>
#include <numbers>

namespace tarn {

namespace {

/// `cosine` is that of the angle between the light's axis and the ray from the light.
float SpotFactor(const TAbstractLightNode& light, float cosine)
{
    // Rounding takes the product of two unit vectors slightly past 1.
    const auto angleOf = [](float value) { return std::acos(std::clamp(value, -1.0f, 1.0f)); };

    if (const auto* spot = NodeCast<TSpotLightNode_1>(&light)) {
        // A rate of 0 gives the exponent 0, which lights the cone evenly; 0.5 gives 64, which
        // gathers the light around the axis.
        const float exponent = std::clamp(spot->DropOffRate(), 0.0f, 1.0f) * 128;
        // A wide cone can include angles past 90 degrees, where a negative base with a fractional
        // exponent would give NaN.
        return angleOf(cosine) <= spot->CutOffAngle() ? std::pow(std::max(cosine, 0.0f), exponent) : 0;
    }

    if (const auto* spot = NodeCast<TSpotLightNode>(&light)) {
        const float angle = angleOf(cosine);
        if (angle >= spot->CutOffAngle())
            return 0;
        // Falls linearly from 1 at the beam's edge to 0 at the cut-off: with 0.4 and 0.8, an angle
        // of 0.6 gives -0.2 / -0.4 = 0.5. A beam as wide as the cut-off never gets here, so the
        // divisor is not zero.
        if (angle > spot->BeamWidth())
            return (angle - spot->CutOffAngle()) / (spot->BeamWidth() - spot->CutOffAngle());
    }
    return 1;
}

} // namespace

TVector4 TLightInstance::Position() const
{
    if (Node->Is<TAbstractPositionalLightNode>())
        return {Location.X, Location.Y, Location.Z, 1};
    // With 0 as the last component, the translation of a matrix does not move it.
    return {-Direction.X, -Direction.Y, -Direction.Z, 0};
}

std::pair<TVector3, float> TLightInstance::Arriving(const TVector3& point) const
{
    const auto* positional = NodeCast<TAbstractPositionalLightNode>(Node);
    const float attenuation = positional ? positional->CalculateAttenuation(PointsDistance(point, Location)) : 1;
    const TVector3 toLight = positional ? (Location - point).Normalize() : -Direction;
    // The ray must run from the light to the point, hence the minus: a point straight ahead of a
    // spotlight then has the cosine 1.
    return {toLight, attenuation * SpotFactor(*Node, DotProduct(-toLight, Direction))};
}

TTarnColorRGB TLightInstance::Contribution(const TVector3& point, const TVector4& pointPlane,
                                           const TPhongMaterialInfo* phong, const TVector3& cameraPosition,
                                           const TTarnColorRGB& textureColor, TTextureReplaces replaced) const
{
    if (!phong || !Node->On())
        return TTarnColorRGB::Zero();

    const auto [toLight, scale] = Arriving(point);
    // The diffuse term below does not clamp its dot product, so it relies on this normal lying on
    // the light's side.
    const TVector3 normal = PlaneDirInDirection(pointPlane.XYZ(), toLight);

    const TVector3 toEye = (cameraPosition - point).Normalize();
    const double highlight =
        phong->ReflectedHighlight()
            // As the shader has it.
            ? std::pow<double>(std::max(DotProduct(normal * (2 * DotProduct(normal, toLight)) - toLight, toEye), 1e-3f),
                               phong->ShininessExp())
            : std::pow<double>(std::max(DotProduct(normal, (toLight + toEye).Normalize()), 0.0f),
                               phong->ShininessExp());
    // The ambient part depends on neither the angle nor Intensity, and the texture's colour
    // multiplies the main colour alone.
    const TTarnColorRGB reflected =
        phong->AmbientColorUnder(replaced) * Node->AmbientIntensity() +
        phong->MainColorUnder(replaced) * textureColor * (Node->Intensity() * DotProduct(normal, toLight)) +
        phong->SpecularColor() * static_cast<float>(Node->Intensity() * highlight);
    // The scale covers the ambient part too, so a spotlight adds nothing at all outside its cone.
    return Node->Color() * scale * reflected;
}

TTarnColorRGB TLightInstance::PhysicalContribution(const TVector3& point, const TVector4& pointPlane,
                                                   const TPhysicalSurface& surface,
                                                   const TVector3& cameraPosition) const
{
    if (!Node->On())
        return TTarnColorRGB::Zero();

    const auto sqr = [](float value) { return value * value; };
    const auto [toLight, scale] = Arriving(point);
    const TVector3 normal = PlaneDirInDirection(pointPlane.XYZ(), toLight);
    const TVector3 view = (cameraPosition - point).Normalize();
    const TVector3 halfway = (toLight + view).Normalize();
    const auto clampedDot = [](const TVector3& a, const TVector3& b) {
        return std::clamp(DotProduct(a, b), 0.0f, 1.0f);
    };
    const float nDotL = clampedDot(normal, toLight);
    const float nDotV = clampedDot(normal, view);
    const float nDotH = clampedDot(normal, halfway);
    const float vDotH = clampedDot(view, halfway);
    if (nDotL <= 0)
        return TTarnColorRGB::Zero();

    // Dielectrics reflect 4% head-on; metals reflect their own colour and diffuse nothing.
    const TTarnColorRGB f0 = {0.04f, 0.04f, 0.04f};
    const TTarnColorRGB diffuseColor = surface.BaseColor * (WhiteRGB - f0) * (1 - surface.Metallic);
    const TTarnColorRGB specularColor = Lerp(surface.Metallic, f0, surface.BaseColor);
    // Roughness is squared here and once more for r2: 0.5 becomes 0.25, then 0.0625.
    const float alphaRoughness = sqr(std::clamp(surface.Roughness, 0.0f, 1.0f));

    // What reflects less than 2% head-on is taken to be in shadow, and does not gleam at grazing angles either.
    const float reflectance90 = std::clamp(specularColor.Max() * 50, 0.0f, 1.0f);
    // Schlick's approximation: from 0.04 towards 1, a vDotH of 0.5 gives 0.04 + 0.96 * 0.03125 =
    // 0.07.
    const TTarnColorRGB fresnel =
        specularColor + (TTarnColorRGB{reflectance90, reflectance90, reflectance90} - specularColor) *
                            std::pow(std::clamp(1 - vDotH, 0.0f, 1.0f), 5.0f);

    const float r2 = sqr(alphaRoughness);
    const float ggx = nDotL * std::sqrt(sqr(nDotV) * (1 - r2) + r2) + nDotV * std::sqrt(sqr(nDotL) * (1 - r2) + r2);
    // This already includes the division by 4 * nDotL * nDotV of the microfacet formula. The sum
    // is zero when nDotV and r2 both are.
    const float visibility = ggx > 0 ? 0.5f / ggx : 0;
    const float f = (nDotH * r2 - nDotH) * nDotH + 1;
    // A perfect mirror would divide zero by zero at the centre of its highlight.
    const float distribution = r2 / std::max(std::numbers::pi_v<float> * f * f, 1e-20f);

    // Only what the surface does not mirror is left to scatter, so the two parts share the
    // arriving light.
    const TTarnColorRGB diffuse = (WhiteRGB - fresnel) * diffuseColor / std::numbers::pi_v<float>;
    const TTarnColorRGB specular = fresnel * (visibility * distribution);
    return Node->Color() * (Node->Intensity() * scale * nDotL) * (diffuse + specular);
}

// The pointer leads into the list's own storage, so it must not be kept across changes to the
// list.
const TLightInstance* TLightInstancesList::FindName(std::string_view nodeName) const
{
    for (const TLightInstance& instance : *this)
        if (instance.Node->X3DName() == nodeName)
            return &instance;
    return nullptr;
}

} // namespace tarn
