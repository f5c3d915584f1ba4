/*
 * Keeps one looping main playback going while there is a sound, a parent and the wish to play, and
 * starts others beside it on request. SoundStart checks all of these conditions itself, so they
 * may be met in whatever order, and the last one to come true starts the sound. A started playback
 * is entered in a list that Update walks to move the sources. It takes itself out through Forget
 * when it stops, so a pointer to it must not be used after that.
 */
#include "audio/behaviors/SoundSource.h"

#include "audio/RepoSoundEngine.h"
#include "base/component/Property.h"
#include "transform/Transform.h"

namespace tarn {

const TComponentClass& TTarnSoundSource::StaticClass()
{
    using T = TTarnSoundSource;
    static const auto description = DescribeComponent<T, TTarnBehavior>({
        Property<&T::Sound, &T::SetSound>("Sound").Basic(),
        Property<&T::SoundPlaying, &T::SetSoundPlaying>("SoundPlaying").WithDefault(true).Basic(),
        Property<&T::Spatial, &T::SetSpatial>("Spatial").WithDefault(true).Basic(),
        Property<&T::Volume, &T::SetVolume>("Volume").WithDefault(1).Basic(),
        Property<&T::Pitch, &T::SetPitch>("Pitch").WithDefault(1).Basic(),
        Property<&T::Priority, &T::SetPriority>("Priority").WithDefault(1).Basic(),
    });
    return description;
}

TTarnSoundSource::TTarnSoundSource() : FSound(nullptr, Bind<&TTarnSoundSource::LeaveSound>(this)) {}

TTarnSoundSource::~TTarnSoundSource()
{
    BeginDestruction();

    // LeaveBehavior takes the playback out of the list through Forget, which is what ends the
    // loop. A playback that does not Follow goes on, with the factors of the behavior now counting
    // as 1.
    while (!FAllPlayingSounds.empty()) {
        TTarnPlayingSoundSource& playingSound = *FAllPlayingSounds.back();
        playingSound.LeaveBehavior();
        if (playingSound.Follow)
            playingSound.Stop();
    }
}

void TTarnSoundSource::SetSound(TTarnSound* sound)
{
    if (sound == FSound)
        return;

    if (FSound)
        LeaveSound(*FSound);
    FSound = sound;
    if (sound) {
        FSoundChanges = sound->InternalAddChangeNotification(Bind<&TTarnSoundSource::SoundChange>(this));
        SoundStart();
    }
}

void TTarnSoundSource::LeaveSound(TTarnComponent&)
{
    SoundStop();
    FSoundChanges = {};
}

void TTarnSoundSource::SoundChange(TTarnSound&, TSoundChange change)
{
    if (change == TSoundChange::scAfterBufferCreated)
        SoundStart();
}

void TTarnSoundSource::SetSoundPlaying(bool playing)
{
    if (std::exchange(FSoundPlaying, playing) == playing)
        return;

    if (playing)
        SoundStart();
    else
        SoundStop();
}

void TTarnSoundSource::SetSpatial(bool spatial)
{
    if (std::exchange(FSpatial, spatial) != spatial && MainSource())
        MainSource()->SetSpatial(spatial);
}

void TTarnSoundSource::SetVolume(float volume)
{
    // The field is stored first, and also when nothing plays, because InternalFinalVolume reads it
    // back. If the playback alone comes to 0.8, a change from 1 to 0.5 here sends 0.4 to the
    // source.
    if (std::exchange(FVolume, volume) != volume && MainSource())
        MainSource()->SetVolume(FMainPlayingSound->InternalFinalVolume());
}

void TTarnSoundSource::SetPitch(float pitch)
{
    if (std::exchange(FPitch, pitch) != pitch && MainSource())
        MainSource()->SetPitch(FMainPlayingSound->InternalFinalPitch());
}

void TTarnSoundSource::SetPriority(float priority)
{
    if (std::exchange(FPriority, priority) != priority && MainSource())
        MainSource()->SetPriority(FMainPlayingSound->InternalFinalPriority());
}

void TTarnSoundSource::Play(TTarnSound* sound)
{
    // Checked before the other Play does it again, or the error would come after the creation of a
    // playback that never starts.
    RequireParent();
    Play(CreatePlayback(sound));
}

void TTarnSoundSource::Play(TTarnPlayingSoundSource& playingSound)
{
    RequireParent();
    playingSound.RequireStopped();
    const TVector3 position = GetSoundPosition(playingSound.SoundHeight);

    // A start that raised has left it with a behavior.
    playingSound.LeaveBehavior();
    // Both entries are made before InternalPlay, so that the behavior's factors already count
    // during the start, and a playback that ends at once can take itself out again.
    playingSound.FSourceBehavior = this;
    FAllPlayingSounds.push_back(&playingSound);
    SoundEngine().InternalPlay(playingSound, FSpatial, position);
}

TRemoveType TTarnSoundSource::Update(float secondsPassed)
{
    // No playback may stop within its Update, since Forget would erase from the list that is being
    // walked.
    if (Parent())
        for (TTarnPlayingSoundSource* playingSound : FAllPlayingSounds)
            playingSound->Update(secondsPassed);
    return TTarnBehavior::Update(secondsPassed);
}

void TTarnSoundSource::ParentAfterAttach()
{
    SoundStart();
    // Playbacks other than the main one may have lasted through a change of parent. The way from
    // the old place to the new is no movement, and must not become a velocity.
    for (TTarnPlayingSoundSource* playingSound : FAllPlayingSounds)
        playingSound->FLastPosition.reset();
}

TVector3 TTarnSoundSource::GetSoundPosition(float soundHeight) const
{
    const TTarnTransform& parent = *Parent();

    // Translation and Middle are in the space of the parent's own parent, which is why outer
    // converts them below. With y at 2 and 3, a soundHeight of 0.5 gives 2.5.
    TVector3 position = parent.Translation();
    if (parent.World() && soundHeight != 0)
        position = Lerp(soundHeight, position, parent.Middle());

    // A tree that is not in a world yet has no world space; the first update there puts the sound right.
    const TTarnTransform* outer = parent.Parent();
    return outer && outer->HasWorldTransform() ? outer->LocalToWorld(position) : position;
}

void TTarnSoundSource::RequireParent() const
{
    if (!Parent())
        throw EError("Do not play sounds from a TTarnSoundSource not attached to any TTarnTransform; use "
                     "SoundEngine.Play for sound playback without TTarnSoundSource");
}

TTarnPlayingSoundSource& TTarnSoundSource::CreatePlayback(TTarnSound* sound)
{
    auto& playingSound = Create<TTarnPlayingSoundSource>();
    playingSound.SetTransient();
    playingSound.SetSound(sound);
    playingSound.SetFreeOnStop(true);
    return playingSound;
}

void TTarnSoundSource::Forget(TTarnPlayingSoundSource& playingSound)
{
    std::erase(FAllPlayingSounds, &playingSound);
    if (FMainPlayingSound == &playingSound)
        FMainPlayingSound = nullptr;
}

void TTarnSoundSource::SoundStart()
{
    if (!FSound || !FSoundPlaying || !Parent() || MainSource())
        return;

    // Set before Play, so that Forget can clear it if the playback ends in there. Set afterwards,
    // it could point to a playback that has freed itself on its stop.
    FMainPlayingSound = &CreatePlayback(FSound);
    FMainPlayingSound->SetLoop(true);
    Play(*FMainPlayingSound);
}

void TTarnSoundSource::SoundStop()
{
    if (FMainPlayingSound)
        FMainPlayingSound->Stop();
}

TInternalSoundSource* TTarnSoundSource::MainSource() const
{
    return FMainPlayingSound ? FMainPlayingSound->InternalSource() : nullptr;
}

} // namespace tarn
