#pragma once

#include "base/EnumSet.h"
#include "base/SaidOnce.h"
#include "math/Box.h"
#include "transform/Collisions.h"
#include "transform/camera/Camera.h"
#include "ui/UserInterface.h"
#include "ui/shortcuts/InputShortcut.h"

#include <functional>
#include <optional>

namespace tarn {

class TTarnViewport;
class TTarnNavigation;

/// The kinds of input a navigation reacts to.
enum class TNavigationInput {
    /// Keys, the mouse wheel, mouse look and other ordinary input.
    niNormal,
    /// Moving the camera by dragging with a mouse button or a finger.
    niMouseDragging,
    /// Two-finger pinch and pan.
    niGesture,
    ni3dMouse,
};
using TNavigationInputs = TEnumSet<TNavigationInput>;

inline constexpr TNavigationInputs AllNavigationInputs = {TNavigationInput::niNormal, TNavigationInput::niMouseDragging,
                                                          TNavigationInput::niGesture, TNavigationInput::ni3dMouse};

/// A further test of a camera move, in world coordinates. It returns where the camera may go, or nothing to refuse.
using TMoveAllowedFunc =
    std::function<std::optional<TVector3>(TTarnNavigation& sender, const TVector3& oldPos,
                                          const TVector3& proposedNewPos, float radius, bool becauseOfGravity)>;

/// Told of the height fallen, when a fall ends.
using TFallNotifyFunc = std::function<void(TTarnNavigation& sender, float fallHeight)>;

/// The camera was asked for while the navigation is in no viewport.
struct EViewportNotAssigned : EError {
    using EError::EError;
};

/// Moves the camera of its viewport in reaction to keys, dragging, the wheel, gestures and a 3D mouse. It draws
/// nothing.
///
/// It acts only as an immediate child of a TTarnViewport, which hands it the input that the world did not handle and
/// owns the camera it moves. Positions given to moves are in the coordinates of the camera's parent; those of
/// MoveAllowed and Height are in world coordinates.
class TTarnNavigation : public TTarnUserInterface {
    TARN_COMPONENT

    /// Radius of the camera's collision sphere, in world units.
    static constexpr float DefaultRadius = 0.25f;

    TTarnNavigation();

    TNavigationInputs Input() const { return FInput; }
    void SetInput(TNavigationInputs value) { FInput = value; }

    float Radius() const { return FRadius; }
    void SetRadius(float value) { FRadius = value; }

    /// Sizes the speeds. Empty means the bounding box of the viewport's items.
    const TBox3D& ModelBox() const { return FModelBox; }
    void SetModelBox(const TBox3D& value) { FModelBox = value; }

    /// Whether moves and height queries go through the viewport's world.
    bool CheckCollisions() const { return FCheckCollisions; }
    void SetCheckCollisions(bool value) { FCheckCollisions = value; }

    /// Whether the mouse wheel zooms.
    bool ZoomEnabled() const { return FZoomEnabled; }
    void SetZoomEnabled(bool value) { FZoomEnabled = value; }

    /// Asked after the collisions of the world, with the position they produced.
    TMoveAllowedFunc OnMoveAllowed;
    /// Called by walk navigation when a fall ends.
    TFallNotifyFunc OnFall;

    /// The parent, when it is a viewport. Under another control the first call raises EError; later ones return null.
    TTarnViewport* InternalViewport();

    /// The viewport's current camera. Raises EViewportNotAssigned outside a viewport.
    TTarnCamera& Camera();

    /// In a viewport with a camera that is not animating, whose world is not paused, and not set aside by the design
    /// manipulation of an editor.
    bool Valid();
    /// Input while Valid, else nothing. Every input handler consults this rather than Input.
    TNavigationInputs UsingInput() { return Valid() ? FInput : TNavigationInputs{}; }

    /// Whether a press may start a drag: dragging is among UsingInput and no pointing-device sensor is being dragged.
    virtual bool ReallyEnableMouseDragging();

    /// Where a camera going from `oldPos` towards `proposedNewPos` may end, in world coordinates; nothing to refuse.
    /// The base asks the viewport's collisions when CheckCollisions, then OnMoveAllowed. Only walk navigation climbs.
    virtual std::optional<TVector3> MoveAllowed(const TVector3& oldPos, TVector3 proposedNewPos, bool becauseOfGravity,
                                                bool checkClimbHeight);

    /// The ground below a point in world coordinates; nothing without ground or without collisions.
    std::optional<THeightCollision> Height(const TVector3& position);

    /// Move the camera, subject to MoveAllowed; in the coordinates of the camera's parent. True when it moved.
    bool MoveTo(const TVector3& proposedPos, bool becauseOfGravity, bool checkClimbHeight);
    bool Move(const TVector3& moveVector, bool becauseOfGravity, bool checkClimbHeight);

    /// ModelBox, or else the bounding box of the viewport's items.
    TBox3D GoodModelBox();

    /// Positive zooms in: scales an orthographic view, or moves a perspective camera forward. True when it changed.
    virtual bool Zoom(float factor);

    void AnimateTo(const TViewVectors& worldView, double seconds);
    void AnimateTo(const TTarnCamera& other, double seconds);
    void AnimateTo(TTarnNavigation& other, double seconds);
    bool Animation();

    /// Copies the radius, the input, the cursor and the model box of another navigation.
    virtual void Assign(const TTarnNavigation& source);

    bool Press(const TInputPressRelease& event) override;
    bool Release(const TInputPressRelease& event) override;

    /// The finger that started the drag in progress, 0 for the mouse.
    std::optional<TFingerIndex> MouseDraggingStarted() const { return FMouseDraggingStarted; }
    /// The container's pointer position where that drag started.
    const TVector2& MouseDraggingStart() const { return FMouseDraggingStart; }

protected:
    void EndMouseDragging() { FMouseDraggingStarted.reset(); }
    /// An input shortcut that the navigation owns, saved inside it under that name.
    TInputShortcut& CreateInputShortcut(std::string name);

private:
    TNavigationInputs FInput = AllNavigationInputs;
    float FRadius = DefaultRadius;
    TBox3D FModelBox = TBox3D::Empty();
    bool FCheckCollisions = true;
    bool FZoomEnabled = false;
    TSaidOnce FWarnedOfWrongParent;
    std::optional<TFingerIndex> FMouseDraggingStarted;
    TVector2 FMouseDraggingStart;
};

} // namespace tarn
