/*
 * Derives the cone values that lighting models need from the angles of a spot light, which are in
 * radians.
 */
#include "x3d/nodes/lighting/SpotLightNode.h"

#include <cmath>

namespace tarn {

float TSpotLightNode::SpotCutoffDeg() const
{
    return std::min(90.0f, static_cast<float>(RadToDeg(CutOffAngle())));
}

float TSpotLightNode::SpotCosCutoff() const
{
    return std::cos(CutOffAngle());
}

float TSpotLightNode::SpotExponentApproximate() const
{
    if (BeamWidth() >= CutOffAngle())
        return 0;
    // A width of 0.25 gives 2; the inner bound prevents division by zero.
    return std::min(0.5f / std::max(BeamWidth(), 0.0001f), 128.0f);
}

} // namespace tarn
