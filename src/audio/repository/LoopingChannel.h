#pragma once

#include "audio/Sound.h"

namespace tarn {

class TInternalSoundSource;
class TSoundEngine;

/// Plays one sound over and over, from no place, as music is played. It starts again whenever the output opens.
///
/// Its volume and pitch multiply those of the sound.
class TLoopingChannel {
public:
    explicit TLoopingChannel(TSoundEngine& engine);
    TLoopingChannel(const TLoopingChannel&) = delete;
    TLoopingChannel& operator=(const TLoopingChannel&) = delete;
    ~TLoopingChannel() { Silence(); }

    /// Not owned. Null is silence.
    TTarnSound* Sound() const { return FSound; }
    void SetSound(TTarnSound* sound);

    float Volume() const { return FVolume; }
    void SetVolume(float volume);
    float Pitch() const { return FPitch; }
    void SetPitch(float pitch);

    /// Starts the sound, unless it is playing.
    void AllocateSource();

private:
    void Silence();
    void ReleaseSource();
    void UpdateSource();

    void SoundChange(TTarnSound& sound, TSoundChange change);
    void SoundFreed(TTarnComponent&) { Silence(); }
    void SourceReleased(TInternalSoundSource&) { FAllocatedSource = nullptr; }

    TSoundEngine& FEngine;
    TObserver<TTarnSound> FSound;
    TSubscription FSoundChanges;
    TInternalSoundSource* FAllocatedSource = nullptr;
    float FVolume = 1;
    float FPitch = 1;
};

} // namespace tarn
