#pragma once

#include "base/SaidOnce.h"
#include "base/component/Component.h"
#include "math/Rectangle.h"

namespace tarn {

class TTarnCamera;

/// What a camera sees in the orthographic projection.
class TTarnOrthographic : public TTarnComponent {
    TARN_COMPONENT

    explicit TTarnOrthographic(TTarnCamera& camera) : FCamera(camera) {}

    /// Where in the visible rectangle the camera is: (0, 0) at the left-bottom corner, (0.5, 0.5) in the middle.
    TVector2 Origin() const { return FOrigin; }
    void SetOrigin(const TVector2& origin);

    /// A size of 0 follows from the other and the viewport's aspect; with both 0, a unit is a pixel.
    float Width() const { return FWidth; }
    void SetWidth(float width);
    float Height() const { return FHeight; }
    void SetHeight(float height);

    /// Multiplies both sizes.
    float Scale() const { return FScale; }
    void SetScale(float scale);

    /// With both sizes given: distort them to fill the viewport, rather than show more along one axis.
    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch);

    /// What is visible in a viewport of that size, in the space of the camera.
    TFloatRectangle Dimensions(float viewportWidth, float viewportHeight) const;

    /// The Dimensions of the last projection.
    TFloatRectangle EffectiveRect() const { return FEffectiveRect; }
    float EffectiveWidth() const { return FEffectiveRect.Width; }
    float EffectiveHeight() const { return FEffectiveRect.Height; }
    void InternalSetEffectiveRect(const TFloatRectangle& rect);

    void CustomSerialization(TSerializationProcess& process) override;

private:
    TVector2 UnscaledSize(float viewportWidth, float viewportHeight) const;

    TTarnCamera& FCamera;
    TVector2 FOrigin;
    float FWidth = 0;
    float FHeight = 0;
    float FScale = 1;
    bool FStretch = false;
    TSaidOnce FWarnedOfEffectiveSize;
    TFloatRectangle FEffectiveRect{0, 0, 0, 0};
};

} // namespace tarn
