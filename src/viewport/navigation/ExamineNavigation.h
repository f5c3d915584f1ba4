#pragma once

#include "math/Quaternion.h"
#include "viewport/navigation/Navigation.h"
#include "viewport/navigation/PinchPanGesture.h"

#include <array>

namespace tarn {

/// The camera seen from the model: the model is translated by Translation, then rotated by Rotations about the centre
/// of rotation.
class TExamineVectors {
public:
    TExamineVectors(const TVector3& translation, const TQuaternion& rotations, const TVector3& centerOfRotation)
        : FTranslation(translation), FRotations(rotations), FCenterOfRotation(centerOfRotation)
    {}

    const TVector3& Translation() const { return FTranslation; }
    void SetTranslation(const TVector3& value) { Change(FTranslation, value); }
    const TQuaternion& Rotations() const { return FRotations; }
    void SetRotations(const TQuaternion& value) { Change(FRotations, value); }
    /// The effective centre when the vectors were read.
    const TVector3& CenterOfRotation() const { return FCenterOfRotation; }

    /// Whether a setter changed a member, so that the vectors must be written back.
    bool Modified() const { return FModified; }

private:
    template <class T>
    void Change(T& member, const T& value)
    {
        if (!(member == value)) {
            member = value;
            FModified = true;
        }
    }

    TVector3 FTranslation;
    TQuaternion FRotations;
    TVector3 FCenterOfRotation;
    bool FModified = false;
};

/// For each axis X, Y, Z: the shortcut that decreases it, and the one that increases it.
using T3BoolInputs = std::array<std::array<TInputShortcut*, 2>, 3>;

/// Turns, moves and zooms the camera around a model, as if the model sat on a turning table before the viewer.
///
/// Dragging rotates like a trackball, and near the window's edges rolls about the viewing axis; other buttons pan and
/// zoom. The rotation keys spin the model, and the spin goes on after they are released. Angles are in radians.
class TTarnExamineNavigation : public TTarnNavigation {
    TARN_COMPONENT

    TTarnExamineNavigation();

    bool MoveEnabled() const { return FMoveEnabled; }
    void SetMoveEnabled(bool value) { FMoveEnabled = value; }
    bool RotationEnabled() const { return FRotationEnabled; }
    void SetRotationEnabled(bool value) { FRotationEnabled = value; }

    /// Scale moving by dragging and by the pan gesture, and moving by keys.
    float DragMoveSpeed() const { return FDragMoveSpeed; }
    void SetDragMoveSpeed(float value) { FDragMoveSpeed = value; }
    float KeysMoveSpeed() const { return FKeysMoveSpeed; }
    void SetKeysMoveSpeed(float value) { FKeysMoveSpeed = value; }

    /// Dragging keeps the point under the pointer under it, where the view allows that.
    bool ExactMovement() const { return FExactMovement; }
    void SetExactMovement(bool value) { FExactMovement = value; }

    /// The spin, in radians per second about X, Y and Z.
    const TVector3& RotationsAnim() const { return FRotationsAnim; }
    void SetRotationsAnim(const TVector3& value) { FRotationsAnim = value; }

    /// Rotation keys change the spin rather than the rotation. A change stops the spin.
    bool RotationAccelerate() const { return FRotationAccelerate; }
    void SetRotationAccelerate(bool value);
    /// Added to the spin while a rotation key is held, in radians per second squared.
    float RotationAccelerationSpeed() const { return FRotationAccelerationSpeed; }
    void SetRotationAccelerationSpeed(float value) { FRotationAccelerationSpeed = value; }
    /// Multiplies every rotation.
    float RotationSpeed() const { return FRotationSpeed; }
    void SetRotationSpeed(float value) { FRotationSpeed = value; }

    /// Keeps the model's up axis upright.
    bool Turntable() const { return FTurntable; }
    void SetTurntable(bool value) { FTurntable = value; }

    /// In world coordinates. Used unless AutoCenterOfRotation, which takes the middle of the model box.
    const TVector3& CenterOfRotation() const { return FCenterOfRotation; }
    void SetCenterOfRotation(const TVector3& value) { FCenterOfRotation = value; }
    bool AutoCenterOfRotation() const { return FAutoCenterOfRotation; }
    void SetAutoCenterOfRotation(bool value) { FAutoCenterOfRotation = value; }
    TVector3 EffectiveCenterOfRotation();

    /// Multiplies every zoom factor.
    float ZoomSpeed() const { return FZoomSpeed; }
    void SetZoomSpeed(float value) { FZoomSpeed = value; }

    TExamineVectors GetExamineVectors();
    void SetExamineVectors(const TExamineVectors& vectors);
    TQuaternion Rotations() { return GetExamineVectors().Rotations(); }
    void SetRotations(const TQuaternion& value);
    /// The translation of the examine vectors (not the control's place on the screen).
    TVector3 ExamineTranslation() { return GetExamineVectors().Translation(); }
    void SetExamineTranslation(const TVector3& value);

    /// Zeroes the spin; true when there was one.
    bool StopRotating();

    /// Sets the model box and the radius, and shows the whole box looking along -Z.
    void Init(const TBox3D& box, float radius);

    bool Zoom(float factor) override;

    const T3BoolInputs& Inputs_Move() const { return FInputsMove; }
    const T3BoolInputs& Inputs_Rotate() const { return FInputsRotate; }
    TInputShortcut& Input_MoveXInc() const { return *FInputsMove[0][1]; }
    TInputShortcut& Input_MoveXDec() const { return *FInputsMove[0][0]; }
    TInputShortcut& Input_MoveYInc() const { return *FInputsMove[1][1]; }
    TInputShortcut& Input_MoveYDec() const { return *FInputsMove[1][0]; }
    TInputShortcut& Input_MoveZInc() const { return *FInputsMove[2][1]; }
    TInputShortcut& Input_MoveZDec() const { return *FInputsMove[2][0]; }
    TInputShortcut& Input_RotateXInc() const { return *FInputsRotate[0][1]; }
    TInputShortcut& Input_RotateXDec() const { return *FInputsRotate[0][0]; }
    TInputShortcut& Input_RotateYInc() const { return *FInputsRotate[1][1]; }
    TInputShortcut& Input_RotateYDec() const { return *FInputsRotate[1][0]; }
    TInputShortcut& Input_RotateZInc() const { return *FInputsRotate[2][1]; }
    TInputShortcut& Input_RotateZDec() const { return *FInputsRotate[2][0]; }
    TInputShortcut& Input_ScaleLarger() const { return FInputScaleLarger; }
    TInputShortcut& Input_ScaleSmaller() const { return FInputScaleSmaller; }
    TInputShortcut& Input_Home() const { return FInputHome; }
    TInputShortcut& Input_StopRotating() const { return FInputStopRotating; }
    TInputShortcut& Input_Move() const { return FInputMove; }
    TInputShortcut& Input_Rotate() const { return FInputRotate; }
    TInputShortcut& Input_Zoom() const { return FInputZoom; }

    TTarnMouseButton MouseButtonRotate() const { return FInputRotate.MouseButton(); }
    void SetMouseButtonRotate(TTarnMouseButton value) { FInputRotate.SetMouseButton(value); }
    TTarnMouseButton MouseButtonMove() const { return FInputMove.MouseButton(); }
    void SetMouseButtonMove(TTarnMouseButton value) { FInputMove.SetMouseButton(value); }
    TTarnMouseButton MouseButtonZoom() const { return FInputZoom.MouseButton(); }
    void SetMouseButtonZoom(TTarnMouseButton value) { FInputZoom.SetMouseButton(value); }

    bool Press(const TInputPressRelease& event) override;
    bool Release(const TInputPressRelease& event) override;
    bool Motion(const TInputMotion& event) override;
    bool SensorRotation(double x, double y, double z, double angle, float secondsPassed) override;
    bool SensorTranslation(double x, double y, double z, double length, float secondsPassed) override;
    void Update(float secondsPassed, bool& handleInput) override;
    /// The spin needs updates even without input.
    bool AllowSuspendForInput() const override { return false; }

private:
    T3BoolInputs CreateAxisInputs(std::string_view kind);
    /// Turns one axis of the vectors; in turntable mode Y turns about the model's own axis, unless `aboutView`.
    void RotateAxis(TExamineVectors& vectors, int axis, float angle, bool aboutView = false) const;
    /// By the rotation keys: a change of the spin, or a turn at once.
    void RotateByKey(TExamineVectors& vectors, int axis, float direction, float secondsPassed);
    /// The trackball part of a drag, with that scale.
    TQuaternion DragRotationXY(const TQuaternion& rotations, const TVector2& step, float scale, float dpi) const;
    void DragRotate(const TInputMotion& event, float dpi);
    void DragMove(const TInputMotion& event, float dpi);
    void GestureChanged(TTarnPinchPanGestureRecognizer& recognizer);
    float Dpi(float withoutContainer) const;
    /// The average size of the model box; none when it is empty or has no size.
    std::optional<float> ModelSize();

    bool FMoveEnabled = true;
    bool FRotationEnabled = true;
    float FDragMoveSpeed = 1;
    float FKeysMoveSpeed = 1;
    bool FExactMovement = true;
    TVector3 FRotationsAnim;
    bool FRotationAccelerate = true;
    float FRotationAccelerationSpeed = 5;
    float FRotationSpeed = 1;
    bool FTurntable = false;
    TTarnPinchPanGestureRecognizer FGesture;
    TVector3 FCenterOfRotation;
    bool FAutoCenterOfRotation = true;
    float FZoomSpeed = 1;

    T3BoolInputs FInputsMove;
    T3BoolInputs FInputsRotate;
    TInputShortcut& FInputScaleLarger;
    TInputShortcut& FInputScaleSmaller;
    TInputShortcut& FInputHome;
    TInputShortcut& FInputStopRotating;
    TInputShortcut& FInputMove;
    TInputShortcut& FInputRotate;
    TInputShortcut& FInputZoom;
};

} // namespace tarn
