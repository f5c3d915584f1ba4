#pragma once

#include "audio/PlayingSound.h"
#include "audio/pool/InternalSoundBuffer.h"
#include "audio/pool/SoundAllocator.h"
#include "base/text/StringMap.h"

#include <optional>

namespace tarn {

struct ESoundBufferNotLoaded : EError {
    using EError::EError;
};

/// The audio output, with its settings, the loaded files and the playbacks. The program's engine is SoundEngine(), in
/// audio/RepoSoundEngine.h. Main thread only.
///
/// The output opens when a sound is first loaded or played. If that fails the program goes on in silence: every
/// playback ends at once.
class TSoundEngine : public TSoundAllocator {
public:
    TSoundEngine();
    virtual ~TSoundEngine();

    /// Whether opening logs all of the Information, or only its summary.
    static inline bool LogVerbose = false;

    /// Called after every attempt to open the output, and after every closing.
    TListenerList<TSoundEngine&> OnOpenClose;

    /// Does nothing while the engine is paused.
    void ContextOpen();
    /// Ends all playbacks. Loaded sounds stay, and their files are read again when the output opens.
    void ContextClose();

    /// True also when the opening failed, or the engine is disabled.
    bool IsContextOpen() const { return FIsContextOpen; }
    bool IsContextOpenSuccess() const { return FIsContextOpenSuccess; }

    /// What came of the last opening, in many lines and in one.
    const std::string& Information() const { return FInformation; }
    const std::string& InformationSummary() const { return FInformationSummary; }

    /// Changing either of these two reopens an output that is open.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    /// The name of a device; empty for the default one.
    const std::string& Device() const { return FDevice; }
    void SetDevice(std::string device);

    /// The default device comes first. Asking loads the audio library.
    const TSoundDeviceList& Devices();
    std::string DeviceCaption();

    /// The output is closed during a pause. The application's pause and resume events set this.
    bool Paused() const { return FPaused; }
    void SetPaused(bool paused);

    float Volume() const { return FVolume; }
    void SetVolume(float volume);
    TSoundDistanceModel DistanceModel() const { return FDistanceModel; }
    void SetDistanceModel(TSoundDistanceModel model);
    /// 0 is no Doppler effect.
    float DopplerFactor() const { return FDopplerFactor; }
    void SetDopplerFactor(float factor);

    /// In world space.
    void InternalUpdateListener(const TVector3& position, const TVector3& direction, const TVector3& up);

    /// Plays the sound once, from no place. Null plays nothing.
    void Play(TTarnSound* sound);
    /// Raises when it is playing already.
    void Play(TTarnPlayingSound& playingSound) { InternalPlay(playingSound, false, {}); }
    void InternalPlay(TTarnPlayingSound& playingSound, bool spatial, const TVector3& position);

    /// Null when nothing can be heard, or no source is to be had.
    TInternalSoundSource* PlaySound(const TPlaySoundParameters& parameters);

    /// The buffer of that URL, with one more reference, to be given back to FreeBuffer. One that is there already keeps
    /// its way of loading.
    TInternalSoundBuffer& LoadBuffer(std::string url, TSoundLoading loading, bool exceptionOnError);
    /// Clears the pointer, which may be null. Raises ESoundBufferNotLoaded.
    void FreeBuffer(TInternalSoundBuffer*& buffer);

    /// Takes "--audio-device" and "--no-sound" out of the program's Parameters.
    void ParseParameters();
    /// Without a final line end. It lists the Devices.
    std::string ParseParametersHelp();

    /// Closes the output first.
    void SetInternalBackend(std::unique_ptr<TSoundEngineBackend> backend);

    /// Pauses the engine for good, where an error must not escape: it is only a warning.
    void Shutdown();

protected:
    virtual void ContextOpenCore();

private:
    struct TLoadedBuffer {
        std::unique_ptr<TInternalSoundBuffer> Buffer;
        size_t References = 1;
    };

    void OpenBackend();
    void PrepareOutput();
    void ChangeWhileClosed(const auto& change);

    void ApplicationPause() { SetPaused(true); }
    void ApplicationResume() { SetPaused(false); }
    void UserInteraction();

    std::unique_ptr<TSoundEngineBackend> FBackend;
    std::optional<TSoundDeviceList> FDevices;
    /// By absolute URL.
    TStringMap<TLoadedBuffer> FLoadedBuffers;
    /// Owns the playbacks that nobody else refers to.
    TTarnComponent FOneShots;

    std::string FInformation;
    std::string FInformationSummary;
    bool FIsContextOpen = false;
    bool FIsContextOpenSuccess = false;
    bool FClosing = false;
    bool FPaused = false;
    bool FResumeToInitialized = false;

    std::string FDevice;
    bool FEnabled = true;
    float FVolume = 1;
    TSoundDistanceModel FDistanceModel = TSoundDistanceModel::dmInverse;
    float FDopplerFactor = 0;
    TVector3 FListenerPosition{0, 0, 0};
    TVector3 FListenerDirection{0, 0, -1};
    TVector3 FListenerUp{0, 1, 0};

    std::vector<TSubscription> FApplicationEvents;
};

} // namespace tarn
