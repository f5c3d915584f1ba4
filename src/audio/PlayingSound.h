#pragma once

#include "audio/Sound.h"

namespace tarn {

class TInternalSoundSource;

/// One playback of a sound, started by the engine's Play. It can be played again once it has stopped.
///
/// Its volume, pitch and priority multiply those of the sound.
class TTarnPlayingSound : public TTarnComponent {
    TARN_COMPONENT

    /// Stops the playback.
    ~TTarnPlayingSound() override;

    // The next three cannot change during playback: their setters raise.

    /// Not owned.
    TTarnSound* Sound() const { return FSound; }
    void SetSound(TTarnSound* sound);

    /// Called when the playback ends, however it does; at once, if it could not start.
    TNotifyEvent OnStop() const { return FOnStop; }
    void SetOnStop(TNotifyEvent onStop);

    /// Whether its owner destroys it after OnStop. One without an owner stays.
    bool FreeOnStop() const { return FFreeOnStop; }
    void SetFreeOnStop(bool freeOnStop);

    bool Loop() const { return FLoop; }
    void SetLoop(bool loop);

    float Volume() const { return FVolume; }
    void SetVolume(float volume) { Change(FVolume, volume); }
    float Pitch() const { return FPitch; }
    void SetPitch(float pitch) { Change(FPitch, pitch); }
    float Priority() const { return FPriority; }
    void SetPriority(float priority) { Change(FPriority, priority); }

    /// Seconds into the sound at which playing begins.
    float InitialOffset() const { return FInitialOffset; }
    void SetInitialOffset(float offset) { FInitialOffset = offset; }

    /// Seconds into the sound. While it is not playing this is 0, and cannot be set.
    float Offset() const;
    void SetOffset(float offset);

    bool Playing() const { return FSource != nullptr; }
    void Stop();

    /// Null while it is not playing.
    TInternalSoundSource* InternalSource() const { return FSource; }

    virtual float InternalFinalVolume() const;
    virtual float InternalFinalPitch() const;
    virtual float InternalFinalPriority() const;

protected:
    /// May destroy this object.
    virtual void DoStop();

    /// Raises while it is playing.
    void RequireStopped() const;

private:
    friend class TSoundEngine;

    void Start(TInternalSoundSource& source);
    void RefuseDuringPlayback(std::string_view property) const;
    void Change(float& setting, float value);
    void UpdateSource();
    void SoundChange(TTarnSound& sound, TSoundChange change);
    void SourceReleased(TInternalSoundSource& source);

    TObserver<TTarnSound> FSound;
    TInternalSoundSource* FSource = nullptr;
    /// Held during playback.
    TSubscription FSoundChanges;
    TNotifyEvent FOnStop;
    bool FFreeOnStop = false;
    bool FLoop = false;
    float FInitialOffset = 0;
    float FVolume = 1;
    float FPitch = 1;
    float FPriority = 1;
};

} // namespace tarn
