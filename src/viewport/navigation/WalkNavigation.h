#pragma once

#include "ui/shortcuts/ShortcutBindings.h"
#include "viewport/navigation/MouseLookNavigation.h"

namespace tarn {

/// What dragging with the mouse does in walk navigation.
enum class TMouseDragMode {
    /// Walks forward and back, and turns, while the button is held, faster the farther from where the drag started.
    mdWalkRotate,
    /// Only turns, with each motion.
    mdRotate,
    mdNone,
};

/// Moves the camera like a person: walking, turning, looking up and down, running, mouse look, dragging, a game
/// controller or a 3D mouse.
///
/// With Gravity it keeps the camera at PreferredHeight above the ground, falls, jumps, crouches, climbs steps no higher
/// than ClimbHeight and bobs the head; without it, it flies. Angles are in radians, lengths in the units of the
/// camera's parent, times in seconds.
class TTarnWalkNavigation : public TTarnMouseLookNavigation {
    TARN_COMPONENT

    static constexpr float DefaultPreferredHeight = 1.6f;
    static constexpr float DefaultCrouchHeight = 0.5f;
    static constexpr float DefaultHeadBobbing = 0.02f;
    static constexpr float DefaultHeadBobbingTime = 0.5f;
    static constexpr float DefaultJumpMaxHeight = 1;
    static constexpr float DefaultJumpTime = 0.125f;
    static constexpr float DefaultJumpHorizontalSpeedMultiply = 2;
    static constexpr float DefaultFallSpeedStart = 0.5f;
    static constexpr float DefaultFallSpeedIncrease = 13.0f / 12;
    static constexpr float DefaultRotationHorizontalSpeed = 2.6179938f;
    static constexpr float DefaultRotationVerticalSpeed = 1.7453293f;
    static constexpr float DefaultMinAngleFromGravityUp = 0.17453292f;
    static constexpr float DefaultMouseDraggingRotationSpeed = 0.0017453292f;
    static constexpr float DefaultMouseDraggingMoveSpeed = 0.01f;
    static constexpr float DefaultMoveSpeedMin = 0.01f;
    static constexpr float DefaultMoveSpeedMax = 10000;

    TTarnWalkNavigation();
    ~TTarnWalkNavigation() override;

    // Turning and moving.

    /// Radians per second of the rotation keys.
    float RotationHorizontalSpeed() const { return FRotationHorizontalSpeed; }
    void SetRotationHorizontalSpeed(float value) { FRotationHorizontalSpeed = value; }
    float RotationVerticalSpeed() const { return FRotationVerticalSpeed; }
    void SetRotationVerticalSpeed(float value) { FRotationVerticalSpeed = value; }
    /// How far ahead of the camera lies the point that horizontal turns circle around; 0 turns on the spot.
    float RotationHorizontalPivot = 0;
    /// Turn and move about the gravity up rather than the camera's own up.
    bool PreferGravityUpForRotations = true;
    bool PreferGravityUpForMoving = true;
    /// Looking up and down stops this short of the gravity up; 0 is no limit.
    float MinAngleFromGravityUp = DefaultMinAngleFromGravityUp;

    float MoveHorizontalSpeed() const { return FMoveHorizontalSpeed; }
    void SetMoveHorizontalSpeed(float value) { FMoveHorizontalSpeed = value; }
    float MoveVerticalSpeed() const { return FMoveVerticalSpeed; }
    void SetMoveVerticalSpeed(float value) { FMoveVerticalSpeed = value; }
    /// Units per second; the keys change it within MoveSpeedMin and MoveSpeedMax.
    float MoveSpeed() const { return FMoveSpeed; }
    void SetMoveSpeed(float value) { FMoveSpeed = value; }
    float MoveSpeedMin() const { return FMoveSpeedMin; }
    void SetMoveSpeedMin(float value) { FMoveSpeedMin = value; }
    float MoveSpeedMax() const { return FMoveSpeedMax; }
    void SetMoveSpeedMax(float value) { FMoveSpeedMax = value; }
    /// While Input_Run is held.
    float RunMultiplier() const { return FRunMultiplier; }
    void SetRunMultiplier(float value) { FRunMultiplier = value; }

    TMouseDragMode MouseDragMode() const { return FMouseDragMode; }
    void SetMouseDragMode(TMouseDragMode value) { FMouseDragMode = value; }
    /// Radians of turn per pixel of dragging, and the walking speed per pixel beyond the first five.
    float MouseDraggingHorizontalRotationSpeed() const { return FMouseDraggingHorizontalRotationSpeed; }
    void SetMouseDraggingHorizontalRotationSpeed(float value) { FMouseDraggingHorizontalRotationSpeed = value; }
    float MouseDraggingVerticalRotationSpeed() const { return FMouseDraggingVerticalRotationSpeed; }
    void SetMouseDraggingVerticalRotationSpeed(float value) { FMouseDraggingVerticalRotationSpeed = value; }
    float MouseDraggingMoveSpeed() const { return FMouseDraggingMoveSpeed; }
    void SetMouseDraggingMoveSpeed(float value) { FMouseDraggingMoveSpeed = value; }

    /// With Ctrl held the rotation keys turn at a tenth of the speed.
    bool AllowSlowerRotations() const { return FAllowSlowerRotations; }
    void SetAllowSlowerRotations(bool value) { FAllowSlowerRotations = value; }
    /// While modifiers other than those of Input_Run are held, the movement keys do nothing.
    bool CheckModsDown() const { return FCheckModsDown; }
    void SetCheckModsDown(bool value) { FCheckModsDown = value; }

    void RotateHorizontal(float angle);
    void RotateVertical(float angle);
    /// Along a direction in the camera's parent, for that time, times the multiplier.
    void MoveHorizontal(const TVector3& direction, float secondsPassed, float multiplier = 1);
    /// Up for a multiplier of 1, down for -1; only while flying.
    void MoveVertical(float secondsPassed, int multiplier);

    TVector3 DirectionLeft();
    TVector3 DirectionRight();
    /// The direction made orthogonal to the gravity up.
    TVector3 DirectionInGravityPlane();
    /// The camera's gravity up, normalized, in the coordinates of its parent.
    TVector3 GravityUpLocal();
    void UpPrefer(const TVector3& up) { Camera().UpPrefer(up); }

    /// As if the keys were held for that time: 10 times faster or slower for each second.
    void MoveSpeedInc(float secondsPassed);
    void MoveSpeedDec(float secondsPassed);

    void Init(const TVector3& position, const TVector3& direction, const TVector3& up, const TVector3& gravityUp,
              float preferredHeight, float radius);
    /// Stands at the side of the box, or at the origin when it is empty.
    void Init(const TBox3D& box, float radius);

    /// Has the sticks and buttons of that game controller walk, turn, jump, crouch and run.
    void UseGameController(int controllerIndex = 0);

    TInputShortcut& Input_Forward() const { return FInputForward; }
    TInputShortcut& Input_Backward() const { return FInputBackward; }
    TInputShortcut& Input_LeftRotate() const { return FInputLeftRotate; }
    TInputShortcut& Input_RightRotate() const { return FInputRightRotate; }
    TInputShortcut& Input_LeftStrafe() const { return FInputLeftStrafe; }
    TInputShortcut& Input_RightStrafe() const { return FInputRightStrafe; }
    TInputShortcut& Input_UpRotate() const { return FInputUpRotate; }
    TInputShortcut& Input_DownRotate() const { return FInputDownRotate; }
    TInputShortcut& Input_IncreasePreferredHeight() const { return FInputIncreasePreferredHeight; }
    TInputShortcut& Input_DecreasePreferredHeight() const { return FInputDecreasePreferredHeight; }
    TInputShortcut& Input_GravityUp() const { return FInputGravityUp; }
    TInputShortcut& Input_MoveSpeedInc() const { return FInputMoveSpeedInc; }
    TInputShortcut& Input_MoveSpeedDec() const { return FInputMoveSpeedDec; }
    TInputShortcut& Input_Jump() const { return FInputJump; }
    TInputShortcut& Input_Crouch() const { return FInputCrouch; }
    TInputShortcut& Input_Run() const { return FInputRun; }

    // Gravity.

    /// Walking when on, flying when off.
    bool Gravity() const { return FGravity; }
    void SetGravity(bool value) { FGravity = value; }
    /// Of the camera above the ground.
    float PreferredHeight() const { return FPreferredHeight; }
    void SetPreferredHeight(float value) { FPreferredHeight = value; }
    /// The factor of the preferred height while crouching.
    float CrouchHeight() const { return FCrouchHeight; }
    void SetCrouchHeight(float value) { FCrouchHeight = value; }
    /// How fast the camera rises back to the preferred height.
    float GrowSpeed() const { return FGrowSpeed; }
    void SetGrowSpeed(float value) { FGrowSpeed = value; }
    /// A multiple of the preferred height, reached in JumpTime.
    float JumpMaxHeight() const { return FJumpMaxHeight; }
    void SetJumpMaxHeight(float value) { FJumpMaxHeight = value; }
    float JumpHorizontalSpeedMultiply() const { return FJumpHorizontalSpeedMultiply; }
    void SetJumpHorizontalSpeedMultiply(float value) { FJumpHorizontalSpeedMultiply = value; }
    float JumpTime() const { return FJumpTime; }
    void SetJumpTime(float value) { FJumpTime = value; }
    /// The amplitude, as a fraction of the height; 0 is none. The time is that of a whole cycle of walking.
    float HeadBobbing() const { return FHeadBobbing; }
    void SetHeadBobbing(float value) { FHeadBobbing = value; }
    float HeadBobbingTime() const { return FHeadBobbingTime; }
    void SetHeadBobbingTime(float value) { FHeadBobbingTime = value; }
    /// The highest step that walking climbs; 0 is no limit.
    float ClimbHeight() const { return FClimbHeight; }
    void SetClimbHeight(float value) { FClimbHeight = value; }

    /// The speed of a fall as it starts, and its growth for each fiftieth of a second.
    float FallSpeedStart = DefaultFallSpeedStart;
    float FallSpeedIncrease = DefaultFallSpeedIncrease;
    /// Long falls spin the view slowly.
    bool FallingEffect = true;

    bool Falling() const { return FFalling; }
    bool IsJumping() const { return FIsJumping; }
    bool IsCrouching() const { return FIsCrouching; }
    bool FallingOnTheGround() const { return FFallingOnTheGround; }
    bool IsOnTheGround() const { return FIsOnTheGround; }
    bool IsWalkingOnTheGround() const { return FIsWalkingOnTheGround; }
    /// What the last height query found below the camera.
    bool IsAbove() const { return FAbove.has_value(); }
    float AboveHeight() const;
    const TTriangle* AboveGround() const;

    bool UseHeadBobbing() const { return FGravity && FHeadBobbing != 0; }
    float RealPreferredHeightNoHeadBobbing() const;
    float RealPreferredHeight() const;
    float RealPreferredHeightMargin() const { return RealPreferredHeight() * 0.01f; }
    /// Raises the preferred height so that the collision sphere fits below the camera also when crouching.
    void CorrectPreferredHeight();
    float MaxJumpDistance() const { return FJumpMaxHeight * FPreferredHeight; }

    /// True when a jump starts: on the ground, not falling, not jumping already.
    bool Jump();
    /// Ends a fall without telling OnFall.
    void CancelFalling() { FFalling = false; }
    /// Tilts the view onto its side during the next updates.
    void FallOnTheGround();

    // The control.

    bool ReallyEnableMouseDragging() override;
    std::optional<TVector3> MoveAllowed(const TVector3& oldPos, TVector3 proposedNewPos, bool becauseOfGravity,
                                        bool checkClimbHeight) override;
    bool Press(const TInputPressRelease& event) override;
    bool Motion(const TInputMotion& event) override;
    bool SensorRotation(double x, double y, double z, double angle, float secondsPassed) override;
    bool SensorTranslation(double x, double y, double z, double length, float secondsPassed) override;
    void Update(float secondsPassed, bool& handleInput) override;
    bool AllowSuspendForInput() const override { return false; }

protected:
    void ProcessMouseLookDelta(const TVector2& delta) override;

private:
    /// The gravity up, turned over while the camera is upside down.
    TVector3 GravityUpForRotations(const TVector3& up);
    /// Where the camera goes so that a turn from one direction to the other circles the pivot.
    TVector3 PivotAdjusted(const TVector3& position, TVector3 from, TVector3 to);
    TModifierKeys ModifiersWithoutRun() const;
    void UpdateKeys(float secondsPassed, TModifierKeys modifiers);
    void UpdateRotationKeys(float secondsPassed, float speedFactor);
    void WalkAndTurnByDragging(const TVector2& offset, float secondsPassed);
    void ChangePreferredHeight(float secondsPassed, float direction);

    // The gravity half, once for each update.
    void UpdateGravity(float secondsPassed);
    void QueryHeight();
    bool JumpStep(float secondsPassed);
    bool GrowStep(float secondsPassed);
    bool FallStep(float secondsPassed);
    bool FallingEffectSettle(float secondsPassed);
    bool FallingOnTheGroundStep(float secondsPassed);
    void HeadBobbingSettle(float secondsPassed);
    void NotifyFallEnd();

    float FRotationHorizontalSpeed = DefaultRotationHorizontalSpeed;
    float FRotationVerticalSpeed = DefaultRotationVerticalSpeed;
    float FMoveHorizontalSpeed = 1;
    float FMoveVerticalSpeed = 1;
    float FMoveSpeed = 1;
    float FMoveSpeedMin = DefaultMoveSpeedMin;
    float FMoveSpeedMax = DefaultMoveSpeedMax;
    float FRunMultiplier = 2;
    TMouseDragMode FMouseDragMode = TMouseDragMode::mdWalkRotate;
    float FMouseDraggingHorizontalRotationSpeed = DefaultMouseDraggingRotationSpeed;
    float FMouseDraggingVerticalRotationSpeed = DefaultMouseDraggingRotationSpeed;
    float FMouseDraggingMoveSpeed = DefaultMouseDraggingMoveSpeed;
    bool FAllowSlowerRotations = true;
    bool FCheckModsDown = true;

    /// Per update.
    bool FHeadBobbingAdvanced = false;
    bool FMovedHorizontally = false;

    bool FGravity = true;
    float FPreferredHeight = DefaultPreferredHeight;
    float FCrouchHeight = DefaultCrouchHeight;
    float FGrowSpeed = 1;
    float FJumpMaxHeight = DefaultJumpMaxHeight;
    float FJumpHorizontalSpeedMultiply = DefaultJumpHorizontalSpeedMultiply;
    float FJumpTime = DefaultJumpTime;
    float FHeadBobbing = DefaultHeadBobbing;
    float FHeadBobbingTime = DefaultHeadBobbingTime;
    float FClimbHeight = 0;

    std::optional<THeightCollision> FAbove;
    bool FFalling = false;
    TVector3 FFallStart;
    float FFallSpeed = 0;
    bool FIsJumping = false;
    float FJumpHeight = 0;
    /// In cycles.
    float FHeadBobbingPosition = 0;
    bool FIsCrouching = false;
    bool FFallingOnTheGround = false;
    bool FFallingOnTheGroundClockwise = false;
    bool FIsOnTheGround = false;
    bool FIsWalkingOnTheGround = false;
    /// The falling effect: the direction of its spin, -1, 0 or 1, and a tilt in degrees that settles back to 0.
    int FFallRotateHorizontal = 0;
    float FFallUpRotate = 0;

    TInputShortcut& FInputForward;
    TInputShortcut& FInputBackward;
    TInputShortcut& FInputLeftRotate;
    TInputShortcut& FInputRightRotate;
    TInputShortcut& FInputLeftStrafe;
    TInputShortcut& FInputRightStrafe;
    TInputShortcut& FInputUpRotate;
    TInputShortcut& FInputDownRotate;
    TInputShortcut& FInputIncreasePreferredHeight;
    TInputShortcut& FInputDecreasePreferredHeight;
    TInputShortcut& FInputGravityUp;
    TInputShortcut& FInputMoveSpeedInc;
    TInputShortcut& FInputMoveSpeedDec;
    TInputShortcut& FInputJump;
    TInputShortcut& FInputCrouch;
    TInputShortcut& FInputRun;
};

} // namespace tarn
