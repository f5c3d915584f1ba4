#pragma once

#include "audio/behaviors/PlayingSoundSource.h"
#include "transform/Behavior.h"

namespace tarn {

/// Plays sounds at the place of its parent, and moves them with it. A transform may have several.
class TTarnSoundSource : public TTarnBehavior {
    TARN_COMPONENT

    TTarnSoundSource();
    /// Stops the playbacks that Follow.
    ~TTarnSoundSource() override;

    /// The main sound, which loops while there is a parent and SoundPlaying is on. Not owned.
    TTarnSound* Sound() const { return FSound; }
    void SetSound(TTarnSound* sound);

    bool SoundPlaying() const { return FSoundPlaying; }
    void SetSoundPlaying(bool playing);

    // The main sound follows a change of the next four at once; other playbacks take them when they start.

    bool Spatial() const { return FSpatial; }
    void SetSpatial(bool spatial);

    /// These multiply the values of the sound and of the playback.
    float Volume() const { return FVolume; }
    void SetVolume(float volume);
    float Pitch() const { return FPitch; }
    void SetPitch(float pitch);
    float Priority() const { return FPriority; }
    void SetPriority(float priority);

    /// Plays the sound once, beside the main one. Both forms raise when there is no parent.
    void Play(TTarnSound* sound);
    /// The playback stays the caller's. Raises when it is playing already.
    void Play(TTarnPlayingSoundSource& playingSound);

    TRemoveType Update(float secondsPassed) override;

protected:
    void ParentAfterAttach() override;
    void ParentBeforeDetach() override { SoundStop(); }

private:
    friend TTarnPlayingSoundSource;

    /// In world space.
    TVector3 GetSoundPosition(float soundHeight) const;

    void RequireParent() const;
    TTarnPlayingSoundSource& CreatePlayback(TTarnSound* sound);
    void Forget(TTarnPlayingSoundSource& playingSound);

    void SoundStart();
    void SoundStop();
    TInternalSoundSource* MainSource() const;

    void SoundChange(TTarnSound& sound, TSoundChange change);
    void LeaveSound(TTarnComponent& sound);

    TObserver<TTarnSound> FSound;
    TSubscription FSoundChanges;
    bool FSoundPlaying = true;
    bool FSpatial = true;
    float FVolume = 1;
    float FPitch = 1;
    float FPriority = 1;

    /// A playback takes itself out of these two when it stops.
    std::vector<TTarnPlayingSoundSource*> FAllPlayingSounds;
    TTarnPlayingSoundSource* FMainPlayingSound = nullptr;
};

} // namespace tarn
