/*
 * Keeps one looping playback in step with its sound. Notices from the sound start the playback
 * when a buffer appears, end it before the buffer goes, and pass other changes on. A source is
 * held only while FSound is set, so code that has a source reads FSound unchecked. The pool may
 * take the source away; SourceReleased then clears the pointer, and the channel stays silent until
 * AllocateSource runs again.
 */
#include "audio/repository/LoopingChannel.h"

#include "audio/SoundEngine.h"
#include "base/Log.h"

namespace tarn {

TLoopingChannel::TLoopingChannel(TSoundEngine& engine)
    : FEngine(engine), FSound(nullptr, Bind<&TLoopingChannel::SoundFreed>(this))
{}

void TLoopingChannel::SetSound(TTarnSound* sound)
{
    if (sound == FSound)
        return;

    Silence();
    FSound = sound;
    if (sound) {
        FSoundChanges = sound->InternalAddChangeNotification(Bind<&TLoopingChannel::SoundChange>(this));
        AllocateSource();
    }
}

void TLoopingChannel::SetVolume(float volume)
{
    // Without a source the value is just kept for AllocateSource. A channel at 0.5 with a sound at
    // 0.8 plays at 0.4.
    if (std::exchange(FVolume, volume) != volume && FAllocatedSource)
        FAllocatedSource->SetVolume(FVolume * FSound->Volume());
}

void TLoopingChannel::SetPitch(float pitch)
{
    if (std::exchange(FPitch, pitch) != pitch && FAllocatedSource)
        FAllocatedSource->SetPitch(FPitch * FSound->Pitch());
}

void TLoopingChannel::AllocateSource()
{
    if (!FSound || !FSound->InternalBuffer())
        return;

    // Opening the output starts the channels, this one too.
    FEngine.ContextOpen();
    // Going on would start a second playback and lose the pointer to the first, which would loop
    // on.
    if (FAllocatedSource)
        return;

    TPlaySoundParameters parameters;
    parameters.Buffer = FSound->InternalBuffer();
    parameters.Loop = true;
    parameters.SetPriority(FSound->Priority());
    parameters.Pitch = FPitch * FSound->Pitch();
    parameters.Volume = FVolume * FSound->Volume();
    parameters.MinGain = FSound->MinGain();
    parameters.MaxGain = FSound->MaxGain();

    FAllocatedSource = FEngine.PlaySound(parameters);
    if (FAllocatedSource)
        FAllocatedSource->OnRelease = Bind<&TLoopingChannel::SourceReleased>(this);
    else if (FEngine.Enabled())
        WritelnWarning("", "Could not allocate sound source, to play looping sound {}", FSound->Name());
}

void TLoopingChannel::Silence()
{
    FSoundChanges = {};
    ReleaseSource();
}

void TLoopingChannel::ReleaseSource()
{
    // FAllocatedSource is not cleared here: Release calls SourceReleased, which does it.
    if (FAllocatedSource)
        FAllocatedSource->Release();
}

void TLoopingChannel::UpdateSource()
{
    if (!FAllocatedSource)
        return;

    FAllocatedSource->SetPriority(FSound->Priority());
    FAllocatedSource->SetPitch(FPitch * FSound->Pitch());
    FAllocatedSource->SetVolume(FVolume * FSound->Volume());
    FAllocatedSource->SetMinGain(FSound->MinGain());
    FAllocatedSource->SetMaxGain(FSound->MaxGain());
}

void TLoopingChannel::SoundChange(TTarnSound&, TSoundChange change)
{
    switch (change) {
    case TSoundChange::scAfterBufferCreated: return AllocateSource();
    // The source must let go of the buffer while it still exists.
    case TSoundChange::scBeforeBufferDestroyed: return ReleaseSource();
    case TSoundChange::scAfterOther: return UpdateSource();
    }
}

} // namespace tarn
