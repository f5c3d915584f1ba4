#pragma once

#include "x3d/nodes/pointingdevicesensor/PlaneSensorNodeFields.h"

namespace tarn {

/// Moves along its local XY plane. The translation is in units of the world.
class TPlaneSensorNode : public TPlaneSensorNodeFields {
public:
    void Activate(const TX3DTime& time, const TMatrix4& transform, const TMatrix4& invertedTransform,
                  const TVector3& overPoint) override;
    void Drag(const TX3DTime& time, const TRay& ray) override;
    void Deactivate(const TX3DTime& time) override;

private:
    void SetPlane(const TMatrix4& transform, const TMatrix4& invertedTransform);

    TMatrix4 FInvertedTransform;
    /// The plane, in the world. Its origin is where the drag began, and its axes have length 1.
    TVector3 FOrigin, FNormal, FAxisX, FAxisY;
    /// The last one sent in this drag.
    std::optional<TVector3> FTranslation;
};

} // namespace tarn
