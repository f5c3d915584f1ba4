/*
 * Lists the named time sensors of a scene and takes one at a time through request, start, fade and
 * stop. Play and Stop leave a request, and StartRequested carries it out at a time step: it ends
 * the old sensor, restores the affected fields and begins the new one. WithTransition then wraps
 * the step of each clock and mixes in the replaced animation while the fade lasts. Stop
 * notifications run foreign code in the middle of this, which may make new requests or load
 * another model, so state is checked again after them.
 */
#include "scene/time/Animations.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "base/url/Uri.h"
#include "scene/SceneParts.h"
#include "scene/time/AffectedFields.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

namespace tarn {

void TAnimations::Collect(const TX3DRootNode& root)
{
    const TSceneNodes& nodes = FScene.InternalParts().Nodes;
    if (nodes.TimeSensors.empty())
        return;

    for (TTimeSensorNode* sensor : nodes.TimeSensors)
        Add(sensor->X3DName(), *sensor);

    // The imported names are hashed; sorting makes the list the same in every run.
    std::map<std::string, TTimeSensorNode*> imported;
    for (const auto& [alias, bound] : root.ImportedNames.Entries())
        if (auto* sensor = NodeCast<TTimeSensorNode>(bound.Node); sensor && nodes.Contains(*sensor))
            imported[alias] = sensor;
    for (const auto& [alias, sensor] : imported)
        Add(alias, *sensor);

    FAffectedFields = DetectAffectedFields(nodes.Routes());
    // A route may end outside the graph, at a node that nothing here keeps alive.
    std::erase_if(FAffectedFields, [&](TX3DField* field) { return !nodes.Contains(*field->ParentNode()); });
    // These are the values that ResetState brings back, so they must be saved before an animation
    // changes the fields.
    for (TX3DField* field : FAffectedFields)
        field->InternalSaveResetValue();
}

void TAnimations::Add(const std::string& name, TTimeSensorNode& sensor)
{
    if (name.empty())
        return;

    // With a repeated name the later sensor wins but keeps the earlier place in the list, so an
    // imported alias overrides a sensor of that name.
    const auto [entry, isNew] = FIndexes.try_emplace(name, FList.size());
    if (isNew)
        FList.push_back({name, &sensor});
    else
        FList[entry->second].TimeSensor = &sensor;
}

void TAnimations::Clear()
{
    // Must precede the reset of FPlaying, which is the only record of where the handler is
    // attached.
    if (FPlaying.Sensor)
        FPlaying.Sensor->EventIsActive.RemoveNotification(Bind<&TAnimations::IsActiveReceived>(this));

    FList.clear();
    FIndexes.clear();
    FAffectedFields.clear();
    FCurrent = nullptr;
    FRequest.reset();
    FPlaying = {};
    FPrevious = {};
}

TTimeSensorNode* TAnimations::Find(std::string_view name) const
{
    const auto found = FIndexes.find(name);
    return found == FIndexes.end() ? nullptr : FList[found->second].TimeSensor;
}

bool TAnimations::Play(const TPlayAnimationParameters& parameters)
{
    // While events are off, a time step starts the request but does not update the nodes.
    FScene.SetProcessEvents(true);

    // A transition starts from the animation that was asked for last. Applying that may rebuild the scene.
    if (parameters.TransitionDuration != 0 && Find(parameters.Name))
        ApplyRequestNow();

    // Looked up only now, as a sensor found before the request was applied may belong to a
    // replaced model.
    TTimeSensorNode* sensor = Find(parameters.Name);
    if (!sensor) {
        WritelnWarning("", "Animation \"{}\" not found on scene {} (loaded from {})", parameters.Name, FScene.Name(),
                       UriDisplay(FScene.Url()));
        return false;
    }

    // Changes at once, whereas FPlaying follows only when the request is carried out.
    FCurrent = sensor;
    FRequest = TRequest{sensor, parameters};
    return true;
}

void TAnimations::Stop(bool disableStopNotification)
{
    // Otherwise a waiting request is started first; if it were just overwritten, its own stop
    // notification would never be called.
    if (disableStopNotification)
        FPlaying.StopNotification = nullptr;
    else if (!ApplyRequestNow())
        return;

    FCurrent = nullptr;
    // A request with a null sensor, which means stop; an empty optional would mean that nothing is
    // asked.
    FRequest = TRequest();
}

/// False when a stop notification has made a new request meanwhile.
bool TAnimations::ApplyRequestNow()
{
    FScene.InChangesSchedule([&] {
        if (StartRequested())
            FScene.InternalParts().Clock.UpdateNodes(0, false);
    });

    if (FRequest)
        WritelnWarning("StopNotification callback of an old animation initialized another animation, bypassing the "
                       "CurrentAnimation. The StopAnimation will not actually stop the animation, and the "
                       "StopNotification callback of the CurrentAnimation is now overridden so we cannot call it "
                       "anymore.");
    return !FRequest;
}

bool TAnimations::StartRequested()
{
    if (!FRequest)
        return false;
    // Taken out before any notification runs, so a request made by one is kept for later and not
    // overwritten.
    TRequest request = *std::exchange(FRequest, std::nullopt);

    TTimeSensorNode* old = FPlaying.Sensor;
    FPrevious = {};
    if (old) {
        // As it played, which its stop gives back to the model.
        const bool loop = old->Loop();
        const bool forward = old->FractionIncreasing();
        End(*old);
        // The stop notification may have loaded another model.
        if (FPlaying.Sensor != old)
            return false;

        // A sensor that still runs would not start anew.
        if (request.Sensor == old)
            old->SetTime(FScene.Time(), 0, false);
        FPrevious = {old, loop, forward, old->ElapsedTime()};
    }

    // Neither a restart of the same animation nor a stop resets the fields. For another animation,
    // those that it does not drive would otherwise keep the last pose of the old one.
    const bool isOther = request.Sensor && request.Sensor != old;
    if (isOther)
        ResetState();
    Begin(std::move(request));
    return isOther;
}

void TAnimations::Begin(TRequest request)
{
    // A stop request leaves a null sensor here, and thus IsPlaying() false.
    FPlaying = {request.Sensor, FScene.Time(), request.Parameters.TransitionDuration};
    if (!request.Sensor)
        return;

    request.Sensor->Start(request.Parameters.Loop, request.Parameters.Forward, request.Parameters.InitialTime);
    request.Sensor->EventIsActive.AddNotification(Bind<&TAnimations::IsActiveReceived>(this));
    // Stored after the start, so nothing that Start sends can set it off.
    FPlaying.StopNotification = std::move(request.Parameters.StopNotification);
}

void TAnimations::End(TTimeSensorNode& sensor)
{
    sensor.Stop();
    // Covers a sensor that had already ended, or whose stop brought no event. If the event did
    // arrive, the notification is already spent.
    NotifyOfStop();
    sensor.EventIsActive.RemoveNotification(Bind<&TAnimations::IsActiveReceived>(this));
}

void TAnimations::NotifyOfStop()
{
    // Emptied before the call, so it runs once even if the callback leads back here. It is set
    // only along with a sensor, so the dereference holds.
    if (const TStopAnimationEvent notify = std::exchange(FPlaying.StopNotification, nullptr))
        notify(FScene, *FPlaying.Sensor);
}

void TAnimations::IsActiveReceived(TX3DEvent&, const TX3DField& value, const TX3DTime&)
{
    // Reached when an animation runs out by itself. FPlaying keeps its sensor then, so IsPlaying()
    // stays true.
    if (!value.As<TSFBool>()->Value())
        NotifyOfStop();
}

void TAnimations::WithTransition(TTimeDependentFunctionality& clock, TFunctionRef<void()> sendEvents)
{
    const double sinceStart = FScene.Time() - FPlaying.StartTime;
    // A duration of 0 always ends up here, which keeps the division below from a zero divisor. The
    // time since the start is negative after the scene's clock was set back.
    if (&clock != FPlaying.Sensor || sinceStart < 0 || sinceStart >= FPlaying.TransitionDuration) {
        sendEvents();
        return;
    }

    const TScopedValue blending(clock.PartialSend, &FPartialSend);
    // Runs on an exception too, so no field is left half blended.
    const TScopeExit endBlending([&] {
        for (TX3DField* field : FPartialSend.AffectedFields)
            field->InternalRemovePartial();
        FPartialSend.AffectedFields.clear();
    });

    // Half a second into a fade of 2 seconds, the new animation weighs 0.25 and the old one 0.75.
    const auto weight = static_cast<float>(sinceStart / FPlaying.TransitionDuration);
    SendPrevious(sinceStart, 1 - weight);

    FPartialSend.Partial = weight;
    FPartialSend.IgnoreIfCannotLerp = false;
    sendEvents();

    // By index, so that the loop stays valid if the list grows during a call.
    for (size_t i = 0; i < FPartialSend.AffectedFields.size(); ++i)
        FPartialSend.AffectedFields[i]->InternalAffectedPartial();
}

void TAnimations::SendPrevious(double sinceStart, float weight)
{
    if (!FPrevious.Sensor)
        return;

    FPartialSend.Partial = weight;
    FPartialSend.IgnoreIfCannotLerp = true;
    // The old animation keeps moving as it fades: replaced at 3 seconds, it is shown at 3.5 half a
    // second later.
    FPrevious.Sensor->FakeTime(FPrevious.TimeInAnimation + sinceStart, FPrevious.Loop, FPrevious.Forward,
                               FScene.NextEventTime(), &FPartialSend);
}

void TAnimations::ResetState()
{
    FScene.InChangesSchedule([&] {
        for (size_t i = 0; i < FAffectedFields.size(); ++i)
            FAffectedFields[i]->InternalRestoreSaveValue();
        FScene.FinishTransformationChanges();
    });
}

void TAnimations::ForcePose(TTimeSensorNode& sensor, double timeInAnimation, bool loop, bool forward)
{
    FScene.InChangesSchedule([&] {
        // Restoring first makes the pose independent of what was played before.
        ResetState();
        sensor.FakeTime(timeInAnimation, loop, forward, FScene.NextEventTime());
        FScene.FinishTransformationChanges();
    });
}

void TAnimations::ForceInitialPose()
{
    // The request is only read, so the animation still starts at the next time step.
    if (!FRequest)
        return;

    const TPlayAnimationParameters& parameters = FRequest->Parameters;
    if (FRequest->Sensor)
        ForcePose(*FRequest->Sensor, parameters.InitialTime, parameters.Loop, parameters.Forward);
    else
        ResetState();
}

} // namespace tarn
