/*
 * Carries one voice from acquisition through playback to release. Play hands the parameters to the
 * backend before starting it. Update, while the voice is used, turns the end of its sound into a
 * release, which frees the voice for another playback.
 */
#include "audio/pool/InternalSoundSource.h"

#include "audio/pool/InternalSoundBuffer.h"
#include "base/Log.h"

namespace tarn {

void TPlaySoundParameters::SetPriority(float priority)
{
    if (priority >= 0 && priority <= 1) {
        FPriority = priority;
        return;
    }
    WritelnWarning("", "Sound priority must be within 0..1 range, but is {:.2f}", priority);
    // 1.5 becomes 1; a negative value, or NaN, which fails both tests above, becomes 0.
    FPriority = priority > 1 ? 1 : 0;
}

void TInternalSoundSource::Acquire(float priority)
{
    SetPriority(priority);
    FUsed = true;
}

void TInternalSoundSource::Play(const TPlaySoundParameters& parameters)
{
    // Before the buffer: a short stream reaches its end as soon as it is assigned, and must know whether to go on.
    SetLoop(parameters.Loop);
    SetBuffer(parameters.Buffer);

    SetPitch(parameters.Pitch);
    SetVolume(parameters.Volume);
    SetMinGain(parameters.MinGain);
    SetMaxGain(parameters.MaxGain);
    SetSpatial(parameters.Spatial);
    SetPosition(parameters.Position);
    SetVelocity({});
    SetReferenceDistance(parameters.ReferenceDistance);
    SetMaxDistance(parameters.MaxDistance);

    FBackend->Play(true, parameters.InitialOffset);
}

void TInternalSoundSource::Release()
{
    FUsed = false;
    FBackend->Stop();
    SetBuffer(nullptr);

    // Emptied before the call, so the handler is told once and may set a new one. The call comes
    // last, because the handler may reuse or destroy this source.
    if (const TInternalSoundSourceEvent onRelease = std::exchange(OnRelease, {}))
        onRelease(*this);
}

void TInternalSoundSource::Update(double secondsPassed)
{
    if (!FUsed)
        return;

    FBackend->Update(secondsPassed);
    if (!PlayingOrPaused())
        Release();
}

void TInternalSoundSource::SetBuffer(TInternalSoundBuffer* buffer)
{
    FState.Buffer = buffer;
    FBackend->SetBuffer(buffer ? buffer->Backend() : nullptr);
}

} // namespace tarn
