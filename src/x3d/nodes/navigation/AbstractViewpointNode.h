#pragma once

#include "math/Projection.h"
#include "math/TransformMatrices.h"
#include "x3d/nodes/navigation/AbstractViewpointNodeFields.h"

namespace tarn {

/// The vectors of a camera together with the direction that gravity pulls against.
struct TViewWithGravity : TViewVectors {
    TVector3 GravityUp;
};

/// A place for the camera.
class TAbstractViewpointNode : public TAbstractViewpointNodeFields {
public:
    virtual TSFVec3f& PositionField() = 0;
    const TVector3& Position() const { return const_cast<TAbstractViewpointNode*>(this)->PositionField().Value(); }
    void SetPosition(const TVector3& position) { PositionField().Send(position); }

    virtual TProjectionType ProjectionType() const = 0;

    /// In the scene's coordinates, as of the last traversal. The directions are of unit length, but need not be
    /// orthogonal.
    TViewWithGravity GetView() const;

    // For textures that are projected from the viewpoint.

    virtual TMatrix4 ProjectionMatrix() const { return TMatrix4::Identity(); }
    TMatrix4 ModelviewMatrix() const { return GetView().Matrix(); }
    TMatrix4 GetProjectorMatrix() const { return ProjectionMatrix() * ModelviewMatrix(); }

    /// A caption that is never empty.
    virtual std::string SmartDescription() const;

protected:
    static constexpr float ProjectorNear = 1;
    static constexpr float ProjectorFar = 100;

    TX3DBindableStackBasic* BindableStack(TX3DEventsEngine& scene) const override;

private:
    TVector3 LocalVector(const TMFVec3f& field, const TVector3& unrotated) const;
};

/// The description, else the node's name, else its type.
std::string DescriptionOrName(std::string_view description, const TX3DNode& node);

} // namespace tarn
