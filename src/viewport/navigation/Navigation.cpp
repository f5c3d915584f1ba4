/*
 * Gives navigations their shared base: finding the viewport and its camera, moving that camera
 * under collision rules, zooming, and starting mouse drags. Moves run from Move through MoveTo to
 * MoveAllowed, which asks the viewport first and then the OnMoveAllowed callback. Zoom either
 * scales an orthographic view or goes through Move. Valid gates the collision queries and zooming,
 * so a paused or animated view is not zoomed.
 */
#include "viewport/navigation/Navigation.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "base/component/Property.h"
#include "ui/Container.h"
#include "viewport/Viewport.h"

#include <cmath>
#include <limits>

namespace tarn {

const TComponentClass& TTarnNavigation::StaticClass()
{
    using T = TTarnNavigation;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::FullSize, &T::SetFullSize>("FullSize").WithDefault(true).Basic().Layout(),
        Property<&T::EditorSelectOnHover, &T::SetEditorSelectOnHover>("EditorSelectOnHover").WithDefault(false),
        Property<&T::ZoomEnabled, &T::SetZoomEnabled>("ZoomEnabled").WithDefault(false).Basic(),
        Property<&T::CheckCollisions, &T::SetCheckCollisions>("CheckCollisions").WithDefault(true).Basic(),
    });
    return description;
}

// These calls match the defaults declared in StaticClass for the same two properties; change both
// places together.
TTarnNavigation::TTarnNavigation()
{
    SetFullSize(true);
    SetEditorSelectOnHover(false);
}

// Gives null without a parent. A parent of another type throws when FWarnedOfWrongParent.First()
// holds, and otherwise gives null as well.
TTarnViewport* TTarnNavigation::InternalViewport()
{
    TTarnUserInterface* parent = Parent();
    if (!parent)
        return nullptr;
    if (auto* viewport = dynamic_cast<TTarnViewport*>(parent))
        return viewport;
    if (FWarnedOfWrongParent.First())
        throw EError("TTarnNavigation should be only added as an immediate child of TTarnViewport, otherwise it does "
                     "not do anything");
    return nullptr;
}

// Throws instead of returning null, so code that may run without a viewport tests Valid() first,
// as Zoom does.
TTarnCamera& TTarnNavigation::Camera()
{
    TTarnViewport* viewport = InternalViewport();
    TTarnCamera* camera = viewport ? viewport->InternalCamera() : nullptr;
    if (!camera)
        throw EViewportNotAssigned("Viewport not assigned, cannot get Camera properties (from {} {})", Name(),
                                   ClassName());
    return *camera;
}

bool TTarnNavigation::Valid()
{
    TTarnViewport* viewport = InternalViewport();
    if (!viewport)
        return false;
    // During design manipulation only the viewport's design navigation counts, and pausing is
    // ignored. Otherwise any navigation counts while the items are not paused.
    if (viewport->InternalDesignManipulation() ? viewport->InternalDesignNavigation() != this
                                               : viewport->Items().Paused)
        return false;
    const TTarnCamera* camera = viewport->InternalCamera();
    // A running camera animation makes the navigation invalid, so that user input does not compete
    // with it.
    return camera && !camera->Animation();
}

// A drag does not start while the viewport's own pointing device dragging flag is set.
bool TTarnNavigation::ReallyEnableMouseDragging()
{
    return UsingInput().Contains(TNavigationInput::niMouseDragging) &&
           !InternalViewport()->InternalPointingDeviceDragging;
}

// Both positions are in world coordinates, and an empty result refuses the move. When the
// navigation is invalid or collisions are off, the viewport is not asked, but OnMoveAllowed still
// has its say.
std::optional<TVector3> TTarnNavigation::MoveAllowed(const TVector3& oldPos, TVector3 proposedNewPos,
                                                     bool becauseOfGravity, bool /*checkClimbHeight*/)
{
    if (Valid() && FCheckCollisions) {
        std::optional<TVector3> newPos =
            InternalViewport()->InternalNavigationMoveAllowed(*this, oldPos, proposedNewPos, FRadius, becauseOfGravity);
        if (!newPos)
            return std::nullopt;
        proposedNewPos = *newPos;
    }
    // The callback sees the position that the collisions made, and may correct it again.
    if (OnMoveAllowed)
        return OnMoveAllowed(*this, oldPos, proposedNewPos, FRadius, becauseOfGravity);
    return proposedNewPos;
}

// An empty result can also mean that collisions are off or the navigation is invalid, not just
// that nothing lies below.
std::optional<THeightCollision> TTarnNavigation::Height(const TVector3& position)
{
    if (Valid() && FCheckCollisions)
        return InternalViewport()->InternalNavigationHeight(*this, position);
    return std::nullopt;
}

// Takes a position in the space of the camera's parent. If that parent is merely shifted by (10,
// 0, 0), a proposed (1, 0, 0) is checked as (11, 0, 0), and the permitted point is converted back
// before it is stored. A refusal leaves the camera where it was.
bool TTarnNavigation::MoveTo(const TVector3& proposedPos, bool becauseOfGravity, bool checkClimbHeight)
{
    TTarnCamera& camera = Camera();
    // Collisions are in the world; the camera's translation is in its parent.
    const TTarnTransform* parent = camera.World() ? camera.Parent() : nullptr;
    const auto toWorld = [parent](const TVector3& p) { return parent ? parent->LocalToWorld(p) : p; };

    const std::optional<TVector3> newPos =
        MoveAllowed(toWorld(camera.Translation()), toWorld(proposedPos), becauseOfGravity, checkClimbHeight);
    if (!newPos)
        return false;
    camera.SetTranslation(parent ? parent->WorldToLocal(*newPos) : *newPos);
    return true;
}

bool TTarnNavigation::Move(const TVector3& moveVector, bool becauseOfGravity, bool checkClimbHeight)
{
    return MoveTo(Camera().Translation() + moveVector, becauseOfGravity, checkClimbHeight);
}

// A box set on the navigation wins over the viewport's items. With neither a box nor a viewport
// the result is empty, which callers must handle.
TBox3D TTarnNavigation::GoodModelBox()
{
    if (FModelBox.IsEmpty())
        if (TTarnViewport* viewport = InternalViewport())
            return viewport->ItemsBoundingBox();
    return FModelBox;
}

bool TTarnNavigation::Zoom(float factor)
{
    if (!Valid())
        return false;
    TTarnCamera& camera = Camera();

    // A perspective matrix has -1 there.
    if (camera.ProjectionMatrix()(3, 2) == 0) {
        TTarnOrthographic& orthographic = camera.Orthographic();
        // One zero size is accepted, since scaling leaves it at zero; only two zeros leave nothing
        // to scale.
        if (orthographic.Width() == 0 && orthographic.Height() == 0) {
            WritelnWarning("Scaling orthographic view is not possible without setting Camera.Orthographic.Width / "
                           "Camera.Orthographic.Height to non-zero");
            return false;
        }
        // The exponential keeps the scale positive and makes opposite steps cancel. A factor of 3
        // gives about 0.905, so a width of 100 becomes 90.5, and a factor of -3 brings it back to
        // 100.
        const double scale = std::exp(-double{factor} / 30);
        orthographic.SetWidth(static_cast<float>(orthographic.Width() * scale));
        orthographic.SetHeight(static_cast<float>(orthographic.Height() * scale));
        return true;
    }

    const TBox3D box = GoodModelBox();
    // The step is proportional to the box size, so a box without size gives no distance to move.
    if (box.IsEmptyOrZero())
        return false;
    // Zooming out moves backwards, which never collides: otherwise a camera by a wall could never back away.
    const TScopedValue noCollisions(FCheckCollisions, FCheckCollisions && factor >= 0);
    // A box of average size 10 and a factor of 3 give a step of 1 along the viewing direction.
    // OnMoveAllowed can still refuse it, even when zooming out.
    return Move(camera.Direction() * (box.AverageSize() * factor * (1.0f / 30)), false, false);
}

void TTarnNavigation::AnimateTo(const TViewVectors& worldView, double seconds)
{
    Camera().AnimateTo(worldView, seconds);
}

void TTarnNavigation::AnimateTo(const TTarnCamera& other, double seconds)
{
    Camera().AnimateTo(other, seconds);
}

// Passes the other camera's view in world coordinates, so the two cameras need not share a parent.
void TTarnNavigation::AnimateTo(TTarnNavigation& other, double seconds)
{
    Camera().AnimateTo(other.Camera().WorldView(), seconds);
}

bool TTarnNavigation::Animation()
{
    return Camera().Animation();
}

// ZoomEnabled, CheckCollisions and OnMoveAllowed are not copied and keep their values here.
void TTarnNavigation::Assign(const TTarnNavigation& source)
{
    FRadius = source.FRadius;
    FInput = source.FInput;
    SetCursor(source.Cursor());
    FModelBox = source.FModelBox;
}

TInputShortcut& TTarnNavigation::CreateInputShortcut(std::string name)
{
    TInputShortcut& shortcut = Create<TInputShortcut>(std::string(), std::move(name));
    shortcut.SetSubComponent();
    return shortcut;
}

bool TTarnNavigation::Press(const TInputPressRelease& event)
{
    if (TTarnUserInterface::Press(event))
        return true;

    if (event.EventType == TInputPressReleaseType::itMouseButton && ReallyEnableMouseDragging()) {
        FMouseDraggingStart = Container()->MousePosition();
        FMouseDraggingStarted = event.FingerIndex;
        Container()->InternalCapturePointerEvents(event.FingerIndex, *this);
        // The drag has begun and the pointer is captured, yet the press is reported as unhandled.
        return false;
    }

    // Zoom is virtual, so the wheel reaches a descendant's version, and its result decides whether
    // the event counts as handled.
    if (event.EventType == TInputPressReleaseType::itMouseWheel && FZoomEnabled)
        return Zoom(event.MouseWheelScroll);
    return false;
}

bool TTarnNavigation::Release(const TInputPressRelease& event)
{
    if (event.EventType == TInputPressReleaseType::itMouseButton)
        EndMouseDragging();
    return TTarnUserInterface::Release(event);
}

} // namespace tarn
