#pragma once

#include "x3d/nodes/pointingdevicesensor/SphereSensorNodeFields.h"

namespace tarn {

/// Turns like a ball around its local origin.
class TSphereSensorNode : public TSphereSensorNodeFields {
public:
    void Activate(const TX3DTime& time, const TMatrix4& transform, const TMatrix4& invertedTransform,
                  const TVector3& overPoint) override;
    void Drag(const TX3DTime& time, const TRay& ray) override;
    void Deactivate(const TX3DTime& time) override;

private:
    /// The sphere is centred on the local origin and passes through the point pressed.
    struct TGrab {
        TMatrix4 InvertedTransform;
        TVector3 LocalStart;
    };

    std::optional<TGrab> FGrab;
    /// The last one sent in this drag.
    std::optional<TVector4> FRotation;
};

} // namespace tarn
