#pragma once

#include "base/component/Component.h"
#include "math/FieldOfView.h"

namespace tarn {

class TTarnCamera;

/// What a camera sees in the perspective projection. Angles are in radians.
class TTarnPerspective : public TTarnComponent {
    TARN_COMPONENT

    static constexpr float DefaultFieldOfView = Pi / 4;

    explicit TTarnPerspective(TTarnCamera& camera) : FCamera(camera) {}

    float FieldOfView() const { return FFieldOfView; }
    void SetFieldOfView(float angle);

    /// The axis of the viewport that FieldOfView is measured along.
    TFieldOfViewAxis FieldOfViewAxis() const { return FFieldOfViewAxis; }
    void SetFieldOfViewAxis(TFieldOfViewAxis axis);

    /// The horizontal and the vertical angle of the last projection.
    TVector2 EffectiveFieldOfView() const { return FEffectiveFieldOfView; }
    void InternalSetEffectiveFieldOfView(const TVector2& angles) { FEffectiveFieldOfView = angles; }

private:
    TTarnCamera& FCamera;
    float FFieldOfView = DefaultFieldOfView;
    TFieldOfViewAxis FFieldOfViewAxis = TFieldOfViewAxis::faSmallest;
    TVector2 FEffectiveFieldOfView;
};

} // namespace tarn
