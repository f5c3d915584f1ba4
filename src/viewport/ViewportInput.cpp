/*
 * Casts rays from pointer positions into the viewport's world and uses the hits to deliver
 * pointing-device events, limit camera moves and convert positions between screen and world.
 * Presses, releases and moves that get past the base class and the pause drop the cached mouse ray
 * hit, so MouseRayHit casts a fresh ray when next asked and then answers from the cache. A
 * transform that handles a press is captured, and is offered later moves and the release first,
 * even with the pointer off it. Conversions go through RequireSize, which rejects an empty
 * viewport and refreshes the projection.
 */
#include "audio/RepoSoundEngine.h"
#include "audio/repository/NamedSounds.h"
#include "base/Guards.h"
#include "base/Log.h"
#include "math/Plane.h"
#include "renderer/Scene.h"
#include "ui/Container.h"
#include "ui/shortcuts/InputShortcutList.h"
#include "viewport/Viewport.h"
#include "viewport/navigation/MouseLookNavigation.h"

#include <limits>

namespace tarn {
namespace {

// Distance passed to handlers of a move or a release when the mouse ray hits nothing.
constexpr float FarAway = std::numeric_limits<float>::max();

/// Leaves the transform that the navigation must not collide with out of the world's queries, for as long as it
/// lives. Hiding it would count as a change of the world's geometry at every step of the navigation, and draw the
/// shadow maps again each frame.
class TAvoidedHidden {
public:
    // Accepts null, and then does nothing, so callers can pass the outcome of a condition
    // directly.
    explicit TAvoidedHidden(TTarnTransform* avoided) : FAvoided(avoided)
    {
        if (FAvoided) {
            // The earlier state is kept because these guards may nest: an inner one must leave the
            // transform excluded while the outer one still lives.
            FWasExcluded = FAvoided->InternalExcludedFromQueries();
            FAvoided->SetInternalExcludedFromQueries(true);
        }
    }
    // A copy would restore the saved state twice, the first time while the other guard is still in
    // use.
    TAvoidedHidden(const TAvoidedHidden&) = delete;
    TAvoidedHidden& operator=(const TAvoidedHidden&) = delete;
    ~TAvoidedHidden()
    {
        if (FAvoided)
            FAvoided->SetInternalExcludedFromQueries(FWasExcluded);
    }

private:
    TTarnTransform* FAvoided;
    bool FWasExcluded = false;
};

} // namespace

// The local static runs the lambda at the first call only, so one global shortcut is created
// however often this is called. By default it has no key, just the left mouse button.
TInputShortcut& Input_Interact()
{
    static TInputShortcut& shortcut = []() -> TInputShortcut& {
        TInputShortcut& made = CreateGlobalShortcut("Interact (press, open door)", "interact", TInputGroup::igOther);
        made.Assign(TKey::keyNone, TKey::keyNone, {}, true, TTarnMouseButton::buttonLeft);
        return made;
    }();
    return shortcut;
}

// The order decides who gets the press: the base class, then the press-release listeners, then the
// transforms under the pointer. While the items are paused the press goes no further than the base
// class.
bool TTarnViewport::PreviewPress(const TInputPressRelease& event)
{
    if (const bool handled = TTarnScreenEffects::PreviewPress(event); handled || FItems->Paused)
        return handled;

    ClearMouseRayHit();
    const TTarnTransformList& listeners = FItems->InternalPressReleaseListeners();
    // Goes from the last listener to the first. A listener may shorten the list while it handles
    // the event, so the index is tested against the present size before each use.
    for (size_t i = listeners.size(); i-- > 0;)
        if (i < listeners.size() && listeners[i]->Press(event))
            return true;

    if (Input_Interact().IsEvent(event) && PointingDevicePress()) {
        InternalPointingDeviceDragging = true;
        return true;
    }
    return false;
}

// Mirrors PreviewPress, with the same order and the same backward walk over a list that may
// shrink.
bool TTarnViewport::PreviewRelease(const TInputPressRelease& event)
{
    if (const bool handled = TTarnScreenEffects::PreviewRelease(event); handled || FItems->Paused)
        return handled;

    ClearMouseRayHit();
    const TTarnTransformList& listeners = FItems->InternalPressReleaseListeners();
    for (size_t i = listeners.size(); i-- > 0;)
        if (i < listeners.size() && listeners[i]->Release(event))
            return true;

    if (Input_Interact().IsEvent(event)) {
        // Dragging ends with the button, whether or not a transform handles the release.
        InternalPointingDeviceDragging = false;
        if (PointingDeviceRelease())
            return true;
    }
    return false;
}

bool TTarnViewport::Motion(const TInputMotion& event)
{
    const bool handled = TTarnScreenEffects::Motion(event);
    if (handled || FItems->Paused)
        return handled;

    // The container learns of the new position only after the motion; the mouse ray follows it now.
    ClearMouseRayHit();
    // MousePosition prefers this value to the container's, so it has to be set before
    // PointingDeviceMove casts the mouse ray.
    const TScopedValue<std::optional<TVector2>> moving(FMotionPosition, event.Position);

    // A press that a sensor took stays the sensor's until the release, however far the pointer goes: only a press
    // that none took moves the camera.
    PointingDeviceMove();
    return handled;
}

// Gives container coordinates, or nothing when the viewport is in no container.
std::optional<TVector2> TTarnViewport::MousePosition() const
{
    if (!Container())
        return std::nullopt;
    // The pointer is locked in the middle while the navigation looks around with it.
    if (auto* mouseLook = dynamic_cast<TTarnMouseLookNavigation*>(Navigation());
        mouseLook && mouseLook->InternalUsingMouseLook())
        return RenderRect().Center();
    return FMotionPosition ? *FMotionPosition : Container()->MousePosition();
}

// The mouse ray.

void TTarnViewport::ClearMouseRayHit()
{
    // The hit is dropped together with its observers, and the flag makes the next MouseRayHit cast
    // again. Without the flag, an empty hit would be taken for a ray that hit nothing.
    SetMouseRayHit(std::nullopt);
    FMouseRayHitValid = false;
}

// Keeps one observer for each node of the hit, so that freeing any item on the hit path drops the
// whole hit. The old observers go first, as they watch the items of the hit being replaced.
void TTarnViewport::SetMouseRayHit(std::optional<TRayCollision> hit)
{
    FHitObservers.clear();
    FMouseRayHit = std::move(hit);
    if (!FMouseRayHit)
        return;
    FHitObservers.reserve(FMouseRayHit->Nodes.size());
    for (const TRayCollisionNode& node : FMouseRayHit->Nodes)
        FHitObservers.emplace_back(node.Item, Bind<&TTarnViewport::HitItemFreed>(this));
}

// Called when an item of the cached hit is freed. Clearing the flag also tells an event loop that
// is running that its copied nodes may name items that are gone; the leftover observers are
// cleared by the next SetMouseRayHit.
void TTarnViewport::HitItemFreed(TTarnComponent&)
{
    // The observers cannot go while one of them is being called.
    FMouseRayHitValid = false;
    FMouseRayHit.reset();
}

// The pointer leads into the cache and ends with the next ClearMouseRayHit, recast or freed item,
// so callers that run handlers copy the hit first.
const TRayCollision* TTarnViewport::MouseRayHit()
{
    if (!FMouseRayHitValid) {
        // Set before the work, so that a ray that hits nothing, or cannot be cast, is remembered
        // too and not tried again at each call.
        FMouseRayHitValid = true;
        TTarnCamera* camera = InternalCamera();
        const std::optional<TVector2> position = MousePosition();
        // PositionToRay throws for an empty viewport, so the size is tested here and such a
        // viewport simply has no hit.
        if (!IsDestroying() && EffectiveWidth() != 0 && EffectiveHeight() != 0 && position && camera &&
            camera->ExistsInRoot()) {
            // FMouseRay is kept beside the hit because FakeRayCollisionNode needs the ray even
            // when it hit nothing.
            FMouseRay = PositionToRay(*position, true);
            SetMouseRayHit(CameraRayCollision(FMouseRay.Origin, FMouseRay.Direction));
        } else {
            SetMouseRayHit(std::nullopt);
        }
    }
    return FMouseRayHit ? &*FMouseRayHit : nullptr;
}

TTarnTransform* TTarnViewport::TransformUnderMouse()
{
    const TRayCollision* hit = MouseRayHit();
    return hit ? hit->Transform() : nullptr;
}

// Looks only at the front node of the hit, and gives null when that node carries no triangle. The
// pointer leads into the cached hit and lasts no longer than it.
const TTriangle* TTarnViewport::TriangleHit()
{
    const TRayCollision* hit = MouseRayHit();
    if (!hit || hit->Nodes.empty() || !hit->Nodes.front().Triangle)
        return nullptr;
    return &*hit->Nodes.front().Triangle;
}

bool TTarnViewport::MouseRayHitContains(const TTarnTransform& transform)
{
    const TRayCollision* hit = MouseRayHit();
    // IndexOfItem gives an optional, so what counts is whether it holds an index; an item at index
    // 0 is contained too.
    return hit && hit->IndexOfItem(transform);
}

// Casts its own ray and leaves the cached mouse hit alone. A maxDistance of zero or less means no
// limit: with 5, a hit at distance 7 gives null, with 0 it is returned.
TTarnTransform* TTarnViewport::TransformHit(const TVector2& position, bool containerCoordinates, float maxDistance)
{
    const TRay ray = PositionToRay(position, containerCoordinates);
    const std::optional<TRayCollision> hit = CameraRayCollision(ray.Origin, ray.Direction);
    if (!hit || (maxDistance > 0 && hit->Distance > maxDistance))
        return nullptr;
    return hit->Transform();
}

// Pointing-device sensors.

TRayCollisionNode TTarnViewport::FakeRayCollisionNode(TTarnTransform& transform) const
{
    // Stands in for a real node when the ray missed the transform. It carries the last mouse ray
    // and no details of a hit.
    TRayCollisionNode node{.Item = &transform, .RayOrigin = FMouseRay.Origin, .RayDirection = FMouseRay.Direction};
    const TTarnTransform* parent = transform.Parent();
    if (transform.HasWorldTransform() && parent && parent->HasWorldTransform()) {
        // Handlers expect the ray in the space of the transform's parent, so it is converted when
        // both have a single world transform; otherwise it stays in world space and a warning is
        // written.
        node.RayOrigin = parent->WorldToLocal(FMouseRay.Origin);
        node.RayDirection = parent->WorldToLocalDirection(FMouseRay.Direction);
    } else {
        WritelnWarning("",
                       "TODO: Item {}({}) is not part of World, or is present in the World multiple times. "
                       "PointingDeviceXxx events will receive ray in world coordinates, while they should be in local.",
                       transform.Name(), transform.ClassName());
    }
    return node;
}

// Offers the press to the nodes in their order until one handles it, and captures that item. Items
// that do not exist at the moment are passed over.
bool TTarnViewport::PressOnHit(const TRayCollision& hit)
{
    for (size_t i = 0; i < hit.Nodes.size(); ++i) {
        TTarnTransform& item = *hit.Nodes[i].Item;
        const bool handled = item.Exists() && item.PointingDevicePress(hit.Nodes[i], hit.Distance);
        if (handled) {
            // The handler may have moved the item out of this world; then it is not captured,
            // though the press still counts as handled.
            if (item.World() == FItems.Get())
                SetCapturePointingDevice(&item);
            return true;
        }
        // The handler may have changed the world, and with it the hit.
        if (!FMouseRayHitValid || i + 1 > hit.Nodes.size())
            return false;
    }
    return false;
}

// Tries what lies exactly under the pointer, then, with ApproximateActivation, points around it.
// The failure notice comes only after both have found no taker.
bool TTarnViewport::PointingDevicePress()
{
    bool handled = false;
    if (const TRayCollision* hit = MouseRayHit()) {
        // A copy: the handlers may replace the viewport's hit.
        const TRayCollision pressed = *hit;
        handled = PressOnHit(pressed);
    }

    if (!handled && ApproximateActivation) {
        if (const std::optional<TVector2> position = MousePosition()) {
            // Searches in growing squares, so that a nearer target is tried first. Around a
            // pointer at (300, 200), the first round tries (275, 175), (275, 225), (325, 225),
            // (325, 175) and then the middles of the sides, such as (300, 175).
            for (const float d : {25.0f, 50.0f, 100.0f, 200.0f}) {
                const TVector2 offsets[] = {{-d, -d}, {-d, d}, {d, d}, {d, -d}, {0, -d}, {0, d}, {-d, 0}, {d, 0}};
                for (const TVector2& offset : offsets) {
                    const TRay ray = PositionToRay(*position + offset, true);
                    if (const std::optional<TRayCollision> hit = CameraRayCollision(ray.Origin, ray.Direction)) {
                        // Worked out again if a handler changed the world, so that a change during this try shows.
                        MouseRayHit();
                        if (PressOnHit(*hit)) {
                            handled = true;
                            break;
                        }
                    }
                }
                if (handled)
                    break;
            }
        }
    }

    if (!handled)
        PointingDevicePressFailed();
    return handled;
}

void TTarnViewport::PointingDevicePressFailed()
{
    SoundEngine().Play(stPlayerInteractFailed);
}

bool TTarnViewport::PointingDeviceRelease()
{
    const TRayCollision* hit = MouseRayHit();
    // Copied because the handlers below may replace or drop the cached hit.
    const std::optional<TRayCollision> released = hit ? std::optional(*hit) : std::nullopt;
    const float distance = released ? released->Distance : FarAway;

    if (TTarnTransform* capture = FCapturePointingDevice) {
        const std::optional<size_t> index = released ? released->IndexOfItem(*capture) : std::nullopt;
        // The captured transform gets its own node if the ray still hits it, and a made-up one
        // otherwise, so that a press is followed by a release even when the pointer has left the
        // transform.
        const TRayCollisionNode node = index ? released->Nodes[*index] : FakeRayCollisionNode(*capture);
        const bool handled = capture->Exists() && capture->PointingDeviceRelease(node, distance, false);
        SetCapturePointingDevice(nullptr);
        if (handled)
            return true;
    }

    if (released)
        for (const TRayCollisionNode& node : released->Nodes) {
            if (node.Item != FCapturePointingDevice.Get() && node.Item->Exists() &&
                node.Item->PointingDeviceRelease(node, distance, false))
                return true;
            // A handler has changed the world, so the remaining nodes can no longer be relied on.
            if (!FMouseRayHitValid)
                break;
        }
    return false;
}

// The capture is asked first, then the nodes of the hit in order. The result says whether one of
// them handled the move.
bool TTarnViewport::PointingDeviceMove()
{
    const TRayCollision* hit = MouseRayHit();
    const std::optional<TRayCollision> moved = hit ? std::optional(*hit) : std::nullopt;
    const float distance = moved ? moved->Distance : FarAway;

    TTarnTransform* capture = FCapturePointingDevice;
    if (capture) {
        const std::optional<size_t> index = moved ? moved->IndexOfItem(*capture) : std::nullopt;
        const TRayCollisionNode node = index ? moved->Nodes[*index] : FakeRayCollisionNode(*capture);
        const bool handled = capture->Exists() && capture->PointingDeviceMove(node, distance);
        // Stops here also when the handler invalidated the hit, because the nodes copied in moved
        // may then be out of date.
        if (handled || !FMouseRayHitValid)
            return handled;
    }

    if (moved)
        for (const TRayCollisionNode& node : moved->Nodes) {
            if (node.Item != capture && node.Item->Exists() && node.Item->PointingDeviceMove(node, distance))
                return true;
            if (!FMouseRayHitValid)
                return false;
        }

    // So that the main scene learns that the pointer has left its shapes.
    TTarnScene* scene = MainScene();
    // Skipped when the main scene is the capture or lies on the hit path, as it was already
    // offered the move above. Its answer does not change the result.
    if (scene && scene != capture && !(moved && moved->IndexOfItem(*scene)) && scene->Exists())
        scene->PointingDeviceMove(FakeRayCollisionNode(*scene), distance);
    return false;
}

void TTarnViewport::SetCapturePointingDevice(TTarnTransform* transform)
{
    FCapturePointingDevice = transform;
}

// Collisions of the navigation.

void TTarnViewport::SetAvoidNavigationCollisions(TTarnTransform* transform)
{
    FAvoidNavigationCollisions = transform;
}

bool TTarnViewport::UseAvoidNavigationCollisions() const
{
    // A transform that was taken out of this world, or put into another one, no longer counts as
    // avoided.
    return FAvoidNavigationCollisions && FAvoidNavigationCollisions->World() == FItems.Get();
}

// The avoided transform is skipped here too, so pointer rays pass through it and reach what lies
// behind.
std::optional<TRayCollision> TTarnViewport::CameraRayCollision(const TVector3& origin, const TVector3& direction)
{
    const TAvoidedHidden hidden(UseAvoidNavigationCollisions() ? FAvoidNavigationCollisions.Get() : nullptr);
    return FItems->WorldRay(origin, direction);
}

// Tells whether a fall from oldPos could never land on anything. The axis with the largest change
// is taken as the falling axis, and along it a position above the box is still fine. With a box
// from 0 to 10 on each axis and a fall along Y, (5, 50, 5) gives false, while (5, -1, 5) and (12,
// 5, 5) give true.
bool TTarnViewport::OutsideWorldBox(const TVector3& oldPos, const TVector3& newPos) const
{
    const TBox3D box = ItemsBoundingBox();
    // An empty world has no bounds to compare with, so the fall is not stopped on this ground.
    if (box.IsEmpty())
        return false;
    const int gravity = MaxAbsVectorCoord(newPos - oldPos);
    for (int axis = 0; axis < 3; ++axis) {
        if (oldPos[axis] < box.Data[0][axis])
            return true;
        if (axis != gravity && oldPos[axis] > box.Data[1][axis])
            return true;
    }
    return false;
}

std::optional<TVector3> TTarnViewport::InternalNavigationMoveAllowed(TTarnNavigation&, const TVector3& oldPos,
                                                                     const TVector3& proposedNewPos, float radius,
                                                                     bool becauseOfGravity)
{
    // Applies to gravity only, so the user can still move the camera freely outside the box.
    if (becauseOfGravity && PreventInfiniteFallingDown && OutsideWorldBox(oldPos, proposedNewPos))
        return std::nullopt;

    const TAvoidedHidden hidden(UseAvoidNavigationCollisions() ? FAvoidNavigationCollisions.Get() : nullptr);
    // The boxes are cubes around the sphere: radius 0.5 at (1, 2, 3) gives (0.5, 1.5, 2.5) to
    // (1.5, 2.5, 3.5).
    const TVector3 half{radius, radius, radius};
    const TMove move{.OldPos = oldPos,
                     .NewPos = proposedNewPos,
                     .Radius = radius,
                     .OldBox = {oldPos - half, oldPos + half},
                     .NewBox = {proposedNewPos - half, proposedNewPos + half}};
    return FItems->WorldSlidingMoveAllowed(move);
}

std::optional<THeightCollision> TTarnViewport::InternalNavigationHeight(TTarnNavigation&, const TVector3& position)
{
    const TAvoidedHidden hidden(UseAvoidNavigationCollisions() ? FAvoidNavigationCollisions.Get() : nullptr);
    return FItems->WorldHeight(position);
}

// Positions.

void TTarnViewport::RequireSize()
{
    if (EffectiveWidth() == 0 || EffectiveHeight() == 0)
        throw EError("Cannot use TTarnViewport.PositionToXxx when viewport has effectively empty size. The typical "
                     "solution is to add TTarnViewport to some UI hierarchy, like "
                     "\"Window.Container.InsertFront(MyViewport)\", although you could also set "
                     "TTarnViewport.Width/Height explicitly.");
    EnsureCameraDetected();
    // Worked out anew, so that conversions between frames follow the present size and camera and
    // not those of the last rendering.
    FProjection = CalculateProjection();
}

TVector2 TTarnViewport::ContainerPosition(const TVector2& position, bool containerCoordinates) const
{
    return containerCoordinates ? position : LocalToContainerPosition(position);
}

TRay TTarnViewport::PositionToRay(const TVector2& position, bool containerCoordinates)
{
    RequireSize();
    TRay ray =
        InternalCamera()->CustomRay(RenderRect(), ContainerPosition(position, containerCoordinates), FProjection);
    ray.Direction = ray.Direction.Normalize();
    return ray;
}

std::optional<TVector3> TTarnViewport::PositionToCameraPlane(const TVector2& position, bool containerCoordinates,
                                                             float depth)
{
    const TRay ray = PositionToRay(position, containerCoordinates);
    // Normalized so that depth is a distance in world units along the view.
    const TVector3 direction = InternalCamera()->WorldView().Direction.Normalize();
    const TVector3 onPlane = ray.Origin + direction * depth;
    // The plane faces the camera and passes through onPlane. For an origin (0, 0, 10), direction
    // (0, 0, -1) and depth 4, onPlane is (0, 0, 6) and the plane is (0, 0, -1, 6), which is zero
    // where Z is 6.
    if (const std::optional<TRayHit> hit =
            TryPlaneRayIntersection(Vector4(direction, -DotProduct(onPlane, direction)), ray))
        return hit->Point;
    return std::nullopt;
}

// The plane is the one where the given coordinate equals value. A ray that does not meet it gives
// no point.
std::optional<TVector3> TTarnViewport::PositionToWorldPlane(const TVector2& position, bool containerCoordinates,
                                                            int coordinate, float value)
{
    const TRay ray = PositionToRay(position, containerCoordinates);
    if (const std::optional<TRayHit> hit = TrySimplePlaneRayIntersection(coordinate, value, ray))
        return hit->Point;
    return std::nullopt;
}

TVector2 TTarnViewport::PositionTo2DWorld(const TVector2& position, bool containerCoordinates)
{
    RequireSize();
    const TVector2 local = containerCoordinates ? ContainerToLocalPosition(position) : position;
    const TFloatRectangle& dimensions = FProjection.Dimensions;
    // Maps the position linearly onto the projection's rectangle. With a viewport 800 wide, Left
    // -400 and Width 800, a local X of 200 becomes -400 + 200 / 800 * 800 = -200 in camera space.
    const TVector3 eye{dimensions.Left + local.X / EffectiveWidth() * dimensions.Width,
                       dimensions.Bottom + local.Y / EffectiveHeight() * dimensions.Height, 0};
    return InternalCamera()->MatrixInverse().MultPoint(eye).XY();
}

TVector2 TTarnViewport::PositionFrom2DWorld(const TVector2& worldPoint, bool containerCoordinates)
{
    RequireSize();
    // The inverse path of PositionTo2DWorld: into camera space first, then from the projection's
    // rectangle to the viewport's size. The point is taken at Z 0.
    const TVector3 eye = InternalCamera()->Matrix().MultPoint(Vector3(worldPoint, 0));
    const TFloatRectangle& dimensions = FProjection.Dimensions;
    const TVector2 local{(eye.X - dimensions.Left) / dimensions.Width * EffectiveWidth(),
                         (eye.Y - dimensions.Bottom) / dimensions.Height * EffectiveHeight()};
    return containerCoordinates ? LocalToContainerPosition(local) : local;
}

TVector2 TTarnViewport::PositionFromWorld(const TVector3& worldPoint)
{
    RequireSize();
    const TVector4 clip = InternalCamera()->ProjectionMatrix() * InternalCamera()->Matrix() * Vector4(worldPoint, 1);
    // Dividing by W gives -1 to 1 across the view, which is scaled to the size: in a viewport 800
    // wide, -1 gives 0, 0 gives 400 and 1 gives 800. The result is in the viewport's own
    // coordinates.
    return {(clip.X / clip.W + 1) / 2 * EffectiveWidth(), (clip.Y / clip.W + 1) / 2 * EffectiveHeight()};
}

} // namespace tarn
