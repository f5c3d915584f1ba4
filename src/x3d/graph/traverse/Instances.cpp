#include "x3d/graph/traverse/Instances.h"

#include "math/Plane.h"
#include "x3d/graph/MaterialInfo.h"
#include "x3d/nodes/lighting/SpotLightNode.h"
#include "x3d/nodes/vrml1/SpotLightNode_1.h"

#include <cmath>

namespace tarn {

namespace {

/// `cosine` is that of the angle between the light's axis and the ray from the light.
float SpotFactor(const TAbstractLightNode& light, float cosine)
{
    // Rounding takes the product of two unit vectors slightly past 1.
    const auto angleOf = [](float value) { return std::acos(std::clamp(value, -1.0f, 1.0f)); };

    if (const auto* spot = NodeCast<TSpotLightNode_1>(&light)) {
        const float exponent = std::clamp(spot->DropOffRate(), 0.0f, 1.0f) * 128;
        return angleOf(cosine) <= spot->CutOffAngle() ? std::pow(std::max(cosine, 0.0f), exponent) : 0;
    }

    if (const auto* spot = NodeCast<TSpotLightNode>(&light)) {
        const float angle = angleOf(cosine);
        if (angle >= spot->CutOffAngle())
            return 0;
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
    return {-Direction.X, -Direction.Y, -Direction.Z, 0};
}

TTarnColorRGB TLightInstance::Contribution(const TVector3& point, const TVector4& pointPlane,
                                           const TMaterialInfo* material, const TVector3& cameraPosition,
                                           const TTarnColorRGB& textureColor, TTextureReplaces replaced) const
{
    const auto* phong = dynamic_cast<const TPhongMaterialInfo*>(material);
    const bool lit = phong || dynamic_cast<const TPhysicalMaterialInfo*>(material);
    if (!lit || !Node->On())
        return TTarnColorRGB::Zero();

    const auto* positional = NodeCast<TAbstractPositionalLightNode>(Node);
    const float attenuation = positional ? positional->CalculateAttenuation(PointsDistance(point, Location)) : 1;
    const TVector3 toLight = positional ? (Location - point).Normalize() : -Direction;
    const TVector3 normal = PlaneDirInDirection(pointPlane.XYZ(), toLight);

    TTarnColorRGB reflected =
        material->MainColorUnder(replaced) * textureColor * (Node->Intensity() * DotProduct(normal, toLight));
    if (phong) {
        const TVector3 halfway = (toLight + (cameraPosition - point).Normalize()).Normalize();
        const double highlight = std::pow<double>(std::max(DotProduct(normal, halfway), 0.0f), phong->ShininessExp());
        reflected = phong->AmbientColorUnder(replaced) * Node->AmbientIntensity() + reflected +
                    phong->SpecularColor() * static_cast<float>(Node->Intensity() * highlight);
    }
    return Node->Color() * (attenuation * SpotFactor(*Node, DotProduct(-toLight, Direction))) * reflected;
}

const TLightInstance* TLightInstancesList::FindName(std::string_view nodeName) const
{
    for (const TLightInstance& instance : *this)
        if (instance.Node->X3DName() == nodeName)
            return &instance;
    return nullptr;
}

} // namespace tarn
