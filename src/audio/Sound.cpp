/*
 * Holds the settings of a sound and the buffer that the engine loads for its URL, and tells
 * listeners about changes to either. A new URL or streaming mode goes through ReloadBuffer, which
 * gives up the old buffer before it asks for the next. While the component is being read in, the
 * setters just store their values, and Loaded then does a single load.
 */
#include "audio/Sound.h"

#include "audio/RepoSoundEngine.h"
#include "base/component/Property.h"
#include "base/url/DataUri.h"

namespace tarn {

const TComponentClass& TTarnSound::StaticClass()
{
    using T = TTarnSound;
    // The defaults equal the initial values of the fields in the class; keep the two in step.
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::Url, &T::SetUrl>("Url").Basic(),
        Property<&T::Stream, &T::SetStream>("Stream").WithDefault(false).Basic(),
        Property<&T::Volume, &T::SetVolume>("Volume").WithDefault(1).Basic(),
        Property<&T::Pitch, &T::SetPitch>("Pitch").WithDefault(1).Basic(),
        Property<&T::Priority, &T::SetPriority>("Priority").WithDefault(0.5f).Basic(),
        Property<&T::ReferenceDistance, &T::SetReferenceDistance>("ReferenceDistance").WithDefault(1).Basic(),
        Property<&T::MaxDistance, &T::SetMaxDistance>("MaxDistance").WithDefault(10000).Basic(),
    });
    return description;
}

TTarnSound::~TTarnSound()
{
    // Those who listen for changes withdraw when they hear of this, so the list must still be there.
    BeginDestruction();
    ReleaseBuffer();
}

void TTarnSound::SetUrl(std::string url)
{
    if (url == FUrl)
        return;
    FUrl = std::move(url);
    // While loading, Stream may still be about to change, so the file waits for Loaded.
    if (!IsLoading())
        ReloadBuffer();
}

void TTarnSound::LoadFromStream(std::string_view bytes, std::string_view mimeType)
{
    SetUrl(StreamToDataUri(bytes, mimeType));
}

void TTarnSound::SetStream(bool stream)
{
    if (std::exchange(FStream, stream) != stream && !IsLoading())
        ReloadBuffer();
}

double TTarnSound::Duration() const
{
    return FBuffer ? FBuffer->Duration() : -1;
}

uint32_t TTarnSound::Channels() const
{
    return FBuffer ? FBuffer->Channels() : 0;
}

float TTarnSound::Frequency() const
{
    return FBuffer ? FBuffer->Frequency() : 0;
}

TSubscription TTarnSound::InternalAddChangeNotification(TTarnSoundChangeEvent listener)
{
    return FChangeNotifications.Subscribe(listener);
}

void TTarnSound::Loaded()
{
    TTarnComponent::Loaded();
    ReloadBuffer();
}

void TTarnSound::Change(float& setting, float value)
{
    // The new value is in place before the listeners run, as they read it back from this object.
    // Setting an equal value notifies nobody.
    if (std::exchange(setting, value) != value)
        Notify(TSoundChange::scAfterOther);
}

void TTarnSound::ReloadBuffer()
{
    // Done before the check for an empty URL, so that clearing the URL leaves no buffer behind.
    ReleaseBuffer();
    if (FUrl.empty())
        return;

    FBuffer = &SoundEngine().LoadBuffer(FUrl, FStream ? TSoundLoading::slStreaming : TSoundLoading::slComplete, false);
    Notify(TSoundChange::scAfterBufferCreated);
}

void TTarnSound::ReleaseBuffer()
{
    // Forgotten first, so that a playback that is told to stop cannot start again with it.
    TInternalSoundBuffer* buffer = std::exchange(FBuffer, nullptr);
    if (!buffer)
        return;

    // Playbacks stop during this call, before the engine takes the reference back and may destroy
    // the buffer.
    Notify(TSoundChange::scBeforeBufferDestroyed);
    SoundEngine().FreeBuffer(buffer);
}

} // namespace tarn
