#pragma once

#include "math/Vector.h"
#include "transform/Behavior.h"

namespace tarn {

/// Turns its parent towards the camera before each rendering.
class TTarnBillboard : public TTarnBehavior {
    TARN_COMPONENT

    /// In the space of the parent's parent. Zero lets it turn freely, with the camera's up as its own.
    TVector3 AxisOfRotation{0, 1, 0};
    /// Face against the direction of the camera, and so stay parallel to the screen, rather than face its position.
    bool MatchCameraDirection = true;

    void BeforeRender(const TViewVectors& cameraView, const TTransformation& parentParentWorldTransformation) override;
    bool NeedsBeforeRender() const override { return true; }
    std::optional<std::string> ReasonCannotAttach(const TTarnTransform& newParent) const override;
};

} // namespace tarn
