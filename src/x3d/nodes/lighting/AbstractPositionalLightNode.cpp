/*
 * Works out how a light with a location fades and where it ends.
 */
#include "x3d/nodes/lighting/AbstractPositionalLightNode.h"

#include "x3d/graph/traverse/Instances.h"

namespace tarn {

bool TAbstractPositionalLightNode::HasAttenuation() const
{
    // A constant factor counts too: 2 0 0 halves the light at any distance.
    return (Attenuation().X != 1 && Attenuation().X != 0) || DistanceNeededForAttenuation();
}

float TAbstractPositionalLightNode::CalculateAttenuation(float distanceToLight) const
{
    const TVector3& factors = Attenuation();
    float divisor = factors.X;
    if (DistanceNeededForAttenuation())
        divisor += factors.Y * distanceToLight + factors.Z * distanceToLight * distanceToLight;
    // The lower bound avoids a division by zero for 0 0 0 and keeps the light from being
    // amplified, as 0.5 0 0 otherwise would.
    return 1 / std::max(divisor, 1.0f);
}

void TAbstractPositionalLightNode::UpdateLightInstance(TLightInstance& instance) const
{
    instance.Location = instance.Transform.MultPoint(Location());
    // A length needs only the scale, not the matrix.
    instance.Radius = Radius() * instance.TransformScale;
}

TDistanceRange TAbstractPositionalLightNode::Box3DDistances(const TBox3D& box) const
{
    return box.PointDistances(ProjectionWorldLocation());
}

} // namespace tarn
