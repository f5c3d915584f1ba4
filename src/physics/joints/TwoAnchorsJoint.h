#pragma once

#include "physics/joints/TwoBodiesJoint.h"

namespace tarn {

/// A joint that holds a point of each body: Anchor in the parent's local space, ConnectedAnchor in Connected's.
class TTarnAbstractTwoAnchorsJoint : public TTarnAbstractTwoBodiesJoint {
    TARN_COMPONENT

    TVector3 Anchor() const { return FAnchor; }
    void SetAnchor(const TVector3& anchor);
    TVector3 ConnectedAnchor() const { return FConnectedAnchor; }
    void SetConnectedAnchor(const TVector3& anchor);

protected:
    TVector3 WorldAnchor() const;
    TVector3 WorldConnectedAnchor() const;

private:
    TVector3 FAnchor;
    TVector3 FConnectedAnchor;
};

} // namespace tarn
