/*
 * Ties one playback to the voice that carries it. FSource is the whole playing state: Start sets
 * it, SourceReleased clears it, and the setters look at it to refuse a change or to pass it on.
 * Stop merely releases the voice; the end itself is handled in SourceReleased, which the voice
 * calls through OnRelease and which leads to DoStop and the user's handler.
 */
#include "audio/PlayingSound.h"

#include "audio/pool/InternalSoundSource.h"
#include "base/component/Property.h"

namespace tarn {

const TComponentClass& TTarnPlayingSound::StaticClass()
{
    static const auto description = DescribeComponent<TTarnPlayingSound, TTarnComponent>();
    return description;
}

TTarnPlayingSound::~TTarnPlayingSound()
{
    BeginDestruction();
    Stop();
}

void TTarnPlayingSound::SetSound(TTarnSound* sound)
{
    if (sound != FSound)
        RefuseDuringPlayback("Sound");
    FSound = sound;
}

void TTarnPlayingSound::SetOnStop(TNotifyEvent onStop)
{
    if (onStop != FOnStop)
        RefuseDuringPlayback("OnStop");
    FOnStop = onStop;
}

void TTarnPlayingSound::SetFreeOnStop(bool freeOnStop)
{
    if (freeOnStop != FFreeOnStop)
        RefuseDuringPlayback("FreeOnStop");
    FFreeOnStop = freeOnStop;
}

void TTarnPlayingSound::RefuseDuringPlayback(std::string_view property) const
{
    if (Playing())
        throw EError("Cannot change TTarnPlayingSound.{} during playback", property);
}

void TTarnPlayingSound::RequireStopped() const
{
    if (Playing())
        throw EError("Cannot start new TTarnPlayingSound playback before previous one finished");
}

void TTarnPlayingSound::SetLoop(bool loop)
{
    // The flag is stored even without a voice, and the next start reads it from there.
    if (std::exchange(FLoop, loop) != loop && FSource)
        FSource->SetLoop(loop);
}

float TTarnPlayingSound::Offset() const
{
    return FSource ? FSource->Offset() : 0;
}

void TTarnPlayingSound::SetOffset(float offset)
{
    if (FSource)
        FSource->SetOffset(offset);
}

float TTarnPlayingSound::InternalFinalVolume() const
{
    return FSound ? FVolume * FSound->Volume() : FVolume;
}

float TTarnPlayingSound::InternalFinalPitch() const
{
    return FSound ? FPitch * FSound->Pitch() : FPitch;
}

float TTarnPlayingSound::InternalFinalPriority() const
{
    return FSound ? FPriority * FSound->Priority() : FPriority;
}

void TTarnPlayingSound::Start(TInternalSoundSource& source)
{
    FSource = &source;
    source.OnRelease = Bind<&TTarnPlayingSound::SourceReleased>(this);
    // FSound is set here, because the engine starts a playback after it has found a buffer in its
    // sound.
    FSoundChanges = FSound->InternalAddChangeNotification(Bind<&TTarnPlayingSound::SoundChange>(this));
}

void TTarnPlayingSound::Stop()
{
    if (FSource)
        FSource->Release();
}

void TTarnPlayingSound::SourceReleased(TInternalSoundSource&)
{
    // Both are cleared before DoStop, so that the handler finds Playing() false and may start this
    // playback again.
    FSoundChanges = {};
    FSource = nullptr;
    DoStop();
}

void TTarnPlayingSound::DoStop()
{
    // The handler may destroy this object, or play it again.
    const TObserver<TTarnPlayingSound> alive(this);
    if (FOnStop)
        FOnStop(*this);
    // A handler that played this again has given it a new FSource, and then it must not be freed.
    if (alive && FFreeOnStop && !Playing())
        Free();
}

void TTarnPlayingSound::Change(float& setting, float value)
{
    // Stored first, since UpdateSource reads the fields back. With a sound volume of 0.5, a change
    // from 1 to 0.8 gives the voice 0.4.
    if (std::exchange(setting, value) != value)
        UpdateSource();
}

void TTarnPlayingSound::SoundChange(TTarnSound&, TSoundChange change)
{
    // The voice has to let go of the buffer while it still exists. A newly created buffer does not
    // restart anything.
    if (change == TSoundChange::scBeforeBufferDestroyed)
        Stop();
    else if (change == TSoundChange::scAfterOther)
        UpdateSource();
}

void TTarnPlayingSound::UpdateSource()
{
    if (!FSource || !FSound)
        return;

    FSource->SetVolume(InternalFinalVolume());
    FSource->SetPitch(InternalFinalPitch());
    FSource->SetPriority(InternalFinalPriority());
    FSource->SetMinGain(FSound->MinGain());
    FSource->SetMaxGain(FSound->MaxGain());
    FSource->SetReferenceDistance(FSound->ReferenceDistance());
    FSource->SetMaxDistance(FSound->MaxDistance());
}

} // namespace tarn
