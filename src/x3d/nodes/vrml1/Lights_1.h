/*
 * Gives the VRML 1.0 lights their scope, and puts the spot light's fields into the units that
 * lighting uses. The scope comes from one template wrapped around each light's fields, so it
 * follows the same rule in all three.
 */
#pragma once

#include "base/Scalar.h"
#include "x3d/nodes/lighting/DirectedLight.h"
#include "x3d/nodes/vrml1/DirectionalLightNode_1Fields.h"
#include "x3d/nodes/vrml1/PointLightNode_1Fields.h"
#include "x3d/nodes/vrml1/SpotLightNode_1Fields.h"

namespace tarn {

/// Unless it is global, a VRML 1.0 light shines on what follows it, up to the end of its separator.
template <class TBase>
class TVRML1Light : public TBase {
public:
    TLightScope Scope() const override { return this->Global() ? TLightScope::lsGlobal : TLightScope::lsLocalVRML1; }
};

class TDirectionalLightNode_1 : public TVRML1Light<TDirectionalLightNode_1Fields> {};

class TPointLightNode_1 : public TVRML1Light<TPointLightNode_1Fields> {
public:
    bool HasRadius() const override { return false; }
};

class TSpotLightNode_1 : public TVRML1Light<TDirectedLight<TSpotLightNode_1Fields>> {
public:
    bool HasRadius() const override { return false; }
    // The cut-off angle runs from the axis to the edge of the cone, so the full opening is twice
    // that.
    TMatrix4 ProjectionMatrix() const override { return ConeProjectionMatrix(2 * CutOffAngle()); }

    // The drop-off rate of 0 to 1 is stretched to 0 to 128: 0.5 gives 64, and 1.5 still gives 128.
    float SpotExponent() const { return std::clamp(DropOffRate() * 128, 0.0f, 128.0f); }
    // The field is in radians; an angle of 2, about 115 degrees, is cut to 90.
    float SpotCutoffDeg() const { return std::min(90.0f, static_cast<float>(RadToDeg(CutOffAngle()))); }
    float SpotCosCutoff() const { return std::cos(CutOffAngle()); }
};

} // namespace tarn
