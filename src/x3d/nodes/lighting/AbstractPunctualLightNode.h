#pragma once

#include "math/Box.h"
#include "math/TransformMatrices.h"
#include "x3d/nodes/lighting/AbstractPunctualLightNodeFields.h"

namespace tarn {

/// A light that comes from one point or one direction. It can act as a camera, for shadow maps and projected textures.
class TAbstractPunctualLightNode : public TAbstractPunctualLightNodeFields {
public:
    /// In the light's coordinates. A kind of light that lacks one answers zero, and ignores the setter.
    virtual TVector3 ProjectionLocationLocal() const { return {}; }
    virtual void SetProjectionLocationLocal(const TVector3&) {}
    virtual TVector3 ProjectionDirectionLocal() const { return {}; }
    virtual void SetProjectionDirectionLocal(const TVector3&) {}

    TVector3 ProjectionWorldLocation() const;
    void SetProjectionWorldLocation(const TVector3& location);
    /// Not normalized.
    TVector3 ProjectionWorldDirection() const;
    void SetProjectionWorldDirection(const TVector3& direction);

    /// In world coordinates. The direction and the up vector are orthogonal and of unit length.
    TViewVectors GetView() const;

    /// The identity for a light that has no direction.
    virtual TMatrix4 ProjectionMatrix() const { return TMatrix4::Identity(); }
    virtual TMatrix4 ModelviewMatrix() const { return TMatrix4::Identity(); }
    virtual TMatrix4 ModelviewRotationMatrix() const { return TMatrix4::Identity(); }
    TMatrix4 GetProjectorMatrix() const { return ProjectionMatrix() * ModelviewMatrix(); }

    /// How near to the light, and how far from it, a box in world coordinates reaches. Throws `EBox3DEmpty`.
    virtual TDistanceRange Box3DDistances(const TBox3D& box) const = 0;
    /// Homogeneous, in the light's coordinates: its location, or the direction towards it.
    virtual TVector4 PositionAndDirection() const = 0;

protected:
    /// The fields, or a usable distance for one that is still zero.
    float EffectiveProjectionNear() const { return ProjectionNear() != 0 ? ProjectionNear() : 1; }
    float EffectiveProjectionFar() const { return ProjectionFar() != 0 ? ProjectionFar() : 100; }
};

} // namespace tarn
