#pragma once

#include "audio/backend/SoundBackend.h"
#include "base/Delegate.h"

namespace tarn {

class TInternalSoundBuffer;
class TInternalSoundSource;

using TInternalSoundSourceEvent = TDelegate<void(TInternalSoundSource& sender)>;

/// What a playback starts with.
struct TPlaySoundParameters {
    TInternalSoundBuffer* Buffer = nullptr;
    bool Spatial = false;
    bool Loop = false;
    float Volume = 1;
    float MinGain = 0;
    float MaxGain = 1;
    TVector3 Position{};
    float Pitch = 1;
    float ReferenceDistance = 1;
    float MaxDistance = 10000;
    /// In seconds.
    float InitialOffset = 0;

    float Priority() const { return FPriority; }
    /// A value outside 0..1 is clamped, with a warning.
    void SetPriority(float priority);

private:
    float FPriority = 0.5f;
};

/// A voice in the engine's pool. A playback holds it until it is released, which may happen at any time.
class TInternalSoundSource {
public:
    /// Raises ENoMoreSources.
    explicit TInternalSoundSource(TSoundEngineBackend& output) : FBackend(output.CreateSource()) {}

    /// Called once, when the source is released; after that the playback must not touch the source.
    TInternalSoundSourceEvent OnRelease;

    bool Used() const { return FUsed; }
    void Acquire(float priority);
    void Play(const TPlaySoundParameters& parameters);
    /// Stops the sound, and makes the source free.
    void Release();

    bool PlayingOrPaused() const { return FBackend->PlayingOrPaused(); }
    /// Releases the source if its sound has ended.
    void Update(double secondsPassed);

    TInternalSoundBuffer* Buffer() const { return FState.Buffer; }
    float Priority() const { return FPriority; }
    TVector3 Position() const { return FState.Position; }
    TVector3 Velocity() const { return FVelocity; }
    bool Loop() const { return FState.Loop; }
    bool Spatial() const { return FState.Spatial; }
    float Volume() const { return FState.Volume; }
    float MinGain() const { return FState.MinGain; }
    float MaxGain() const { return FState.MaxGain; }
    float Pitch() const { return FState.Pitch; }
    float ReferenceDistance() const { return FState.ReferenceDistance; }
    float MaxDistance() const { return FState.MaxDistance; }
    /// In seconds.
    float Offset() const { return FBackend->GetOffset(); }

    void SetBuffer(TInternalSoundBuffer* buffer);
    void SetPriority(float priority) { FBackend->SetPriority(FPriority = priority); }
    void SetPosition(const TVector3& position) { FBackend->SetPosition(FState.Position = position); }
    void SetVelocity(const TVector3& velocity) { FBackend->SetVelocity(FVelocity = velocity); }
    void SetLoop(bool loop) { FBackend->SetLoop(FState.Loop = loop); }
    void SetSpatial(bool spatial) { FBackend->SetSpatial(FState.Spatial = spatial); }
    void SetVolume(float volume) { FBackend->SetVolume(FState.Volume = volume); }
    void SetMinGain(float gain) { FBackend->SetMinGain(FState.MinGain = gain); }
    void SetMaxGain(float gain) { FBackend->SetMaxGain(FState.MaxGain = gain); }
    void SetPitch(float pitch) { FBackend->SetPitch(FState.Pitch = pitch); }
    void SetReferenceDistance(float distance) { FBackend->SetReferenceDistance(FState.ReferenceDistance = distance); }
    void SetMaxDistance(float distance) { FBackend->SetMaxDistance(FState.MaxDistance = distance); }
    void SetOffset(float offset) { FBackend->SetOffset(offset); }

private:
    std::unique_ptr<TSoundSourceBackend> FBackend;
    bool FUsed = false;
    /// What the backend was last told.
    TPlaySoundParameters FState;
    TVector3 FVelocity{};
    float FPriority = 0;
};

} // namespace tarn
