#pragma once

#include "audio/PlayingSound.h"
#include "math/Vector.h"

#include <optional>

namespace tarn {

class TTarnSoundSource;

/// A playback that a TTarnSoundSource starts, and keeps at the place of its parent.
class TTarnPlayingSoundSource : public TTarnPlayingSound {
    TARN_COMPONENT

    ~TTarnPlayingSoundSource() override;

    /// Without this the sound stays where it began, and plays on when the behavior is destroyed.
    bool Follow = true;
    /// 0 is the Translation of the parent, 1 its Middle.
    float SoundHeight = 0;

    float InternalFinalVolume() const override;
    float InternalFinalPitch() const override;
    float InternalFinalPriority() const override;

protected:
    void DoStop() override;

private:
    friend TTarnSoundSource;

    void Update(float secondsPassed);
    void LeaveBehavior();

    /// Set during a playback that the behavior started.
    TTarnSoundSource* FSourceBehavior = nullptr;
    /// In world space.
    std::optional<TVector3> FLastPosition;
};

} // namespace tarn
