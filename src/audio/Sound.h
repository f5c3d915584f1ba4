#pragma once

#include "base/ListenerList.h"
#include "base/component/Component.h"

#include <cstdint>

namespace tarn {

class TInternalSoundBuffer;
class TTarnSound;

enum class TSoundChange { scAfterBufferCreated, scBeforeBufferDestroyed, scAfterOther };

using TTarnSoundChangeEvent = TDelegate<void(TTarnSound& sender, TSoundChange change)>;

/// A sound file, with the settings that all of its playbacks share. A change of them is heard at once.
class TTarnSound : public TTarnComponent {
    TARN_COMPONENT

    /// Stops the playbacks.
    ~TTarnSound() override;

    const std::string& Url() const { return FUrl; }
    /// Stops the playbacks and loads the file, which opens the audio output. A file that cannot be read gives a warning
    /// and a silent sound.
    void SetUrl(std::string url);
    void LoadFromStream(std::string_view bytes, std::string_view mimeType);

    /// Whether the file is decoded while it plays, which suits long music.
    bool Stream() const { return FStream; }
    void SetStream(bool stream);

    float Volume() const { return FVolume; }
    void SetVolume(float volume) { Change(FVolume, volume); }

    /// 2 is an octave higher, and twice as fast.
    float Pitch() const { return FPitch; }
    void SetPitch(float pitch) { Change(FPitch, pitch); }

    /// The limits of the loudness that is left at a distance.
    float MinGain() const { return FMinGain; }
    void SetMinGain(float gain) { Change(FMinGain, gain); }
    float MaxGain() const { return FMaxGain; }
    void SetMaxGain(float gain) { Change(FMaxGain, gain); }

    /// In 0..1. When the voices run out, the playback of the lowest priority loses its own.
    float Priority() const { return FPriority; }
    void SetPriority(float priority) { Change(FPriority, priority); }

    /// A spatial playback has its full volume up to the first distance, and fades until the second.
    float ReferenceDistance() const { return FReferenceDistance; }
    void SetReferenceDistance(float distance) { Change(FReferenceDistance, distance); }
    float MaxDistance() const { return FMaxDistance; }
    void SetMaxDistance(float distance) { Change(FMaxDistance, distance); }

    /// In seconds; -1 while no file is loaded.
    double Duration() const;
    /// These two are 0 while no file is loaded.
    uint32_t Channels() const;
    float Frequency() const;

    /// Null without a URL.
    TInternalSoundBuffer* InternalBuffer() const { return FBuffer; }

    /// The listener added last is called first.
    TSubscription InternalAddChangeNotification(TTarnSoundChangeEvent listener);

protected:
    void Loaded() override;

private:
    void Change(float& setting, float value);
    void Notify(TSoundChange change) { FChangeNotifications.ExecuteBackward(*this, change); }
    void ReloadBuffer();
    void ReleaseBuffer();

    std::string FUrl;
    TInternalSoundBuffer* FBuffer = nullptr;
    bool FStream = false;
    float FVolume = 1;
    float FPitch = 1;
    float FMinGain = 0;
    float FMaxGain = 1;
    float FPriority = 0.5f;
    float FReferenceDistance = 1;
    float FMaxDistance = 10000;
    TListenerList<TTarnSound&, TSoundChange> FChangeNotifications;
};

} // namespace tarn
