/*
 * Derives the highlight exponents, the test for unlit materials and a grey transmission colour
 * from a subclass's Phong values.
 */
#include "x3d/graph/MaterialInfo.h"

#include <algorithm>

namespace tarn {

float TPhongMaterialInfo::ShininessExp() const
{
    return std::clamp(Shininess(), 0.0f, 1.0f) * 128;
}

float TPhongMaterialInfo::HalfWayShininessExp() const
{
    // Shininess 0.125 gives 16, or 64 when reflected; from 0.25 up the cap holds.
    return ReflectedHighlight() ? std::min(ReflectedToHalfWayExponent * ShininessExp(), 128.0f) : ShininessExp();
}

bool TPhongMaterialInfo::PureEmissive() const
{
    return AmbientColor().IsPerfectlyZero() && DiffuseColor().IsPerfectlyZero() && SpecularColor().IsPerfectlyZero();
}

TTarnColorRGB TPhongMaterialInfo::TransmissionColor() const
{
    const float transparency = Transparency();
    return {transparency, transparency, transparency};
}

} // namespace tarn
