/*
 * Turns, moves and zooms a model in front of the viewer by moving the camera. GetExamineVectors
 * expresses the camera as a rotation and translation of the model about a centre; the handlers for
 * keys, drags, gestures and 3D mouse change that form, and SetExamineVectors turns it back into a
 * camera view. Zooming goes through Zoom instead, so pending vectors must be written before it is
 * called. FRotationsAnim holds a spin that keys build up and Update applies each frame until
 * StopRotating clears it.
 */
#include "viewport/navigation/ExamineNavigation.h"

#include "base/component/Property.h"
#include "transform/Orientation.h"
#include "transform/camera/SeenFieldOfView.h"
#include "ui/Container.h"
#include "viewport/Viewport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarn {
namespace {

using enum TNavigationInput;
using enum TKey;
using enum TTarnMouseButton;

constexpr TVector3 Axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// Limit of the spin about each axis, in radians per second before RotationSpeed is applied.
constexpr float MaxSpin = 6;
// The modifiers that mouse shortcuts look at; others, such as Alt, make no difference to them.
constexpr TModifierKeys CtrlShift = {TModifierKey::mkCtrl, TModifierKey::mkShift};

/// A mouse button that counts only when, of Ctrl and Shift, exactly `modifiers` are held.
void CheckCtrlShift(TInputShortcut& shortcut, TModifierKeys modifiers = {})
{
    shortcut.SetMouseButtonCheckModifiers(CtrlShift);
    shortcut.SetMouseButtonModifiers(modifiers);
}

void AddSecondButton(TInputShortcut& shortcut, TTarnMouseButton button, TModifierKeys modifiers)
{
    // Gives the shortcut an alternative button with its own modifiers, so that moving and zooming
    // are also possible with the left button.
    shortcut.SetMouseButton2Use(true);
    shortcut.SetMouseButton2(button);
    shortcut.SetMouseButton2CheckModifiers(CtrlShift);
    shortcut.SetMouseButton2Modifiers(modifiers);
}

} // namespace

const TComponentClass& TTarnExamineNavigation::StaticClass()
{
    using T = TTarnExamineNavigation;
    static const auto description = DescribeComponent<T, TTarnNavigation>({
        Property<&T::RotationEnabled, &T::SetRotationEnabled>("RotationEnabled").WithDefault(true).Basic(),
        Property<&T::MoveEnabled, &T::SetMoveEnabled>("MoveEnabled").WithDefault(true).Basic(),
        Property<&T::ZoomEnabled, &T::SetZoomEnabled>("ZoomEnabled").WithDefault(true).Basic(),
        Property<&T::RotationAccelerate, &T::SetRotationAccelerate>("RotationAccelerate").WithDefault(true).Basic(),
        Property<&T::ExactMovement, &T::SetExactMovement>("ExactMovement").WithDefault(true).Basic(),
        Property<&T::AutoCenterOfRotation, &T::SetAutoCenterOfRotation>("AutoCenterOfRotation").WithDefault(true),
        Property<&T::DragMoveSpeed, &T::SetDragMoveSpeed>("DragMoveSpeed").WithDefault(1.0f),
        Property<&T::KeysMoveSpeed, &T::SetKeysMoveSpeed>("KeysMoveSpeed").WithDefault(1.0f),
        Property<&T::RotationAccelerationSpeed, &T::SetRotationAccelerationSpeed>("RotationAccelerationSpeed")
            .WithDefault(5.0f),
        Property<&T::RotationSpeed, &T::SetRotationSpeed>("RotationSpeed").WithDefault(1.0f),
        Property<&T::ZoomSpeed, &T::SetZoomSpeed>("ZoomSpeed").WithDefault(1.0f),
    });
    return description;
}

TTarnExamineNavigation::TTarnExamineNavigation()
    : FInputsMove(CreateAxisInputs("Move")), FInputsRotate(CreateAxisInputs("Rotate")),
      FInputScaleLarger(CreateInputShortcut("Input_ScaleLarger")),
      FInputScaleSmaller(CreateInputShortcut("Input_ScaleSmaller")), FInputHome(CreateInputShortcut("Input_Home")),
      FInputStopRotating(CreateInputShortcut("Input_StopRotating")), FInputMove(CreateInputShortcut("Input_Move")),
      FInputRotate(CreateInputShortcut("Input_Rotate")), FInputZoom(CreateInputShortcut("Input_Zoom"))
{
    // Matches the default of true declared for ZoomEnabled above.
    SetZoomEnabled(true);
    // The callback keeps a bare `this`, so the object must stay at its address for as long as the
    // recognizer can call it.
    FGesture.OnGestureChanged = [this](TTarnPinchPanGestureRecognizer& recognizer) { GestureChanged(recognizer); };

    Input_MoveXInc().Assign(keyArrowRight);
    Input_MoveXDec().Assign(keyArrowLeft);
    Input_MoveYInc().Assign(keyArrowUp);
    Input_MoveYDec().Assign(keyArrowDown);
    // The arrow keys serve both moving and rotating. Update tells them apart by Ctrl, not the
    // shortcuts themselves.
    Input_RotateXInc().Assign(keyArrowDown);
    Input_RotateXDec().Assign(keyArrowUp);
    Input_RotateYInc().Assign(keyArrowRight);
    Input_RotateYDec().Assign(keyArrowLeft);
    FInputScaleLarger.Assign(keyNumpadPlus, keyNone, "+");
    FInputScaleSmaller.Assign(keyNumpadMinus, keyNone, "-");
    FInputStopRotating.Assign(keySpace, keyNone, {}, true, buttonLeft);

    // The left button serves three drags: alone it rotates, with Shift it moves, with Ctrl it
    // zooms. Because each shortcut checks both modifiers, no more than one matches, and Ctrl with
    // Shift matches none.
    FInputRotate.Assign(keyNone, keyNone, {}, true, buttonLeft);
    CheckCtrlShift(FInputRotate);
    FInputMove.Assign(keyNone, keyNone, {}, true, buttonMiddle);
    CheckCtrlShift(FInputMove);
    AddSecondButton(FInputMove, buttonLeft, TModifierKey::mkShift);
    FInputZoom.Assign(keyNone, keyNone, {}, true, buttonRight);
    CheckCtrlShift(FInputZoom);
    AddSecondButton(FInputZoom, buttonLeft, TModifierKey::mkCtrl);
}

T3BoolInputs TTarnExamineNavigation::CreateAxisInputs(std::string_view kind)
{
    // Indexed by axis, then by 0 for decrease and 1 for increase. For the kind "Move", [1][0] is
    // Input_MoveYDec. The held-key code in Update relies on this order.
    T3BoolInputs inputs;
    for (int axis = 0; axis < 3; ++axis)
        for (int increase = 0; increase < 2; ++increase)
            inputs[axis][increase] = &CreateInputShortcut(
                std::string("Input_").append(kind).append(1, "XYZ"[axis]).append(increase ? "Inc" : "Dec"));
    return inputs;
}

void TTarnExamineNavigation::SetRotationAccelerate(bool value)
{
    // A real change of mode drops a running spin; setting the value it already has leaves the spin
    // alone.
    if (std::exchange(FRotationAccelerate, value) != value)
        FRotationsAnim = {};
}

TVector3 TTarnExamineNavigation::EffectiveCenterOfRotation()
{
    if (!FAutoCenterOfRotation)
        return FCenterOfRotation;
    // An empty box has no centre, so the origin takes its place.
    const TBox3D box = GoodModelBox();
    return box.IsEmpty() ? TVector3() : box.Center();
}

TExamineVectors TTarnExamineNavigation::GetExamineVectors()
{
    const TViewVectors view = Camera().WorldView();
    // The conjugate turns the camera's orientation into the opposite rotation of the model.
    // Translation plus centre is then where the centre lies as seen from the camera. With no
    // rotation, a camera at (0, 0, 10) and the centre at the origin, the translation is (0, 0,
    // -10).
    const TQuaternion rotations = OrientationQuaternionFromDirectionUp(view.Direction, view.Up).Conjugate();
    const TVector3 center = EffectiveCenterOfRotation();
    return {rotations.Rotate(center - view.Translation) - center, rotations, center};
}

void TTarnExamineNavigation::SetExamineVectors(const TExamineVectors& vectors)
{
    // The exact inverse of GetExamineVectors: the translation (0, 0, -10) from the example there
    // puts the camera back at (0, 0, 10). A change to either formula needs the matching change in
    // the other, or the view would jump whenever it is written back.
    const TQuaternion toCamera = vectors.Rotations().Conjugate();
    const TVector3& center = vectors.CenterOfRotation();
    Camera().SetWorldView({center - toCamera.Rotate(vectors.Translation() + center),
                           toCamera.Rotate(DefaultCameraDirection), toCamera.Rotate(DefaultCameraUp)},
                          true);
}

void TTarnExamineNavigation::SetRotations(const TQuaternion& value)
{
    // With the translation kept, the centre of rotation stays where it is seen, and the model
    // turns about it.
    TExamineVectors vectors = GetExamineVectors();
    vectors.SetRotations(value);
    SetExamineVectors(vectors);
}

void TTarnExamineNavigation::SetExamineTranslation(const TVector3& value)
{
    TExamineVectors vectors = GetExamineVectors();
    vectors.SetTranslation(value);
    SetExamineVectors(vectors);
}

bool TTarnExamineNavigation::StopRotating()
{
    // True only if something was spinning. Press returns this, so it takes the event just when it
    // had an effect.
    return std::exchange(FRotationsAnim, TVector3()) != TVector3();
}

void TTarnExamineNavigation::Init(const TBox3D& box, float radius)
{
    SetModelBox(box);
    SetRadius(radius);
    TTarnCamera& camera = Camera();
    // The Home shortcut in Press asks for a view with the same arguments, so it returns to this
    // view as long as the box is the same.
    const TViewVectors view = CameraViewpointForWholeScene(box, 2, 1, false, true, SeenFieldOfView(camera));
    camera.SetWorldView(view, true);
    camera.SetGravityUp(view.Up);
    // The near plane lies closer than the radius: a radius of 0.5 gives 0.3.
    camera.SetProjectionNear(radius * 0.6f);
}

bool TTarnExamineNavigation::Zoom(float factor)
{
    // ZoomSpeed is applied here once for all callers in this class; they must not multiply by it
    // themselves.
    return TTarnNavigation::Zoom(factor * FZoomSpeed);
}

void TTarnExamineNavigation::RotateAxis(TExamineVectors& vectors, int axis, float angle, bool aboutView) const
{
    // A turn multiplied from the left is about the camera's axes, one from the right about the
    // model's own. `aboutView` forces the first kind even for the Y axis of a turntable.
    const TQuaternion turn = QuatFromAxisAngle(Axes[axis], angle);
    // About the model's own Y axis, the model's up stays upright.
    if (FTurntable && axis == 1 && !aboutView)
        vectors.SetRotations(vectors.Rotations() * turn);
    else
        vectors.SetRotations(turn * vectors.Rotations());
}

void TTarnExamineNavigation::RotateByKey(TExamineVectors& vectors, int axis, float direction, float secondsPassed)
{
    if (!FRotationEnabled)
        return;
    // Accelerating changes just the spin and leaves the vectors alone; Update turns the model from
    // the next frame on, and goes on after the key is released. With an acceleration of 5, holding
    // a key for 0.1 seconds adds 0.5, and the limit of 6 is reached after 1.2 seconds.
    if (FRotationAccelerate)
        FRotationsAnim[axis] = std::clamp(FRotationsAnim[axis] + FRotationAccelerationSpeed * secondsPassed * direction,
                                          -MaxSpin, MaxSpin);
    else
        RotateAxis(vectors, axis, FRotationSpeed * secondsPassed * direction, true);
}

std::optional<float> TTarnExamineNavigation::ModelSize()
{
    const TBox3D box = GoodModelBox();
    // A box without extent gives no scale to move by. Callers then either take 1 instead or do
    // nothing.
    if (box.IsEmptyOrZero())
        return std::nullopt;
    return box.AverageSize();
}

float TTarnExamineNavigation::Dpi(float withoutContainer) const
{
    return Container() ? Container()->Dpi() : withoutContainer;
}

void TTarnExamineNavigation::Update(float secondsPassed, bool& handleInput)
{
    TTarnNavigation::Update(secondsPassed, handleInput);
    if (!Valid())
        return;

    // One copy collects the spin and the held keys of this frame and is written once below, if
    // anything changed it.
    TExamineVectors vectors = GetExamineVectors();
    // While rotation is disabled the spin is kept but not applied, so it resumes when enabled
    // again.
    if (FRotationEnabled && FRotationsAnim != TVector3()) {
        for (int axis = 0; axis < 3; ++axis)
            if (FRotationsAnim[axis] != 0)
                RotateAxis(vectors, axis, FRotationsAnim[axis] * secondsPassed * FRotationSpeed);
        // Repeated multiplication lets rounding errors build up, and a quaternion that is no
        // longer of unit length would distort the view.
        vectors.SetRotations(vectors.Rotations().NormalizeLazy());
    }

    // Stored now because `held` clears handleInput while the loop still has keys to look at.
    const bool keys = handleInput && UsingInput().Contains(niNormal) && Container();
    if (keys) {
        const TTarnContainer& container = *Container();
        const TModifierKeys modifiers = container.Pressed().Modifiers();
        // Scaled by the model's size and the frame time. At speed 1 a model of size 4 moves 0.2
        // units in 0.05 seconds, that is its own size in one second.
        const float step = FKeysMoveSpeed * ModelSize().value_or(1) * secondsPassed;
        const auto held = [&](const TInputShortcut* shortcut) {
            // Each pressed key marks the input as handled, which also keeps the scale keys below
            // from acting in the same frame.
            const bool pressed = shortcut->IsPressed(container);
            if (pressed)
                handleInput = false;
            return pressed;
        };
        for (int axis = 0; axis < 3; ++axis) {
            // Ctrl alone moves and no modifier at all rotates; with Shift the arrows do nothing
            // here. Opposite keys held together cancel out.
            if (FMoveEnabled && modifiers == TModifierKey::mkCtrl) {
                TVector3 translation = vectors.Translation();
                if (held(FInputsMove[axis][1]))
                    translation[axis] += step;
                if (held(FInputsMove[axis][0]))
                    translation[axis] -= step;
                vectors.SetTranslation(translation);
            } else if (FRotationEnabled && modifiers.IsEmpty()) {
                if (held(FInputsRotate[axis][1]))
                    RotateByKey(vectors, axis, 1, secondsPassed);
                if (held(FInputsRotate[axis][0]))
                    RotateByKey(vectors, axis, -1, secondsPassed);
            }
        }
    }
    // Must come before the zooming below. The vectors date from the start of the frame, and
    // writing them later would undo what Zoom did to the camera.
    if (vectors.Modified())
        SetExamineVectors(vectors);

    if (handleInput && keys) {
        if (FInputScaleLarger.IsPressed(*Container())) {
            Zoom(secondsPassed * 300);
            handleInput = false;
        }
        if (FInputScaleSmaller.IsPressed(*Container())) {
            Zoom(secondsPassed * -300);
            handleInput = false;
        }
    }
}

bool TTarnExamineNavigation::Press(const TInputPressRelease& event)
{
    if (TTarnNavigation::Press(event))
        return true;
    // Any held modifier leaves the press to others. Drags with Ctrl or Shift are handled in Motion
    // and do not need this method.
    if (!Valid() || !event.ModifiersDown.IsEmpty())
        return false;

    const TNavigationInputs input = UsingInput();
    // Gestures come first, and may be enabled while normal input is not.
    if (input.Contains(niGesture) && FGesture.Press(event))
        return true;
    if (!input.Contains(niNormal))
        return false;

    // The left button is bound here as well as to rotating. With nothing spinning this returns
    // false, so the click stays free to start a drag.
    if (FInputStopRotating.IsEvent(event))
        return StopRotating();
    if (FInputHome.IsEvent(event)) {
        TTarnCamera& camera = Camera();
        camera.SetWorldView(CameraViewpointForWholeScene(GoodModelBox(), 2, 1, false, true, SeenFieldOfView(camera)),
                            true);
        return true;
    }
    return false;
}

bool TTarnExamineNavigation::Release(const TInputPressRelease& event)
{
    if (TTarnNavigation::Release(event))
        return true;
    return UsingInput().Contains(niGesture) && FGesture.Release(event);
}

bool TTarnExamineNavigation::Motion(const TInputMotion& event)
{
    if (TTarnNavigation::Motion(event))
        return true;
    const float dpi = Dpi(96);

    if (UsingInput().Contains(niGesture) && FGesture.Motion(event))
        return true;

    // Only the finger or pointer that began the drag may continue it; movements of others are
    // ignored.
    if (event.Pressed.IsEmpty() || !ReallyEnableMouseDragging() || MouseDraggingStarted() != event.FingerIndex ||
        !Valid())
        return false;

    const TTarnContainer& container = *Container();
    if (FRotationEnabled && FInputRotate.IsPressed(container)) {
        DragRotate(event, dpi);
        return true;
    }
    // Measured in inches rather than pixels, so it feels alike on screens of different density. Y
    // falling by 64 at 96 dpi gives 64 * 30 / 192 = 10.
    if (ZoomEnabled() && FInputZoom.IsPressed(container))
        return Zoom((event.OldPosition.Y - event.Position.Y) * 30 / (2 * dpi));
    if (FMoveEnabled && FInputMove.IsPressed(container)) {
        DragMove(event, dpi);
        return true;
    }
    return false;
}

TQuaternion TTarnExamineNavigation::DragRotationXY(const TQuaternion& rotations, const TVector2& step, float scale,
                                                   float dpi) const
{
    // Vertical movement turns about X and horizontal about Y. At scale 1, a drag of one inch turns
    // one radian. For a turntable the Y turn is multiplied from the right, about the model's own
    // axis, as in RotateAxis.
    const TQuaternion aboutX = QuatFromAxisAngle(Axes[0], scale * -step.Y / dpi);
    const TQuaternion aboutY = QuatFromAxisAngle(Axes[1], scale * step.X / dpi);
    return FTurntable ? aboutX * rotations * aboutY : aboutX * aboutY * rotations;
}

void TTarnExamineNavigation::DragRotate(const TInputMotion& event, float dpi)
{
    TExamineVectors vectors = GetExamineVectors();
    const TVector2 step = event.Position - event.OldPosition;

    // Without a known size neither the width nor the centre can be used, so the turn depends on
    // the distance dragged alone.
    if (!ContainerSizeKnown()) {
        vectors.SetRotations(DragRotationXY(vectors.Rotations(), step, FRotationSpeed, dpi));
    } else if (FTurntable) {
        // A drag across the whole width turns a full circle.
        const float scale = dpi * 2 * std::numbers::pi_v<float> / ContainerWidth() * FRotationSpeed;
        // The dpi in the scale cancels the division in DragRotationXY, leaving the fraction of the
        // width. Dragging 200 of 800 pixels turns a quarter circle at RotationSpeed 1. Vertical
        // drags use the width too.
        vectors.SetRotations(DragRotationXY(vectors.Rotations(), step, scale, dpi));
    } else {
        // Near the centre the drag tumbles the model like a trackball, near the edges it rolls it about the viewing
        // axis, and in between the two blend.
        const TVector2 half(ContainerWidth() / 2.0f, ContainerHeight() / 2.0f);
        // Scaled by each half size, so every side of the container is at distance 1 whatever its
        // shape.
        const auto fromCenter = [&](const TVector2& p) {
            const TVector2 v = p - half;
            return TVector2(v.X / half.X, v.Y / half.Y);
        };
        const auto angleOf = [&](const TVector2& p) {
            const TVector2 v = fromCenter(p);
            return std::atan2(v.Y, v.X);
        };
        // atan2 jumps between pi and -pi at the left side of the centre. Going from an angle of
        // 3.0 to -3.0 gives 6.0, which the correction turns into about -0.28, the short way round.
        float roll = angleOf(event.OldPosition) - angleOf(event.Position);
        if (roll > std::numbers::pi_v<float>)
            roll -= 2 * std::numbers::pi_v<float>;
        else if (roll < -std::numbers::pi_v<float>)
            roll += 2 * std::numbers::pi_v<float>;
        // Taken at the middle of the step: 0 in the centre, 1 at the middle of a side. Corners
        // would give more, so it is capped, which keeps 1 - edge from going negative.
        const float edge = std::min(1.0f, fromCenter((event.OldPosition + event.Position) / 2).Length());
        // At an edge value of 0.25 the drag rolls by a quarter of its angle and tumbles at three
        // quarters of its speed. The roll is about the direction the camera looks in, hence the
        // left side.
        vectors.SetRotations(QuatFromAxisAngle({0, 0, -1}, edge * roll) *
                             DragRotationXY(vectors.Rotations(), step, (1 - edge) * FRotationSpeed, dpi));
    }
    if (vectors.Modified())
        SetExamineVectors(vectors);
}

void TTarnExamineNavigation::DragMove(const TInputMotion& event, float dpi)
{
    TExamineVectors vectors = GetExamineVectors();
    TTarnCamera& camera = Camera();
    // Exact movement needs the camera in its default orientation, where the screen is parallel to
    // the XY plane and a change in world X and Y is a change of the translation too. Otherwise
    // `change` stays empty and the proportional way is used.
    const bool exact = FExactMovement && InternalViewport() && !GoodModelBox().IsEmpty() &&
                       Equals(camera.Direction(), DefaultCameraDirection) && Equals(camera.Up(), DefaultCameraUp);
    std::optional<TVector2> change;
    if (exact && camera.ProjectionType() == TProjectionType::ptOrthographic) {
        TTarnViewport& viewport = *InternalViewport();
        change = viewport.PositionTo2DWorld(event.Position, true) - viewport.PositionTo2DWorld(event.OldPosition, true);
    } else if (exact) {
        // In perspective the world moves under the pointer as far as it does at the depth of the point grabbed:
        // what the pointer is on, else the middle of the model.
        TTarnViewport& viewport = *InternalViewport();
        float z = GoodModelBox().Center().Z;
        if (const TRayCollision* hit = viewport.MouseRayHit())
            z = (viewport.MouseRay().Origin + viewport.MouseRay().Direction * hit->Distance).Z;
        // Both pointer positions are projected onto the same plane at depth z. If either has no
        // point there, the drag falls back to the proportional way.
        const std::optional<TVector3> from = viewport.PositionToWorldPlane(event.OldPosition, true, z);
        const std::optional<TVector3> to = viewport.PositionToWorldPlane(event.Position, true, z);
        if (from && to)
            change = (*to - *from).XY();
    }
    if (change) {
        vectors.SetTranslation(vectors.Translation() + Vector3(*change, 0));
    } else {
        // Used when no exact change is known. At speed 1, a model of size 4 moves 2 units for each
        // inch dragged. The difference is old minus new and is then subtracted, so the model
        // follows the pointer.
        const float m = FDragMoveSpeed * ModelSize().value_or(1);
        const TVector2 proportional = (event.OldPosition - event.Position) * (m / (2 * dpi));
        vectors.SetTranslation(vectors.Translation() - Vector3(proportional, 0));
    }
    if (vectors.Modified())
        SetExamineVectors(vectors);
}

void TTarnExamineNavigation::GestureChanged(TTarnPinchPanGestureRecognizer& recognizer)
{
    const float dpi = Dpi(100);
    if (recognizer.Gesture() == TTarnGestureType::gtPinch && ZoomEnabled()) {
        const float factor = recognizer.PinchScaleFactor();
        // Makes spreading and pinching symmetrical about 0: a factor of 2 gives 1, and 0.5 gives
        // -1.
        const float zoom = factor > 1 ? factor - 1 : -(1 / factor - 1);
        Zoom(zoom * 20 * (FTurntable ? 1 : 3));
    } else if (recognizer.Gesture() == TTarnGestureType::gtPan && FMoveEnabled) {
        // Without a usable model size a pan is ignored, unlike a mouse drag, which then assumes a
        // size of 1.
        if (const std::optional<float> size = ModelSize()) {
            const TVector2 change = recognizer.PanMove() * (FDragMoveSpeed * *size / (2 * dpi));
            SetExamineTranslation(ExamineTranslation() - Vector3(change, 0));
        }
    }
}

bool TTarnExamineNavigation::SensorTranslation(double x, double y, double z, double length, float secondsPassed)
{
    if (!UsingInput().Contains(ni3dMouse) || !FMoveEnabled)
        return false;
    const std::optional<float> size = ModelSize();
    if (!size)
        return false;

    const float m = static_cast<float>(length * secondsPassed / 5000);
    TExamineVectors vectors = GetExamineVectors();
    TVector3 translation = vectors.Translation();
    // Deflections of up to 5 either way are ignored, axis by axis, so a device at rest does not
    // make the model drift.
    if (std::abs(x) > 5)
        translation.X += *size * static_cast<float>(x) * m;
    if (std::abs(y) > 5)
        translation.Y += *size * static_cast<float>(y) * m;
    vectors.SetTranslation(translation);
    if (vectors.Modified())
        SetExamineVectors(vectors);
    // The Z axis zooms instead of moving, after the vectors are written, for the same reason as in
    // Update.
    if (std::abs(z) > 5)
        Zoom(static_cast<float>(z) * m * 30 / 2);
    return true;
}

bool TTarnExamineNavigation::SensorRotation(double x, double y, double z, double angle, float secondsPassed)
{
    if (!UsingInput().Contains(ni3dMouse) || !FRotationEnabled)
        return false;
    const float a = static_cast<float>(secondsPassed * angle) * FRotationSpeed;
    TExamineVectors vectors = GetExamineVectors();
    // Components of up to 0.4 are dropped, so a slightly uneven twist turns about its main axis
    // alone: (0.9, 0.3, 0.2) turns about X by 0.9 * a.
    if (std::abs(x) > 0.4)
        RotateAxis(vectors, 0, static_cast<float>(x) * a);
    if (std::abs(y) > 0.4)
        RotateAxis(vectors, 1, static_cast<float>(y) * a);
    // A turntable ignores roll, which would tilt the model's upright axis.
    if (std::abs(z) > 0.4 && !FTurntable)
        RotateAxis(vectors, 2, static_cast<float>(z) * a);
    if (vectors.Modified())
        SetExamineVectors(vectors);
    return true;
}

} // namespace tarn
