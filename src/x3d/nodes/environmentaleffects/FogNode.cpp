/*
 * Computes how fog changes a colour with distance, and binds the fog through the scene's fog
 * stack. ApplyFog takes the kind of fog from its caller, who can get it from FogTypeOrNone, and
 * measures depth either from the viewer or along a fixed direction.
 */
#include "x3d/nodes/environmentaleffects/FogNode.h"

#include "x3d/graph/BindableStack.h"
#include "x3d/graph/EventsEngine.h"

#include <algorithm>
#include <cmath>

namespace tarn {

TFogTypeOrNone TFogNode::FogTypeOrNone(const TFogNode* fog)
{
    if (!fog || fog->VisibilityRange() == 0)
        return TFogTypeOrNone::ftNone;
    // Any type other than linear counts as exponential.
    return fog->FogType() == TFogType::ftLinear ? TFogTypeOrNone::ftLinear : TFogTypeOrNone::ftExponential;
}

TVector3 TFogNode::ApplyFog(const TVector3& color, const TVector3& position, const TVector3& vertexPos,
                            TFogTypeOrNone fogType) const
{
    // Keeps the exponential formula from dividing by zero.
    constexpr float RangeMargin = 0.0001f;

    if (fogType == TFogTypeOrNone::ftNone)
        return color;

    // The range is in the fog's own units: 10 at a scale of 2 reaches 20 units far.
    const float range = VisibilityRange() * TransformScale();
    const float depth = Volumetric() ? VolumetricDepth(vertexPos) : PointsDistance(position, vertexPos);
    if (depth >= range - RangeMargin)
        return Color();

    // The share of the original colour that remains. For a range of 20 and a depth of 10, linear
    // fog leaves 0.5 and exponential fog exp(-1), about 0.37.
    const float visibility =
        fogType == TFogTypeOrNone::ftLinear ? (range - depth) / range : std::exp(-depth / (range - depth));
    return Lerp(visibility, Color(), color);
}

float TFogNode::VolumetricDepth(const TVector3& point) const
{
    // Normalizing makes this a length, measured from the origin and not from the viewer.
    const float along = DotProduct(point, VolumetricDirection().Normalize());
    // Points before the start get depth 0 and so no fog. At scale 1, a point 5 along the direction
    // with a start of 2 has depth 3.
    return std::max(along - VolumetricVisibilityStart() * TransformScale(), 0.0f);
}

void TFogNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TFogNodeFields::EventReceived(event, value, time);
    if (TX3DEventsEngine* scene = Scene(); scene && &event == &EventSet_bind) {
        scene->GetFogStack().Set_Bind(*this, value.As<TSFBool>()->Value());
        scene->InternalVisibleNonGeometryChanged();
    }
}

} // namespace tarn
