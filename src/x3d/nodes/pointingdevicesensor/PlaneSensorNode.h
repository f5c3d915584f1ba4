#pragma once

#include "x3d/nodes/pointingdevicesensor/PlaneSensorNodeFields.h"

namespace tarn {

/// Moves along its local XY plane (after its "axisRotation"), through the point where it was pressed.
class TPlaneSensorNode : public TPlaneSensorNodeFields {
public:
    void Activate(const TX3DTime& time, const TMatrix4& transform, const TMatrix4& invertedTransform,
                  const TVector3& overPoint) override;
    void Drag(const TX3DTime& time, const TRay& ray) override;
    void Deactivate(const TX3DTime& time) override;

private:
    /// From the world to the space of the plane, which is its XY plane at the height of `FOrigin`.
    TMatrix4 FInvertedTransform;
    /// Where the drag began, in the space of the plane.
    TVector3 FOrigin;
    /// The last one sent in this drag.
    std::optional<TVector3> FTranslation;
};

} // namespace tarn
