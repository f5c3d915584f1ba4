#pragma once

#include "x3d/nodes/pointingdevicesensor/CylinderSensorNodeFields.h"

namespace tarn {

/// Turns around its local Y axis: like a disk when it is grabbed near the top of that axis, else like a cylinder.
class TCylinderSensorNode : public TCylinderSensorNodeFields {
public:
    void Activate(const TX3DTime& time, const TMatrix4& transform, const TMatrix4& invertedTransform,
                  const TVector3& overPoint) override;
    void Drag(const TX3DTime& time, const TRay& ray) override;
    void Deactivate(const TX3DTime& time) override;

private:
    /// In the sensor's space after its "axisRotation".
    struct TGrab {
        TMatrix4 InvertedTransform;
        /// The point pressed.
        TVector3 Start;
        bool Caps;

        std::optional<TRayHit> Hit(const TRay& localRay) const;
    };

    std::optional<TGrab> FGrab;
    /// The last one sent in this drag.
    std::optional<float> FAngle;
};

} // namespace tarn
