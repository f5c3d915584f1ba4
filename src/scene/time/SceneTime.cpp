/*
 * Drives a scene's clock and hands animation requests to the part that carries them out. Once a
 * frame, Update deals with the camera and the viewpoint transition and then moves the time by the
 * scaled frame length; the changes of time end in the Clock part, as Advance, Reset or Rewind. The
 * animation methods find time sensors by name or index and leave playing, stopping and posing to
 * the Animations part. The auto animation is built on those same methods.
 */
#include "base/time/FrameProfiler.h"
#include "base/time/FramesPerSecond.h"
#include "base/time/Timer.h"
#include "scene/SceneCore.h"
#include "scene/SceneParts.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

namespace tarn {

// What a scene offers of its clock and its animations.

namespace {

/// Since 1970 began in the local time zone.
double LocalSecondsNow()
{
    const std::time_t now = TarnNow();
    std::tm local = {};
    localtime_r(&now, &local);
    // tm_gmtoff is the zone's offset east of UTC in seconds, with daylight saving: at UTC+2 it
    // adds 7200.
    return static_cast<double>(now + local.tm_gmtoff);
}

} // namespace

void TTarnSceneCore::SetProcessEvents(bool process)
{
    if (process == FProcessEvents)
        return;

    // Scripts are ready before the first event, and say goodbye while events still go.
    if (process) {
        // Set before the two calls, so that they already run with the flag on; the other branch
        // clears it last, for the same reason.
        FProcessEvents = true;
        UpdateScripts();
        InternalCameraChanged();
    } else {
        FParts->Scripts.StopAll();
        PointingDeviceClear();
        FProcessEvents = false;
    }
}

void TTarnSceneCore::UpdateScripts()
{
    InChangesSchedule([&] {
        FParts->Scripts.StopDeparted();
        FParts->Scripts.Start(FParts->Nodes.Scripts);
    });
}

TRemoveType TTarnSceneCore::Update(float secondsPassed)
{
    const TRemoveType removal = TTarnTransform::Update(secondsPassed);

    // A scene that stands at several places is updated at each.
    const int64_t frame = TFramesPerSecond::FrameId();
    // The frame is recorded only for a scene that exists. When a scene is reached a second time in
    // frame 7, the stored id is already 7 and its time does not advance twice, though its
    // transform was updated both times.
    if (!Exists() || std::exchange(FLastUpdateFrameId, frame) == frame)
        return removal;

    const TFrameMetricScope metric(TFrameMetric::fmUpdateScene);
    if (FParts->CameraSensors.MainCameraMoved())
        InternalCameraChanged();
    FParts->Viewpoints.TransitionGoesOn();
    // At speed 2, a frame of 0.02 seconds moves the scene by 0.04. A speed of 0 or less moves
    // nothing, as Advance ignores such an increase.
    if (TimePlaying)
        IncreaseTime(TimePlayingSpeed * secondsPassed);
    return removal;
}

double TTarnSceneCore::Time() const
{
    return FParts->Clock.Seconds();
}

// Changes the clock: each call adds a tick, so events within the same second still get different
// times.
TX3DTime TTarnSceneCore::NextEventTime()
{
    return FParts->Clock.NextEventTime();
}

// A time that is not later than the present one is ignored by Advance; going back takes ResetTime
// or RewindTo.
void TTarnSceneCore::SetTime(double time)
{
    FParts->Clock.Advance(time, time - Time());
}

void TTarnSceneCore::IncreaseTime(double increase)
{
    // The increase is passed as it came. SetTime would get it back as a difference of large
    // numbers: near 1.7e9 seconds, neighbouring doubles lie about 2.4e-7 apart.
    FParts->Clock.Advance(Time() + increase, increase);
}

void TTarnSceneCore::ResetTime(double time)
{
    FParts->Clock.Reset(time);
}

void TTarnSceneCore::RewindTo(double time)
{
    FParts->Clock.Rewind(time);
}

// Goes to a given time without the frame check, TimePlaying or the playing speed that Update
// applies.
void TTarnSceneCore::UpdateTo(double time)
{
    if (FParts->CameraSensors.MainCameraMoved())
        InternalCameraChanged();
    SetTime(time);
}

void TTarnSceneCore::ResetTimeAtLoad()
{
    ResetTimeAtLoad(NavigationInfoStack().Top());
}

// A null boundInfo counts as no wish for an origin of 0. The node is asked first, so its wish goes
// before TimeFromZeroAtLoad. FTimeAtLoad keeps the chosen start.
void TTarnSceneCore::ResetTimeAtLoad(const TNavigationInfoNode* boundInfo)
{
    if (boundInfo && boundInfo->TimeOriginAtLoad()) {
        FTimeAtLoad = 0;
    } else if (TimeFromZeroAtLoad) {
        // Before any event of the load, which then carries the time from 0.
        FParts->Clock.EndRunsOverBy(LocalSecondsNow());
        FTimeAtLoad = 0;
    } else {
        FTimeAtLoad = LocalSecondsNow();
    }
    ResetTime(FTimeAtLoad);
}

uint32_t TTarnSceneCore::AnimateSkipTicks() const
{
    return FParts->Clock.SkipTicks();
}

void TTarnSceneCore::SetAnimateSkipTicks(uint32_t count)
{
    FParts->Clock.SetSkipTicks(count);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): both are moved into the map.
void TTarnSceneCore::RegisterCompiledScript(std::string handlerName, TCompiledScriptHandler handler)
{
    // The first handler of a name stays: registering the name again changes nothing.
    FParts->CompiledScripts.try_emplace(std::move(handlerName), std::move(handler));
}

void TTarnSceneCore::ExecuteCompiledScript(std::string_view handlerName, const TX3DField* receivedValue)
{
    // An unknown name is ignored and uses up no event time.
    const auto found = FParts->CompiledScripts.find(handlerName);
    if (found != FParts->CompiledScripts.end())
        found->second(receivedValue, NextEventTime());
}

// Animations.

std::span<const TNamedAnimation> TTarnSceneCore::AnimationsList() const
{
    return FParts->Animations.List();
}

TTimeSensorNode* TTarnSceneCore::AnimationTimeSensor(std::string_view name) const
{
    return FParts->Animations.Find(name);
}

TTimeSensorNode* TTarnSceneCore::AnimationTimeSensor(int index) const
{
    // An index outside the list gives null: of 3 animations, -1 fails the first test and 3 the
    // second.
    return index >= 0 && size_t(index) < AnimationsList().size() ? AnimationsList()[index].TimeSensor : nullptr;
}

double TTarnSceneCore::AnimationDuration(std::string_view name) const
{
    // The duration is that of one cycle, whether or not the animation loops; an unknown name gives
    // 0.
    const TTimeSensorNode* sensor = AnimationTimeSensor(name);
    return sensor ? sensor->FdCycleInterval.Value() : 0;
}

TTimeSensorNode* TTarnSceneCore::CurrentAnimation() const
{
    return FParts->Animations.Current();
}

bool TTarnSceneCore::PlayAnimation(const TPlayAnimationParameters& parameters)
{
    return FParts->Animations.Play(parameters);
}

bool TTarnSceneCore::PlayAnimation(std::string_view name, bool loop, bool forward)
{
    // Only a change from an animation that is still playing gets a transition; otherwise the new
    // one starts with a duration of 0.
    const double transition = FParts->Animations.IsPlaying() ? DefaultAnimationTransition : 0;
    return PlayAnimation(
        {.Name = std::string(name), .Loop = loop, .Forward = forward, .TransitionDuration = transition});
}

void TTarnSceneCore::StopAnimation(bool disableStopNotification)
{
    FParts->Animations.Stop(disableStopNotification);
}

void TTarnSceneCore::ResetAnimationState()
{
    FParts->Animations.ResetState();
}

bool TTarnSceneCore::ForceAnimationPose(std::string_view name, double timeInAnimation, bool loop, bool forward)
{
    TTimeSensorNode* sensor = AnimationTimeSensor(name);
    if (sensor)
        FParts->Animations.ForcePose(*sensor, timeInAnimation, loop, forward);
    return sensor != nullptr;
}

void TTarnSceneCore::ForceInitialAnimationPose()
{
    FParts->Animations.ForceInitialPose();
}

void TTarnSceneCore::SetAutoAnimation(std::string name)
{
    // Setting the same name again does not restart the animation.
    if (FAutoAnimation == name)
        return;
    FAutoAnimation = std::move(name);
    UpdateAutoAnimation(true);
}

void TTarnSceneCore::SetAutoAnimationLoop(bool loop)
{
    if (std::exchange(FAutoAnimationLoop, loop) != loop)
        UpdateAutoAnimation(true);
}

// While the scene loads this does nothing, but the name and the loop flag stay stored for a later
// call. Without a name, what plays is stopped only if stopIfNone is set, as both setters do.
void TTarnSceneCore::UpdateAutoAnimation(bool stopIfNone)
{
    if (IsLoading())
        return;

    if (!FAutoAnimation.empty()) {
        if (PlayAnimation(FAutoAnimation, FAutoAnimationLoop))
            ForceInitialAnimationPose();
    } else if (stopIfNone) {
        StopAnimation();
        ResetAnimationState();
    }
}

} // namespace tarn
