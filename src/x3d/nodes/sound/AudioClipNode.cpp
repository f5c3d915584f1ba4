#include "x3d/nodes/sound/AudioClipNode.h"

#include "audio/Register.h"
#include "audio/RepoSoundEngine.h"
#include "audio/behaviors/SoundSource.h"
#include "base/Log.h"
#include "base/WarningSource.h"
#include "base/url/LoadFailure.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/nodes/sound/SoundNode.h"

#include <algorithm>
#include <limits>

namespace tarn {

struct TAudioClipNode::TPlayback {
    TTarnSound Sound;
    TTarnPlayingSoundSource Playing;
    TSubscription OpenClose;
};

namespace {

/// The output refuses numbers that are negative or not finite, and a file may hold any.
float Playable(float value, float limit = std::numeric_limits<float>::max())
{
    return value > 0 ? std::min(value, limit) : 0;
}

} // namespace

TAudioClipNode::TAudioClipNode() = default;
TAudioClipNode::~TAudioClipNode() = default;

const TTarnPlayingSoundSource* TAudioClipNode::PlayingSound() const
{
    return FPlayback ? &FPlayback->Playing : nullptr;
}

void TAudioClipNode::BeforeTraverse(TX3DGraphTraverseStateStack& stack)
{
    TAudioClipNodeFields::BeforeTraverse(stack);
    if (Scene())
        NeedBuffer();
}

double TAudioClipNode::OnCycleInterval() const
{
    return FPlayback ? std::max(0.0, FPlayback->Sound.Duration()) / SafePitch() : 0;
}

void TAudioClipNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TAudioClipNodeFields::EventReceived(event, value, time);
    if (&event == &EventIsActive || &event == &EventIsPaused)
        UpdatePlaying();
}

void TAudioClipNode::FieldReceived(TX3DField& field, const TX3DField& value, const TX3DTime& time)
{
    TAudioClipNodeFields::FieldReceived(field, value, time);
    if (&field == &FdEnabled || &field == &FdGain)
        UpdatePlaying();
}

void TAudioClipNode::NeedBuffer()
{
    if (FPlayback || FdUrl.Count() == 0)
        return;

    // The output opens before this node listens for that.
    RegisterAudio();
    SoundEngine().ContextOpen();

    FPlayback = std::make_unique<TPlayback>();
    FPlayback->Playing.SetSound(&FPlayback->Sound);
    FPlayback->OpenClose = SoundEngine().OnOpenClose.Subscribe(Bind<&TAudioClipNode::SoundOpenClose>(this));
    LoadBuffer();
}

void TAudioClipNode::LoadBuffer()
{
    TTarnSound& sound = FPlayback->Sound;
    sound.SetUrl("");
    // What loading warns of is about the file that holds the node, which may be one that the model inlines.
    const TWarningSourceScope source(BaseUrl());

    for (const std::string& entry : FdUrl.Items()) {
        const std::string url = PathFromBaseUrl(entry);
        try {
            sound.SetUrl(url);
            // The file is read for its duration also without an output, so that the clip's time runs all the same.
            if (sound.Duration() >= 0) {
                TellDuration(sound.Duration());
                return;
            }
        } catch (const EError& error) {
            WritelnWarning("Audio", LoadFailureText("sound file", entry, error));
        }
    }
    // No entry loaded, so there is no duration to tell of.
}

void TAudioClipNode::TellDuration(double duration)
{
    FDurationUntold.reset();
    if (Scene() && !Scene()->InternalProcessesEvents()) {
        FDurationUntold = duration;
        return;
    }
    EventDuration_changed.Send(duration);
}

void TAudioClipNode::BeforeSetTime()
{
    // A scene that builds its graph before it takes its nodes in has not traversed the clip in one: the file is read
    // when the clock first moves, so that its time runs and its duration is told whether or not it is heard.
    if (Scene())
        NeedBuffer();
    if (const auto duration = std::exchange(FDurationUntold, std::nullopt))
        EventDuration_changed.Send(*duration);
}

void TAudioClipNode::SoundOpenClose(TSoundEngine& engine)
{
    if (!engine.IsContextOpenSuccess())
        return;

    const TNodeRef keep = this;
    LoadBuffer();
    UpdatePlaying();
}

TSoundNode* TAudioClipNode::ParentSound()
{
    const std::vector<TNodeField*> parents = ParentFields();
    if (parents.size() > 1)
        WarningOnce(FWarnedManyParents, "Multiple parents of AudioClip node, only the first one will be used");
    return parents.empty() ? nullptr : NodeCast<TSoundNode>(parents.front()->ParentNode());
}

bool TAudioClipNode::ShouldPlay(const TSoundNode* parent) const
{
    return IsActive() && !IsPaused() && Enabled() && parent && parent->Enabled();
}

void TAudioClipNode::UpdatePlaying()
{
    // Opening the output and loading the file send events, which may change what is to be done.
    const TNodeRef keep = this;
    if (ShouldPlay(ParentSound())) {
        NeedBuffer();
        if (FPlayback)
            SoundEngine().ContextOpen();
    }
    if (!FPlayback)
        return;

    TSoundNode* parent = ParentSound();
    if (!ShouldPlay(parent)) {
        FPlayback->Playing.Stop();
        return;
    }

    ApplyProperties(*parent);
    if (!FPlayback->Playing.Playing())
        parent->SoundSource().Play(FPlayback->Playing);
}

void TAudioClipNode::ApplyProperties(const TSoundNode& parent)
{
    FPlayback->Playing.SetLoop(Loop());

    TTarnSound& sound = FPlayback->Sound;
    sound.SetPriority(Playable(parent.Priority(), 1));
    sound.SetVolume(Playable(parent.Intensity() * Gain()));
    sound.SetPitch(Playable(SafePitch()));
    sound.SetReferenceDistance(Playable(parent.TransformScale() * parent.MinFront()));
    sound.SetMaxDistance(Playable(parent.TransformScale() * parent.MaxFront()));
}

} // namespace tarn
