/*
 * Turns keys, dragging, mouse look, the wheel and a 3D mouse into turns and moves of the camera.
 * Press and Motion act at once on single events, while Update reads held keys and held drags and
 * scales them by the time passed. Both ways end in the same steps: RotateHorizontal and
 * RotateVertical write a new world view, MoveHorizontal and MoveVertical hand a displacement to
 * Move. Update clears its per-update flags, then applies the input, then runs gravity, and that
 * order must stay. A positive horizontal angle turns left and a positive vertical one looks up.
 */
#include "viewport/navigation/WalkNavigation.h"

#include "base/ApplicationProperties.h"
#include "base/component/Property.h"
#include "math/Directions.h"
#include "ui/Container.h"
#include "viewport/navigation/TouchNavigation.h"

#include <cmath>
#include <numbers>

namespace tarn {
namespace {

using enum TNavigationInput;
using enum TKey;

/// A drag offset up to this many pixels does nothing.
constexpr float DragDeadZone = 5;
/// What a turn of the wheel counts as, of holding a key.
constexpr float WheelSeconds = 1.0f / 30;
/// How little of a direction may lie across the gravity up for it to count as along it.
constexpr float ParallelTolerance = 1e-4f;

} // namespace

// The defaults listed here repeat the initial values of the fields in the header. Change both
// together, or a new component will differ from its own declared default. Public fields without
// accessors, such as RotationHorizontalPivot, are not described here.
const TComponentClass& TTarnWalkNavigation::StaticClass()
{
    using T = TTarnWalkNavigation;
    // A function-local static: the description is built on the first call and shared by later
    // ones.
    static const auto description = DescribeComponent<T, TTarnMouseLookNavigation>({
        Property<&T::Radius, &T::SetRadius>("Radius").WithDefault(DefaultRadius).Basic(),
        Property<&T::RotationHorizontalSpeed, &T::SetRotationHorizontalSpeed>("RotationHorizontalSpeed")
            .WithDefault(DefaultRotationHorizontalSpeed)
            .Basic(),
        Property<&T::RotationVerticalSpeed, &T::SetRotationVerticalSpeed>("RotationVerticalSpeed")
            .WithDefault(DefaultRotationVerticalSpeed)
            .Basic(),
        Property<&T::MoveHorizontalSpeed, &T::SetMoveHorizontalSpeed>("MoveHorizontalSpeed").WithDefault(1.0f).Basic(),
        Property<&T::MoveVerticalSpeed, &T::SetMoveVerticalSpeed>("MoveVerticalSpeed").WithDefault(1.0f).Basic(),
        Property<&T::MoveSpeed, &T::SetMoveSpeed>("MoveSpeed").WithDefault(1.0f).Basic(),
        Property<&T::MoveSpeedMin, &T::SetMoveSpeedMin>("MoveSpeedMin").WithDefault(DefaultMoveSpeedMin),
        Property<&T::MoveSpeedMax, &T::SetMoveSpeedMax>("MoveSpeedMax").WithDefault(DefaultMoveSpeedMax),
        Property<&T::MouseDraggingHorizontalRotationSpeed, &T::SetMouseDraggingHorizontalRotationSpeed>(
            "MouseDraggingHorizontalRotationSpeed")
            .WithDefault(DefaultMouseDraggingRotationSpeed)
            .Basic(),
        Property<&T::MouseDraggingVerticalRotationSpeed, &T::SetMouseDraggingVerticalRotationSpeed>(
            "MouseDraggingVerticalRotationSpeed")
            .WithDefault(DefaultMouseDraggingRotationSpeed)
            .Basic(),
        Property<&T::MouseDraggingMoveSpeed, &T::SetMouseDraggingMoveSpeed>("MouseDraggingMoveSpeed")
            .WithDefault(DefaultMouseDraggingMoveSpeed)
            .Basic(),
        Property<&T::MouseDragMode, &T::SetMouseDragMode>("MouseDragMode")
            .WithDefault(TMouseDragMode::mdWalkRotate)
            .Basic(),
        Property<&T::Gravity, &T::SetGravity>("Gravity").WithDefault(true).Basic(),
        Property<&T::PreferredHeight, &T::SetPreferredHeight>("PreferredHeight")
            .WithDefault(DefaultPreferredHeight)
            .Basic(),
        Property<&T::CrouchHeight, &T::SetCrouchHeight>("CrouchHeight").WithDefault(DefaultCrouchHeight).Basic(),
        Property<&T::GrowSpeed, &T::SetGrowSpeed>("GrowSpeed").WithDefault(1.0f),
        Property<&T::JumpMaxHeight, &T::SetJumpMaxHeight>("JumpMaxHeight").WithDefault(DefaultJumpMaxHeight),
        Property<&T::JumpHorizontalSpeedMultiply, &T::SetJumpHorizontalSpeedMultiply>("JumpHorizontalSpeedMultiply")
            .WithDefault(DefaultJumpHorizontalSpeedMultiply),
        Property<&T::JumpTime, &T::SetJumpTime>("JumpTime").WithDefault(DefaultJumpTime),
        Property<&T::RunMultiplier, &T::SetRunMultiplier>("RunMultiplier").WithDefault(2.0f),
        Property<&T::AllowSlowerRotations, &T::SetAllowSlowerRotations>("AllowSlowerRotations").WithDefault(true),
        Property<&T::CheckModsDown, &T::SetCheckModsDown>("CheckModsDown").WithDefault(true),
        Property<&T::HeadBobbing, &T::SetHeadBobbing>("HeadBobbing").WithDefault(DefaultHeadBobbing),
        Property<&T::HeadBobbingTime, &T::SetHeadBobbingTime>("HeadBobbingTime").WithDefault(DefaultHeadBobbingTime),
        Property<&T::ClimbHeight, &T::SetClimbHeight>("ClimbHeight").WithDefault(0.0f),
    });
    return description;
}

// The shortcut members are references, so they have to be bound in the initializer list; the body
// only gives them their first keys. Looking up and down, the preferred height and Input_GravityUp
// get no key here and need an assignment or a controller to become usable.
TTarnWalkNavigation::TTarnWalkNavigation()
    : FInputForward(CreateInputShortcut("Input_Forward")), FInputBackward(CreateInputShortcut("Input_Backward")),
      FInputLeftRotate(CreateInputShortcut("Input_LeftRotate")),
      FInputRightRotate(CreateInputShortcut("Input_RightRotate")),
      FInputLeftStrafe(CreateInputShortcut("Input_LeftStrafe")),
      FInputRightStrafe(CreateInputShortcut("Input_RightStrafe")),
      FInputUpRotate(CreateInputShortcut("Input_UpRotate")), FInputDownRotate(CreateInputShortcut("Input_DownRotate")),
      FInputIncreasePreferredHeight(CreateInputShortcut("Input_IncreasePreferredHeight")),
      FInputDecreasePreferredHeight(CreateInputShortcut("Input_DecreasePreferredHeight")),
      FInputGravityUp(CreateInputShortcut("Input_GravityUp")),
      FInputMoveSpeedInc(CreateInputShortcut("Input_MoveSpeedInc")),
      FInputMoveSpeedDec(CreateInputShortcut("Input_MoveSpeedDec")), FInputJump(CreateInputShortcut("Input_Jump")),
      FInputCrouch(CreateInputShortcut("Input_Crouch")), FInputRun(CreateInputShortcut("Input_Run"))
{
    FInputForward.Assign(keyW, keyArrowUp);
    FInputBackward.Assign(keyS, keyArrowDown);
    FInputLeftRotate.Assign(keyArrowLeft);
    FInputRightRotate.Assign(keyArrowRight);
    FInputLeftStrafe.Assign(keyA);
    FInputRightStrafe.Assign(keyD);
    // The character is given beside the numpad key, so the plus of the main keyboard works too,
    // wherever the layout puts it.
    FInputMoveSpeedInc.Assign(keyNumpadPlus, keyNone, "+");
    FInputMoveSpeedDec.Assign(keyNumpadMinus, keyNone, "-");
    FInputJump.Assign(keySpace);
    FInputCrouch.Assign(keyC);
    FInputRun.Assign(keyShift);
}

TTarnWalkNavigation::~TTarnWalkNavigation() = default;

// Moves are made in the coordinates of the parent while the camera's gravity up is used with the
// world view, hence the conversion. Normalizing matters because MoveHorizontal projects with a dot
// product, which is right only for a vector of length 1, and a scaled parent could change the
// length.
TVector3 TTarnWalkNavigation::GravityUpLocal()
{
    TTarnCamera& camera = Camera();
    if (camera.World() && camera.Parent())
        return camera.Parent()->WorldToLocalDirection(camera.GravityUp()).Normalize();
    // Without a world or a parent there is no transformation to undo, and the vector is taken as
    // it is.
    return camera.GravityUp();
}

// The order of the factors decides the side: with up (0, 1, 0) and direction (0, 0, -1) this
// product is (-1, 0, 0), and DirectionRight, with the factors swapped, gives (1, 0, 0).
TVector3 TTarnWalkNavigation::DirectionLeft()
{
    const TTarnCamera& camera = Camera();
    return CrossProduct(camera.Up(), camera.Direction());
}

TVector3 TTarnWalkNavigation::DirectionRight()
{
    const TTarnCamera& camera = Camera();
    return CrossProduct(camera.Direction(), camera.Up());
}

// When the camera looks straight along the gravity up no level direction can be derived from its
// view, so the direction comes back unchanged; callers cannot count on a level result in that
// case.
TVector3 TTarnWalkNavigation::DirectionInGravityPlane()
{
    const TVector3 direction = Camera().Direction();
    const TVector3 up = GravityUpLocal();
    return VectorsParallel(direction, up) ? direction : MakeVectorOrthogonal(direction, up);
}

TVector3 TTarnWalkNavigation::GravityUpForRotations(const TVector3& up)
{
    const TVector3 gravityUp = Camera().GravityUp();
    // Upside down, turning left must still turn left on the screen.
    return AngleRadBetweenVectors(up, gravityUp) > std::numbers::pi_v<float> / 2 ? -gravityUp : gravityUp;
}

// The pivot lies at position + from * RotationHorizontalPivot, and the camera is put back from it
// by the same distance along the new direction. With a pivot of 2, a turn from (0, 0, -1) to (-1,
// 0, 0) moves the camera by (2, 0, -2), still 2 units from the pivot. The vectors are taken by
// value because they may be changed on the way.
TVector3 TTarnWalkNavigation::PivotAdjusted(const TVector3& position, TVector3 from, TVector3 to)
{
    if (RotationHorizontalPivot == 0)
        return position;
    if (!PreferGravityUpForRotations) {
        const TVector3 gravityUp = Camera().GravityUp();
        if (!VectorsParallel(from, gravityUp))
            MakeVectorsOrthoOnTheirPlane(from, gravityUp);
        if (!VectorsParallel(to, gravityUp))
            MakeVectorsOrthoOnTheirPlane(to, gravityUp);
    }
    return position + from * RotationHorizontalPivot - to * RotationHorizontalPivot;
}

// Turning about the gravity up rotates the direction and the up vector together, so the pitch of
// the view is kept and the horizon does not tilt. In the other branch the axis is the camera's own
// up, which the turn leaves as it is.
void TTarnWalkNavigation::RotateHorizontal(float angle)
{
    TTarnCamera& camera = Camera();
    const TViewVectors view = camera.WorldView();
    if (PreferGravityUpForRotations) {
        const TVector3 axis = GravityUpForRotations(view.Up);
        const TVector3 direction = RotatePointAroundAxisRad(angle, view.Direction, axis);
        camera.SetWorldView({PivotAdjusted(view.Translation, view.Direction, direction), direction,
                             RotatePointAroundAxisRad(angle, view.Up, axis)},
                            true);
    } else {
        const TVector3 direction = RotatePointAroundAxisRad(angle, view.Direction, view.Up);
        camera.SetWorldView({PivotAdjusted(view.Translation, view.Direction, direction), direction, view.Up}, true);
    }
}

// Turns the direction and the up vector about the same sideways axis, which keeps the angle
// between them. The position stays, as the pivot concerns horizontal turns only.
void TTarnWalkNavigation::RotateVertical(float angle)
{
    TTarnCamera& camera = Camera();
    const TViewVectors view = camera.WorldView();
    TVector3 side;
    if (PreferGravityUpForRotations) {
        const TVector3 gravityUp = GravityUpForRotations(view.Up);
        side = CrossProduct(view.Direction, gravityUp);
        if (side.IsZero()) {
            // Looking straight along the gravity up: there is nothing to limit against.
            side = CrossProduct(view.Direction, view.Up);
        } else if (MinAngleFromGravityUp != 0) {
            // fromUp - angle is the angle from the gravity up after the turn, and it is held
            // between the minimum and pi minus the minimum. Looking level, fromUp is about 1.571;
            // a turn of 1.5 would leave 0.071, below the default 0.1745, so the angle becomes
            // about 1.396. A view that is already too close to the limit gets pushed back out,
            // even by a turn of 0.
            const float fromUp = AngleRadBetweenVectors(view.Direction, gravityUp);
            if (fromUp - angle < MinAngleFromGravityUp)
                angle = fromUp - MinAngleFromGravityUp;
            else if (fromUp - angle > std::numbers::pi_v<float> - MinAngleFromGravityUp)
                angle = fromUp - (std::numbers::pi_v<float> - MinAngleFromGravityUp);
        }
    } else {
        side = CrossProduct(view.Direction, view.Up);
    }
    camera.SetWorldView({view.Translation, RotatePointAroundAxisRad(angle, view.Direction, side),
                         RotatePointAroundAxisRad(angle, view.Up, side)},
                        true);
}

// The speeds, the time and the multiplier are simply multiplied together, so callers may pass a
// scaled time instead of a multiplier. Several calls in one update add up: forward and strafe
// together make two moves. The length of the direction counts as well, so it is normally a unit
// vector.
void TTarnWalkNavigation::MoveHorizontal(const TVector3& direction, float secondsPassed, float multiplier)
{
    float speed = FMoveSpeed * FMoveHorizontalSpeed * secondsPassed * multiplier;
    if (FIsJumping)
        speed *= FJumpHorizontalSpeedMultiply;
    if (Container() && FInputRun.IsPressed(*Container()))
        speed *= FRunMultiplier;

    // Walking forward and sideways in the same update calls this method twice; the flag lets the
    // head advance by one step only. With the default cycle of 0.5 seconds, an update of 0.05
    // seconds advances it by a tenth of a cycle.
    if (!FIsJumping && UseHeadBobbing() && !FHeadBobbingAdvanced) {
        FHeadBobbingPosition += secondsPassed / FHeadBobbingTime;
        FHeadBobbingAdvanced = true;
    }

    TVector3 move = direction;
    if (PreferGravityUpForMoving) {
        // The direction that a camera's rotation gives is never exactly along the gravity up: a rounding error must
        // not become a walk at full speed to some side.
        const TVector3 up = GravityUpLocal();
        const TVector3 level = move - up * DotProduct(move, up);
        if (level.Length() <= move.Length() * ParallelTolerance)
            return;
        // Restoring the length keeps the pace when looking up or down. With up (0, 1, 0), the
        // direction (0, -0.8, -0.6) is flattened to (0, 0, -0.6) and stretched to (0, 0, -1);
        // without this, walking would slow down as the view tilts.
        move = level.AdjustToLength(move.Length());
    }
    FMovedHorizontally = true;
    Move(move * speed, false, true);
}

// The early return under gravity lets callers use this freely: the jump and crouch keys, the 3D
// mouse and right-button dragging call it without asking whether the camera flies.
void TTarnWalkNavigation::MoveVertical(float secondsPassed, int multiplier)
{
    if (FGravity)
        return;
    const TVector3 up = PreferGravityUpForMoving ? GravityUpLocal() : Camera().Up();
    float speed = FMoveSpeed * FMoveVerticalSpeed * secondsPassed * static_cast<float>(multiplier);
    // Flying up and down runs at a fixed factor, whatever RunMultiplier says.
    if (Container() && FInputRun.IsPressed(*Container()))
        speed *= 2;
    Move(up * speed, false, false);
}

// Growth is exponential, so it feels the same at small and large speeds and does not depend on the
// frame rate: from 1, half a second gives about 3.16, in one step or in many. A speed set above
// the maximum by SetMoveSpeed is left alone here, not pulled down.
void TTarnWalkNavigation::MoveSpeedInc(float secondsPassed)
{
    if (FMoveSpeed < FMoveSpeedMax)
        FMoveSpeed = std::min(FMoveSpeedMax, FMoveSpeed * std::pow(10.0f, secondsPassed));
}

// The mirror of MoveSpeedInc: the same time undoes it, unless a limit cut in. Dividing never
// reaches 0, and with a positive minimum the speed can grow again later.
void TTarnWalkNavigation::MoveSpeedDec(float secondsPassed)
{
    if (FMoveSpeed > FMoveSpeedMin)
        FMoveSpeed = std::max(FMoveSpeedMin, FMoveSpeed / std::pow(10.0f, secondsPassed));
}

void TTarnWalkNavigation::Init(const TVector3& position, const TVector3& direction, const TVector3& up,
                               const TVector3& gravityUp, float preferredHeight, float radius)
{
    FPreferredHeight = preferredHeight;
    SetRadius(radius);
    // Has to come after both the height and the radius are set, since the correction makes the
    // collision sphere fit below the camera.
    CorrectPreferredHeight();
    TTarnCamera& camera = Camera();
    camera.SetWorldView({position, direction, up}, true);
    camera.SetGravityUp(gravityUp);
    // At 0.6 of the radius the near plane starts inside the collision sphere, which helps to keep
    // walls that the sphere touches from being cut open.
    camera.SetProjectionNear(radius * 0.6f);
}

void TTarnWalkNavigation::Init(const TBox3D& box, float radius)
{
    constexpr TVector3 direction(0, 0, -1);
    constexpr TVector3 up(0, 1, 0);
    if (box.IsEmptyOrZero()) {
        Init({}, direction, up, up, std::max(DefaultPreferredHeight, radius * 4), radius);
    } else {
        const float size = box.AverageSize();
        const TVector3 middle = box.Center();
        // The camera stands one average size away from the low X side: a box that starts at X = 2
        // with an average size of 4 puts it at X = -2, with a preferred height of 20.
        Init({box.Data[0].X - size, middle.Y, middle.Z}, direction, up, up, size * 5, radius);
    }
}

// The bindings are added to the shortcuts, so the keys go on working beside the controller. The
// two directions of a stick axis go to two opposite shortcuts. Walking follows how far the stick
// is pushed, but turning asks only whether its shortcut is pressed and then runs at the full rate.
void TTarnWalkNavigation::UseGameController(int controllerIndex)
{
    using enum TGameControllerAxis;
    const auto axis = [controllerIndex](TInputShortcut& shortcut, TGameControllerAxis stick, bool positive, int coord) {
        shortcut.Bindings().Add<TInputShortcutBindingControllerAxis>(stick, positive, coord, controllerIndex);
    };
    axis(FInputForward, gaLeftStick, true, 1);
    axis(FInputBackward, gaLeftStick, false, 1);
    axis(FInputRightStrafe, gaLeftStick, true, 0);
    axis(FInputLeftStrafe, gaLeftStick, false, 0);
    axis(FInputRightRotate, gaRightStick, true, 0);
    axis(FInputLeftRotate, gaRightStick, false, 0);
    axis(FInputUpRotate, gaRightStick, true, 1);
    axis(FInputDownRotate, gaRightStick, false, 1);

    const auto button = [controllerIndex](TInputShortcut& shortcut, TGameControllerButton gameButton) {
        shortcut.Bindings().Add<TInputShortcutBindingControllerButton>(gameButton, controllerIndex);
    };
    button(FInputJump, TGameControllerButton::gbSouth);
    button(FInputCrouch, TGameControllerButton::gbEast);
    button(FInputRun, TGameControllerButton::gbLeftStickClick);
}

// Mouse look and dragging both turn the view from the motion of the mouse; excluding one while the
// other runs keeps a motion from being applied twice.
bool TTarnWalkNavigation::ReallyEnableMouseDragging()
{
    return TTarnMouseLookNavigation::ReallyEnableMouseDragging() && !InternalUsingMouseLook();
}

// The deltas are used as angles without any further factor, so they must arrive in radians. Motion
// to the right is negated because positive horizontal angles turn left.
void TTarnWalkNavigation::ProcessMouseLookDelta(const TVector2& delta)
{
    if (delta.X != 0)
        RotateHorizontal(-delta.X);
    if (delta.Y != 0)
        RotateVertical(delta.Y);
}

// Needs a container. The modifiers of the run shortcut are taken out so that running does not
// block what other modifiers block.
TModifierKeys TTarnWalkNavigation::ModifiersWithoutRun() const
{
    return Container()->Pressed().Modifiers() - FInputRun.Modifiers();
}

// Opposite keys held together are both applied and cancel out. At the default speed an update of
// 1/60 second turns by about 0.044 radians, or 2.5 degrees. The caller makes sure there is a
// container.
void TTarnWalkNavigation::UpdateRotationKeys(float secondsPassed, float speedFactor)
{
    const TTarnContainer& container = *Container();
    const float horizontal = FRotationHorizontalSpeed * secondsPassed * speedFactor;
    const float vertical = FRotationVerticalSpeed * secondsPassed * speedFactor;
    if (FInputRightRotate.IsPressed(container))
        RotateHorizontal(-horizontal);
    if (FInputLeftRotate.IsPressed(container))
        RotateHorizontal(horizontal);
    if (FInputUpRotate.IsPressed(container))
        RotateVertical(vertical);
    if (FInputDownRotate.IsPressed(container))
        RotateVertical(-vertical);
}

void TTarnWalkNavigation::UpdateKeys(float secondsPassed, TModifierKeys modifiers)
{
    const TTarnContainer& container = *Container();
    // Set before the modifiers are looked at, so holding Ctrl does not make a crouching camera
    // stand up.
    FIsCrouching = FGravity && FInputCrouch.IsPressed(container);

    if (!FCheckModsDown || (modifiers - FInputRun.Modifiers()).IsEmpty()) {
        UpdateRotationKeys(secondsPassed, 1);

        // Controller sticks press partly, and walk as slowly.
        const auto walk = [&](const TInputShortcut& shortcut, const TVector3& direction) {
            if (const float amount = shortcut.HowMuchPressed(container); amount > 0)
                MoveHorizontal(direction, secondsPassed, amount);
        };
        // Read after the rotation keys, so that a step taken in the same update follows the new
        // heading.
        const TVector3 direction = Camera().Direction();
        walk(FInputForward, direction);
        walk(FInputBackward, -direction);
        walk(FInputRightStrafe, DirectionRight());
        walk(FInputLeftStrafe, DirectionLeft());

        // These two calls matter in flight only, where the keys mean up and down. Under gravity a
        // jump starts from Press, and crouching works through FIsCrouching.
        if (FInputJump.IsPressed(container))
            MoveVertical(secondsPassed, 1);
        if (FInputCrouch.IsPressed(container))
            MoveVertical(secondsPassed, -1);
        if (FInputMoveSpeedInc.IsPressed(container))
            MoveSpeedInc(secondsPassed);
        if (FInputMoveSpeedDec.IsPressed(container))
            MoveSpeedDec(secondsPassed);
        if (FInputIncreasePreferredHeight.IsPressed(container))
            ChangePreferredHeight(secondsPassed, 1);
        if (FInputDecreasePreferredHeight.IsPressed(container))
            ChangePreferredHeight(secondsPassed, -1);
    } else if (modifiers == TModifierKey::mkCtrl && FAllowSlowerRotations) {
        UpdateRotationKeys(secondsPassed, 0.1f);
    }
}

// Needs a container and is called on each update while the drag lasts, so the offset from the
// start of the drag sets a speed, not a distance. The left button is asked first and wins when
// both are held.
void TTarnWalkNavigation::WalkAndTurnByDragging(const TVector2& offset, float secondsPassed)
{
    // Subtracting the dead zone lets movement begin at 0 instead of with a jump: an offset of 25
    // pixels counts as 20, which at the default drag speed of 0.01 gives a factor of 0.2.
    const auto amount = [](float component) {
        return std::abs(component) < DragDeadZone ? 0 : std::abs(component) - DragDeadZone;
    };
    const float moveX = amount(offset.X) * FMouseDraggingMoveSpeed;
    const float moveY = amount(offset.Y) * FMouseDraggingMoveSpeed;
    const TTarnMouseButtons pressed = Container()->MousePressed();

    if (pressed.Contains(TTarnMouseButton::buttonLeft)) {
        // Dragging up walks forward, down walks back, sideways turns.
        const TVector3 direction = Camera().Direction();
        if (offset.Y < -DragDeadZone)
            MoveHorizontal(direction, -moveY * secondsPassed);
        if (offset.Y > DragDeadZone)
            MoveHorizontal(-direction, -moveY * secondsPassed);
        // Unlike movement, turning uses the whole offset once it is past the dead zone. An offset
        // of 100 pixels turns by about 0.17 radians, or 10 degrees, in each second.
        if (std::abs(offset.X) > DragDeadZone)
            RotateHorizontal(-offset.X * secondsPassed * FMouseDraggingHorizontalRotationSpeed);
    } else if (pressed.Contains(TTarnMouseButton::buttonRight)) {
        if (offset.X < -DragDeadZone)
            MoveHorizontal(DirectionLeft(), moveX * secondsPassed);
        if (offset.X > DragDeadZone)
            MoveHorizontal(DirectionRight(), moveX * secondsPassed);
        if (offset.Y < -DragDeadZone)
            MoveVertical(-moveY * secondsPassed, 1);
        if (offset.Y > DragDeadZone)
            MoveVertical(-moveY * secondsPassed, -1);
    }
}

void TTarnWalkNavigation::Update(float secondsPassed, bool& handleInput)
{
    TTarnMouseLookNavigation::Update(secondsPassed, handleInput);
    if (!Valid())
        return;

    // Both flags describe one update, so they are cleared before any movement of this update can
    // set them.
    FHeadBobbingAdvanced = false;
    FMovedHorizontally = false;

    if (handleInput && Container()) {
        TTarnContainer& container = *Container();
        if (UsingInput().Contains(niNormal)) {
            // The outer test has already passed, so claiming the input here does not stop the
            // dragging below; keys and a drag can both act in one update.
            handleInput = false;
            UpdateKeys(secondsPassed, container.Pressed().Modifiers());
        }
        if (FMouseDragMode == TMouseDragMode::mdWalkRotate && MouseDraggingStarted() && ReallyEnableMouseDragging() &&
            !container.MousePressed().IsEmpty() && ModifiersWithoutRun().IsEmpty() &&
            !TTarnTouchNavigation::MouseOverTouchGizmo(container)) {
            handleInput = false;
            WalkAndTurnByDragging(container.MousePosition() - MouseDraggingStart(), secondsPassed);
        }
    }

    // Cleared even when gravity does not run, as in design mode, so that neither flag keeps an
    // answer from an earlier update.
    FIsOnTheGround = false;
    FIsWalkingOnTheGround = false;
    if (!TarnDesignMode())
        UpdateGravity(secondsPassed);
}

// Turns by the distance since the previous event, so it relies on the container still holding the
// old mouse position while the event is handled. At the default speed, 100 pixels to the right
// turn by about 0.17 radians. Walking by dragging is not done here but in Update, as it has to go
// on while the mouse rests.
bool TTarnWalkNavigation::Motion(const TInputMotion& event)
{
    if (TTarnMouseLookNavigation::Motion(event))
        return true;
    // Only the first finger drags; others would make the position leap between touches.
    if (event.FingerIndex != 0)
        return false;

    // A motion without any button pressed means that the drag is over, even if the release was not
    // seen here.
    if (event.Pressed.IsEmpty())
        EndMouseDragging();
    if (!MouseDraggingStarted() || FMouseDragMode != TMouseDragMode::mdRotate || !Valid() || InternalUsingMouseLook())
        return false;

    const TVector2 delta = event.Position - Container()->MousePosition();
    if (delta.X != 0)
        RotateHorizontal(-delta.X * FMouseDraggingHorizontalRotationSpeed);
    if (delta.Y != 0)
        RotateVertical(delta.Y * FMouseDraggingVerticalRotationSpeed);
    return true;
}

bool TTarnWalkNavigation::Press(const TInputPressRelease& event)
{
    if (TTarnMouseLookNavigation::Press(event))
        return true;

    // Applies to keys only. Wheel events with Ctrl must get past this point to reach the slower
    // turns below.
    if (event.EventType == TInputPressReleaseType::itKey && FCheckModsDown &&
        !(event.ModifiersDown - FInputRun.Modifiers()).IsEmpty())
        return false;

    // With dragging switched off, a drag that the base class may have begun for this press is
    // ended again. Returning false leaves the click to others.
    if (event.EventType == TInputPressReleaseType::itMouseButton && FMouseDragMode == TMouseDragMode::mdNone &&
        ReallyEnableMouseDragging()) {
        EndMouseDragging();
        return false;
    }

    if (!UsingInput().Contains(niNormal) || !Valid())
        return false;

    if (FInputGravityUp.IsEvent(event)) {
        TTarnCamera& camera = Camera();
        const TVector3 gravityUp = camera.GravityUp();
        const TVector3 direction = camera.Direction();
        // The up vector and the direction cannot lie on one line, so a view straight along the
        // gravity up is replaced by some direction orthogonal to it.
        camera.SetView(VectorsParallel(direction, gravityUp) ? AnyOrthogonalVector(gravityUp) : direction, gravityUp,
                       false);
        return true;
    }
    // The press counts as handled only if a jump really starts; in the air the key is passed on.
    if (FInputJump.IsEvent(event))
        return Jump();

    // Held keys and buttons of these shortcuts are served on each update by UpdateKeys. Letting
    // them through here would apply the first press twice; a wheel turn has no duration, so it is
    // served here.
    if (event.EventType != TInputPressReleaseType::itMouseWheel)
        return false;
    const float slower = event.ModifiersDown == TModifierKey::mkCtrl ? 0.1f : 1;
    if (FInputMoveSpeedInc.IsEvent(event)) {
        MoveSpeedInc(WheelSeconds);
        return true;
    }
    if (FInputMoveSpeedDec.IsEvent(event)) {
        MoveSpeedDec(WheelSeconds);
        return true;
    }
    if (FInputRightRotate.IsEvent(event)) {
        // One turn of the wheel stands for 1/30 second of holding the key: about 0.087 radians, or
        // 5 degrees, at the default speed, and half a degree with Ctrl.
        RotateHorizontal(-FRotationHorizontalSpeed * WheelSeconds * slower);
        return true;
    }
    if (FInputLeftRotate.IsEvent(event)) {
        RotateHorizontal(FRotationHorizontalSpeed * WheelSeconds * slower);
        return true;
    }
    if (FInputUpRotate.IsEvent(event)) {
        RotateVertical(FRotationVerticalSpeed * WheelSeconds * slower);
        return true;
    }
    if (FInputDownRotate.IsEvent(event)) {
        RotateVertical(-FRotationVerticalSpeed * WheelSeconds * slower);
        return true;
    }
    return false;
}

// The displacement of the device becomes a time to move for, so the usual speeds, running and
// gravity rules still apply. With x = 100, length = 100 and 0.02 seconds, m is 0.0004 and the
// camera moves right as in 0.04 seconds of walking. Components from -5 to 5 are ignored, which
// keeps a resting device from drifting.
bool TTarnWalkNavigation::SensorTranslation(double x, double y, double z, double length, float secondsPassed)
{
    if (!UsingInput().Contains(ni3dMouse))
        return false;
    const float m = static_cast<float>(length * secondsPassed / 5000);
    const TVector3 direction = Camera().Direction();
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float fz = static_cast<float>(z);
    if (fz > 5)
        MoveHorizontal(-direction, fz * m);
    if (fz < -5)
        MoveHorizontal(direction, -fz * m);
    if (fx > 5)
        MoveHorizontal(DirectionRight(), fx * m);
    if (fx < -5)
        MoveHorizontal(DirectionLeft(), -fx * m);
    if (fy > 5)
        MoveVertical(fy * m, 1);
    if (fy < -5)
        MoveVertical(-fy * m, -1);
    // Claimed also when each component is inside the dead zone, since the device is in use by this
    // navigation.
    return true;
}

// Roll, the z component, is ignored, so the device cannot tilt the horizon. The threshold looks at
// the axis alone, not at the angle: a slight twist about a clear axis still turns. With x = 1,
// angle = 0.5 and 0.02 seconds the view goes up by 0.02 radians.
bool TTarnWalkNavigation::SensorRotation(double x, double y, double /*z*/, double angle, float secondsPassed)
{
    if (!UsingInput().Contains(ni3dMouse))
        return false;
    if (std::abs(x) > 0.4)
        RotateVertical(static_cast<float>(x * angle * 2 * secondsPassed));
    if (std::abs(y) > 0.4)
        RotateHorizontal(static_cast<float>(y * angle * 2 * secondsPassed));
    return true;
}

} // namespace tarn
