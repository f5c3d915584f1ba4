/*
 * Ties a playback to the behavior that started it: the behavior's factors go into the final
 * volume, pitch and priority, and each update moves the source along with the behavior's parent.
 * The tie is a pointer here and an entry in the behavior's list, and LeaveBehavior drops both
 * together. Without a behavior the factors count as 1.
 */
#include "audio/behaviors/PlayingSoundSource.h"

#include "audio/behaviors/SoundSource.h"
#include "audio/pool/InternalSoundSource.h"
#include "base/component/Property.h"

namespace tarn {
namespace {

/// In units a second. What moves faster has jumped, and should not shriek with the Doppler effect.
constexpr float MaxSpeed = 20;
constexpr float MinSecondsForVelocity = 0.0001f;

} // namespace

const TComponentClass& TTarnPlayingSoundSource::StaticClass()
{
    static const auto description = DescribeComponent<TTarnPlayingSoundSource, TTarnPlayingSound>();
    return description;
}

TTarnPlayingSoundSource::~TTarnPlayingSoundSource()
{
    LeaveBehavior();
}

float TTarnPlayingSoundSource::InternalFinalVolume() const
{
    return TTarnPlayingSound::InternalFinalVolume() * (FSourceBehavior ? FSourceBehavior->Volume() : 1);
}

float TTarnPlayingSoundSource::InternalFinalPitch() const
{
    return TTarnPlayingSound::InternalFinalPitch() * (FSourceBehavior ? FSourceBehavior->Pitch() : 1);
}

float TTarnPlayingSoundSource::InternalFinalPriority() const
{
    return TTarnPlayingSound::InternalFinalPriority() * (FSourceBehavior ? FSourceBehavior->Priority() : 1);
}

void TTarnPlayingSoundSource::DoStop()
{
    LeaveBehavior();
    TTarnPlayingSound::DoStop();
}

void TTarnPlayingSoundSource::LeaveBehavior()
{
    FLastPosition.reset();
    if (FSourceBehavior)
        std::exchange(FSourceBehavior, nullptr)->Forget(*this);
}

void TTarnPlayingSoundSource::Update(float secondsPassed)
{
    TInternalSoundSource* source = InternalSource();
    if (!source || !source->Spatial() || !Follow) {
        FLastPosition.reset();
        return;
    }

    // FSourceBehavior is set here, because only a behavior calls this, and only for the playbacks
    // in its list.
    const TVector3 position = FSourceBehavior->GetSoundPosition(SoundHeight);
    source->SetPosition(position);

    // The first update after a start has no earlier place and leaves the velocity alone. Later, 3
    // units in 0.1 seconds make 30 a second, which is cut to 20 in the same direction.
    if (FLastPosition && secondsPassed > MinSecondsForVelocity) {
        const TVector3 velocity = (position - *FLastPosition) / secondsPassed;
        source->SetVelocity(velocity.LengthSqr() > Sqr(MaxSpeed) ? velocity.AdjustToLength(MaxSpeed) : velocity);
    }
    FLastPosition = position;
}

} // namespace tarn
