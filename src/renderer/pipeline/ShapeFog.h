#pragma once

#include "math/Color.h"
#include "x3d/nodes/environmentaleffects/FogType.h"

namespace tarn {

/// The fog that a shape is drawn in. Distances include the scale of the fog's node.
struct TShapeFog {
    TFogType Type;
    TTarnColorRGB Color;
    float VisibilityRange;
    bool Volumetric = false;
    TVector3 VolumetricDirection = {};
    float VolumetricVisibilityStart = 0;

    bool operator==(const TShapeFog&) const = default;
};

} // namespace tarn
