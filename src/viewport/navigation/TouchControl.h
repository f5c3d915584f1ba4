#pragma once

#include "ui/Theme.h"
#include "ui/UserInterface.h"

namespace tarn {

/// What dragging a touch lever does to the navigation.
enum class TTarnTouchCtlMode { ctcmWalking, ctcmWalkWithSideRot, ctcmHeadRotation, ctcmFlyUpdown, ctcmPanXY };
/// Where a lever sits: left to its anchors, or in a bottom corner.
enum class TTarnTouchPosition { tpManual, tpLeft, tpRight };

/// The sensor readings of a lever, in the form that a 3D mouse gives them.
struct TTouchSensorValues {
    TVector3 Translation;
    double Length = 0;
    TVector3 Rotation;
    double Angle = 0;
};

/// An on-screen lever that a finger drags: a knob inside a ring. Its displacement, in container pixels, stands for
/// 3D-mouse input.
class TTarnTouchControl : public TTarnUserInterface {
    TARN_COMPONENT

    TTarnTouchControl();

    TTarnTouchCtlMode TouchMode() const { return FTouchMode; }
    void SetTouchMode(TTarnTouchCtlMode value) { Change(FTouchMode, value, chRectangle); }
    TTarnTouchPosition Position() const { return FPosition; }
    void SetPosition(TTarnTouchPosition value);
    float Scale() const { return FScale; }
    void SetScale(float value) { Change(FScale, value, chRectangle); }

    float TotalScale() const { return FScale * UIScale(); }
    /// How far the knob may go from the middle, in pixels.
    float MaxOffsetDist() const;

    /// Writes what this lever's mode sets, and leaves the rest as it was.
    void GetSensorValues(TTouchSensorValues& values) const;

    void Render() override;
    bool Press(const TInputPressRelease& event) override;
    bool Release(const TInputPressRelease& event) override;
    bool Motion(const TInputMotion& event) override;

protected:
    void PreferredSize(float& width, float& height) override;

private:
    TThemeImage OuterImage() const;
    TThemeImage InnerImage() const;

    TTarnTouchCtlMode FTouchMode = TTarnTouchCtlMode::ctcmWalking;
    TTarnTouchPosition FPosition = TTarnTouchPosition::tpManual;
    float FScale = 1;
    /// The drag so far, in container pixels.
    TVector2 FLeverOffset;
    std::optional<TFingerIndex> FDragging;
};

} // namespace tarn
