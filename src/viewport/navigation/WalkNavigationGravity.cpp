/*
 * Keeps a walking camera at its preferred height over whatever lies below it. UpdateGravity runs
 * once per time step: it measures the height into FAbove, derives the ground flags and then tries
 * the steps in a fixed order, where the first one that returns true ends the chain. Jumping
 * therefore suspends growing and falling, and the tilt, toppling and bobbing settle only when the
 * height needs no correction. Jump and FallOnTheGround merely set flags that later updates act on.
 * The fall's speed, start and rotation persist between updates.
 */
#include "base/Random.h"
#include "base/Scalar.h"
#include "math/Directions.h"
#include "math/Line.h"
#include "viewport/navigation/WalkNavigation.h"

#include <cmath>
#include <limits>
#include <numbers>

// The gravity half of walk navigation: the height above the ground, growing back to it, falling, jumping, crouching,
// head bobbing and the end of a fall.

namespace tarn {
namespace {

constexpr float Degrees = std::numbers::pi_v<float> / 180;

// A camera without a world transform is measured by its own translation.
TVector3 WorldPosition(const TTarnCamera& camera)
{
    return camera.HasWorldTransform() ? camera.WorldTranslation() : camera.Translation();
}

} // namespace

// With no ground below, the largest float makes every comparison see a camera far too high:
// GrowStep declines, FallStep falls and Jump refuses.
float TTarnWalkNavigation::AboveHeight() const
{
    return FAbove ? FAbove->AboveHeight : std::numeric_limits<float>::max();
}

// The pointer leads into FAbove, so the next QueryHeight may invalidate it.
const TTriangle* TTarnWalkNavigation::AboveGround() const
{
    return FAbove && FAbove->AboveGround ? &*FAbove->AboveGround : nullptr;
}

float TTarnWalkNavigation::RealPreferredHeightNoHeadBobbing() const
{
    return FIsCrouching ? FPreferredHeight * FCrouchHeight : FPreferredHeight;
}

float TTarnWalkNavigation::RealPreferredHeight() const
{
    const float height = RealPreferredHeightNoHeadBobbing();
    if (!UseHeadBobbing())
        return height;
    // A triangle wave: lowest at whole phases, highest at half phases.
    const float phase = FHeadBobbingPosition - std::floor(FHeadBobbingPosition);
    // With a height of 2 and FHeadBobbing of 0.05 the result swings between 1.9 and 2.1; phase
    // 0.25 gives a wave of 0, hence exactly 2.
    const auto wave =
        static_cast<float>(phase <= 0.5f ? MapRange(phase, 0, 0.5, -1, 1) : MapRange(phase, 0.5, 1, 1, -1));
    return height + wave * height * FHeadBobbing;
}

// Only ever raises the height, and applies the crouching limit even while standing. A radius of
// 0.1, FCrouchHeight 0.5 and FHeadBobbing 0.05 give a minimum of 0.101 / 0.475, about 0.213. The
// divisor requires a positive FCrouchHeight and FHeadBobbing below 1.
void TTarnWalkNavigation::CorrectPreferredHeight()
{
    // The collision sphere must fit below the camera at the lowest that crouching and bobbing take it.
    FPreferredHeight = std::max(FPreferredHeight, Radius() * 1.01f / (FCrouchHeight * (1 - FHeadBobbing)));
}

void TTarnWalkNavigation::ChangePreferredHeight(float secondsPassed, float direction)
{
    FPreferredHeight += direction * FMoveSpeed * secondsPassed * 0.2f;
    CorrectPreferredHeight();
}

std::optional<TVector3> TTarnWalkNavigation::MoveAllowed(const TVector3& oldPos, TVector3 proposedNewPos,
                                                         bool becauseOfGravity, bool checkClimbHeight)
{
    std::optional<TVector3> newPos =
        TTarnMouseLookNavigation::MoveAllowed(oldPos, proposedNewPos, becauseOfGravity, checkClimbHeight);
    // The climb limit needs gravity, a known ground and a nonzero FClimbHeight; zero means no
    // limit.
    if (!newPos || !FGravity || !checkClimbHeight || FClimbHeight == 0 || !FAbove ||
        FAbove->AboveHeight <= FClimbHeight)
        return newPos;

    if (const std::optional<THeightCollision> there = Height(*newPos)) {
        const TVector3 gravityUp = Camera().GravityUp();
        // How much higher the ground is at the new place. FAbove stands for the height at oldPos,
        // so it must have been measured there. Going from 2 above the ground to 1.8 while the
        // camera itself rises 0.3 gives 2 - 1.8 + 0.3 = 0.5.
        const float rise =
            FAbove->AboveHeight - there->AboveHeight - (DotProduct(gravityUp, oldPos) - DotProduct(gravityUp, *newPos));
        if (rise > FClimbHeight)
            return std::nullopt;
    }
    return newPos;
}

void TTarnWalkNavigation::QueryHeight()
{
    FAbove = Height(WorldPosition(Camera()));
}

bool TTarnWalkNavigation::Jump()
{
    if (FIsJumping || FFalling || !FGravity)
        return false;
    // The stored height may date from before the camera last moved.
    QueryHeight();
    // Already in the air.
    if (AboveHeight() > RealPreferredHeight() + RealPreferredHeightMargin())
        return false;
    FIsJumping = true;
    FJumpHeight = 0;
    return true;
}

void TTarnWalkNavigation::FallOnTheGround()
{
    FFallingOnTheGround = true;
    FFallingOnTheGroundClockwise = RandomBoolean();
}

void TTarnWalkNavigation::UpdateGravity(float secondsPassed)
{
    // Several steps can clear FFalling, so comparing before and after reports each end of a fall
    // from one place.
    const bool wasFalling = FFalling;
    if (FGravity) {
        QueryHeight();
        const float height = RealPreferredHeightNoHeadBobbing();
        const float bobbing = height * FHeadBobbing;
        // Both extremes of the bobbing count as standing, with one percent to spare: height 2 and
        // bobbing 0.1 accept 1.881 to 2.121.
        FIsOnTheGround = FAbove && (height - bobbing) * 0.99f <= FAbove->AboveHeight &&
                         FAbove->AboveHeight <= (height + bobbing) * 1.01f;
        FIsWalkingOnTheGround = FMovedHorizontally && FIsOnTheGround;

        if (!JumpStep(secondsPassed) && !GrowStep(secondsPassed) && !FallStep(secondsPassed) &&
            !FallingEffectSettle(secondsPassed) && !FallingOnTheGroundStep(secondsPassed))
            HeadBobbingSettle(secondsPassed);
    } else {
        FFalling = false;
        FallingEffectSettle(secondsPassed);
    }
    if (wasFalling && !FFalling)
        NotifyFallEnd();
}

// FJumpHeight sums the steps. With a distance of 1, FJumpTime 0.5 and updates of 0.125 s each step
// is 0.25; the fourth reaches 1, and the fifth exceeds it and ends the jump without moving.
bool TTarnWalkNavigation::JumpStep(float secondsPassed)
{
    if (!FIsJumping)
        return false;
    // A constant speed up, after which gravity brings the camera down by falling.
    const float step = MaxJumpDistance() * secondsPassed / FJumpTime;
    FJumpHeight += step;
    if (FJumpHeight > MaxJumpDistance())
        FIsJumping = false;
    else
        Move(GravityUpLocal() * step, false, false);
    return true;
}

bool TTarnWalkNavigation::GrowStep(float secondsPassed)
{
    const float target = RealPreferredHeight();
    if (target - RealPreferredHeightMargin() <= AboveHeight())
        return false;
    // Capped at the missing height, so growing cannot overshoot and set off a fall.
    const float step = std::min(FMoveSpeed * FMoveVerticalSpeed * FGrowSpeed * secondsPassed, target - AboveHeight());
    Move(GravityUpLocal() * step, true, false);
    FallingEffectSettle(secondsPassed);
    return true;
}

bool TTarnWalkNavigation::FallStep(float secondsPassed)
{
    const float target = RealPreferredHeight();
    if (target + RealPreferredHeightMargin() >= AboveHeight()) {
        FFalling = false;
        return false;
    }
    // A new fall must not inherit the speed that the last one reached.
    if (!FFalling)
        FFallSpeed = FallSpeedStart;

    // Never below the preferred height.
    const float step = std::min(FMoveSpeed * FMoveVerticalSpeed * FFallSpeed * secondsPassed, AboveHeight() - target);
    TTarnCamera& camera = Camera();
    const TVector3 before = camera.Translation();
    const TVector3 move = GravityUpLocal() * -step;
    const TVector3 after = before + move;
    // Over nothing the speed grows for ever; the fall ends where the camera's numbers would overflow.
    const bool finite = TVector3::All([&](int axis) { return std::isfinite(after[axis]); });
    // A refused move, or a step too small to change the coordinates, also ends the fall. Returning
    // false lets the settling steps run in the same update.
    if (!finite || !Move(move, true, false) || camera.Translation() == before) {
        FFalling = false;
        return false;
    }
    if (!FFalling) {
        FFallStart = before;
        FFallSpeed = FallSpeedStart;
        FFalling = true;
    }

    // Less than a tenth above the target counts as landed: for a target of 2, anything under 2.2.
    if (target * 1.1f > AboveHeight()) {
        FFalling = false;
        return true;
    }

    // The tilt starts past three times the initial speed and the turning past five. Each picks a
    // random direction once and keeps it, through its sign, until FallingEffectSettle resets it.
    if (FallingEffect && FFallSpeed > 3 * FallSpeedStart) {
        if (FFallSpeed > 5 * FallSpeedStart) {
            if (FFallRotateHorizontal == 0)
                FFallRotateHorizontal = RandomPlusMinus();
            RotateHorizontal(static_cast<float>(FFallRotateHorizontal) * 15 * secondsPassed * Degrees);
        }
        const float tilt = 50 * secondsPassed;
        if (FFallUpRotate < 0)
            FFallUpRotate -= tilt;
        else if (FFallUpRotate > 0)
            FFallUpRotate += tilt;
        else
            FFallUpRotate = static_cast<float>(RandomPlusMinus()) * tilt;
    }

    // The exponent makes growth independent of the frame rate: FallSpeedIncrease applies 50 times
    // a second, so once for an update of 0.02 s.
    if (FallSpeedIncrease != 1)
        FFallSpeed *= std::pow(FallSpeedIncrease, secondsPassed * 50);
    return true;
}

bool TTarnWalkNavigation::FallingEffectSettle(float secondsPassed)
{
    const bool settling = FFallRotateHorizontal != 0 || FFallUpRotate != 0;
    FFallRotateHorizontal = 0;
    if (FFallUpRotate != 0) {
        // Whole turns vanish at once, since they look the same, and the rest unwinds at 350
        // degrees a second. From 800 degrees, 0.1 s removes 720 + 35 and leaves 45.
        const float change = std::floor(std::abs(FFallUpRotate) / 360) * 360 + 350 * secondsPassed;
        FFallUpRotate =
            FFallUpRotate < 0 ? std::min(FFallUpRotate + change, 0.0f) : std::max(FFallUpRotate - change, 0.0f);
    }
    return settling;
}

bool TTarnWalkNavigation::FallingOnTheGroundStep(float secondsPassed)
{
    if (!FFallingOnTheGround)
        return false;
    TTarnCamera& camera = Camera();
    const TVector3 gravityUp = GravityUpLocal();
    const TVector3 up = camera.Up();
    const TVector3 direction = camera.Direction();
    const float angle = AngleRadBetweenVectors(up, gravityUp);
    constexpr float lying = std::numbers::pi_v<float> / 2;

    // The roll is over when the camera's up vector is perpendicular to gravity, within 0.01
    // radians. At 5 radians a second that takes about 0.31 s from upright.
    if (SameValue(angle, lying, 0.01f)) {
        FFallingOnTheGround = false;
    } else if (!VectorsParallel(direction, gravityUp)) {
        float change = std::min(5 * secondsPassed, std::abs(angle - lying));
        if (!FFallingOnTheGroundClockwise)
            change = -change;
        camera.SetView(direction, RotatePointAroundAxisRad(change, up, MakeVectorOrthogonal(direction, gravityUp)));
    }
    return true;
}

void TTarnWalkNavigation::HeadBobbingSettle(float secondsPassed)
{
    if (!UseHeadBobbing() || FHeadBobbingAdvanced)
        return;
    // Back to the bottom of the wave, whichever is nearer.
    const float phase = FHeadBobbingPosition - std::floor(FHeadBobbingPosition);
    // The small tolerance stops the correction near a whole phase. In 0.02 s a phase of 0.8 moves
    // to 0.9, and one of 0.3 to 0.2.
    if (phase > 0.5f && 1 - phase > 0.0001f)
        FHeadBobbingPosition += std::min(5 * secondsPassed, 1 - phase);
    else if (phase <= 0.5f && phase > 0.0001f)
        FHeadBobbingPosition -= std::min(5 * secondsPassed, phase);
}

void TTarnWalkNavigation::NotifyFallEnd()
{
    if (!OnFall)
        return;
    // Projecting both positions on the gravity axis leaves out sideways movement: a fall from
    // height 10 to height 4 reports 6 wherever it lands.
    const TVector3 gravityUp = GravityUpLocal();
    const TVector3 fallen = PointOnLineClosestToPoint(TVector3(), gravityUp, FFallStart) -
                            PointOnLineClosestToPoint(TVector3(), gravityUp, Camera().Translation());
    // Only a camera that ended lower than it started has fallen.
    if (!fallen.IsZero() && DotProduct(fallen.Normalize(), gravityUp) > 0)
        OnFall(*this, fallen.Length());
}

} // namespace tarn
