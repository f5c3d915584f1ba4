#pragma once

#include "physics/joints/TwoAnchorsJoint.h"

namespace tarn {

/// Keeps the two anchors as far apart as they are when the joint is made: rigidly with a FrequencyHz of 0, else as
/// a spring of that frequency, damped by DampingRatio (1 damps critically).
class TTarnDistanceJoint : public TTarnAbstractTwoAnchorsJoint {
    TARN_COMPONENT

    float FrequencyHz() const { return FFrequencyHz; }
    void SetFrequencyHz(float frequency);
    float DampingRatio() const { return FDampingRatio; }
    void SetDampingRatio(float ratio);

protected:
    std::unique_ptr<TPhysicsJoint> CreatePhysicsJoint() override;

private:
    void SetSpring(float& field, float value);

    float FFrequencyHz = 0;
    float FDampingRatio = 0;
};

} // namespace tarn
