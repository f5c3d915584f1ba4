/*
 * Opens and closes the audio output, shares loaded buffers between sounds and starts playbacks.
 * The output opens when a playback or a load first needs it. FIsContextOpen says that an opening
 * was attempted, FIsContextOpenSuccess that the backend works, and settings go to the backend just
 * in the second case. They are kept in fields too, so PrepareOutput can hand them over at the next
 * opening. Buffers stay in FLoadedBuffers while the output is closed, which lets a pause or a
 * change of device close and reopen it without the sounds noticing.
 */
#include "audio/SoundEngine.h"

#include "audio/files/OggVorbis.h"
#include "audio/openal/OpenALBackend.h"
#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/Log.h"
#include "base/Parameters.h"
#include "base/url/Uri.h"

namespace tarn {
namespace {

bool HasBuffer(const TTarnPlayingSound& playingSound)
{
    return playingSound.Sound() && playingSound.Sound()->InternalBuffer();
}

TPlaySoundParameters PlaybackParameters(const TTarnPlayingSound& playingSound, bool spatial, const TVector3& position)
{
    // Not checked here: InternalPlay asks HasBuffer first, which proves that there is a sound.
    const TTarnSound& sound = *playingSound.Sound();

    TPlaySoundParameters parameters;
    parameters.Buffer = sound.InternalBuffer();
    parameters.Spatial = spatial;
    parameters.Position = position;
    parameters.Loop = playingSound.Loop();
    parameters.InitialOffset = playingSound.InitialOffset();
    parameters.SetPriority(playingSound.InternalFinalPriority());
    parameters.Pitch = playingSound.InternalFinalPitch();
    parameters.Volume = playingSound.InternalFinalVolume();
    parameters.MinGain = sound.MinGain();
    parameters.MaxGain = sound.MaxGain();
    parameters.ReferenceDistance = sound.ReferenceDistance();
    parameters.MaxDistance = sound.MaxDistance();
    return parameters;
}

} // namespace

TSoundEngine::TSoundEngine() : FBackend(std::make_unique<TOpenALSoundEngineBackend>())
{
    TTarnApplicationProperties& application = ApplicationProperties();
    const auto listen = [this](TSimpleNotifyEventList& event, TSimpleNotifyEvent listener) {
        // Keeping the subscriptions in one list lets Shutdown withdraw them together.
        FApplicationEvents.push_back(event.Subscribe(listener));
    };

    listen(application.OnPause, Bind<&TSoundEngine::ApplicationPause>(this));
    listen(application.OnResume, Bind<&TSoundEngine::ApplicationResume>(this));
    listen(application.OnInitializeJavaActivity, Bind<&TSoundEngine::ApplicationResume>(this));
    listen(application.OnUserInteraction, Bind<&TSoundEngine::UserInteraction>(this));
}

TSoundEngine::~TSoundEngine()
{
    Shutdown();
}

void TSoundEngine::Shutdown()
{
    // Withdrawn first, so that a later resume event cannot open the output again.
    FApplicationEvents.clear();
    try {
        // Pausing closes the output and also makes ContextOpen refuse from now on, which
        // ContextClose alone would not do. Errors become a warning because the destructor comes
        // through here and must not throw.
        SetPaused(true);
    } catch (const std::exception& error) {
        WritelnWarning("Sound", ExceptMessage(error));
    }
}

void TSoundEngine::ContextOpen()
{
    // Whoever hears of the end of a playback during the closing may ask for another.
    if (FPaused || FIsContextOpen || FClosing)
        return;
    // Set before the work, so that a listener that plays a sound during the opening does not start
    // a second one. It stays true after a failure, so the backend is not tried anew for every
    // sound.
    FIsContextOpen = true;
    ContextOpenCore();
}

void TSoundEngine::ContextOpenCore()
{
    if (FEnabled) {
        OpenBackend();
    } else {
        FInformation = "Sound initialization aborted: Sound engine is disabled";
        FInformationSummary = "Disabled";
    }

    if (LogVerbose)
        WritelnLogMultiline("Sound", FInformation);
    else
        WritelnLog("Sound", "{} (for more info: TSoundEngine.LogVerbose:=true)", FInformationSummary);
    // Runs after a failed or disabled opening as well, so listeners have to ask
    // IsContextOpenSuccess.
    OnOpenClose.ExecuteAll(*this);
}

void TSoundEngine::OpenBackend()
{
    const TSoundOutputReport report = FBackend->ContextOpen(FDevice);
    // Must be set before PrepareOutput: if that raises, ContextClose below shuts the backend down
    // on the strength of this flag.
    FIsContextOpenSuccess = report.Success;
    if (!report.Success) {
        FInformation = "Sound backend initialization failed:\n" + report.Information;
        FInformationSummary = "Failed: " + report.Summary;
        return;
    }

    try {
        FInformation = FormatDot("Sound backend initialized successfully:\n{}\n\nAllocated sound sources: min {}, max "
                                 "{}\n\nLibrary to decode OggVorbis available: {}",
                                 report.Information, MinAllocatedSources(), MaxAllocatedSources(),
                                 VorbisFileInitialized() ? "True" : "False");
        FInformationSummary = "Initialized: " + report.Summary;
        PrepareOutput();
    } catch (...) {
        // Resets both flags along with the backend, so that a later ContextOpen can try again.
        ContextClose();
        throw;
    }
}

void TSoundEngine::PrepareOutput()
{
    FBackend->SetVolume(FVolume);
    FBackend->SetDistanceModel(FDistanceModel);
    FBackend->SetDopplerFactor(FDopplerFactor);
    FBackend->SetListener(FListenerPosition, FListenerDirection, FListenerUp);

    OpenSources(*FBackend);
    for (const auto& [url, loaded] : FLoadedBuffers)
        loaded.Buffer->ContextOpen(*FBackend, false);
}

void TSoundEngine::ContextClose()
{
    if (!std::exchange(FIsContextOpen, false))
        return;

    // The flag falls before anything is closed, so handlers that run as playbacks end no longer
    // reach the backend through the setters. Voices go before the buffers they play, and the
    // backend goes last.
    if (std::exchange(FIsContextOpenSuccess, false)) {
        const TScopedValue closing(FClosing, true);
        CloseSources();
        for (const auto& [url, loaded] : FLoadedBuffers)
            loaded.Buffer->ContextClose();
        FBackend->ContextClose();
    }

    WritelnLog("Sound", "Sound backend closed");
    OnOpenClose.ExecuteAll(*this);
}

void TSoundEngine::ChangeWhileClosed(const auto& change)
{
    // Remembered here because ContextClose clears it. It also counts a failed opening, so choosing
    // another device after a failure tries that device at once, while an output that was not asked
    // for yet stays closed.
    const bool wasOpen = FIsContextOpen;
    ContextClose();
    change();
    if (wasOpen)
        ContextOpen();
}

void TSoundEngine::SetEnabled(bool enabled)
{
    if (enabled != FEnabled)
        ChangeWhileClosed([&] { FEnabled = enabled; });
}

void TSoundEngine::SetDevice(std::string device)
{
    if (device != FDevice)
        ChangeWhileClosed([&] { FDevice = std::move(device); });
}

void TSoundEngine::SetPaused(bool paused)
{
    // FPaused has its new value before the calls below, since ContextOpen refuses while it is
    // true.
    if (std::exchange(FPaused, paused) == paused)
        return;

    if (paused) {
        // An output that was closed before the pause stays closed after it, until something needs
        // it.
        FResumeToInitialized = FIsContextOpen;
        ContextClose();
    } else if (FResumeToInitialized) {
        ContextOpen();
    }
}

void TSoundEngine::SetInternalBackend(std::unique_ptr<TSoundEngineBackend> backend)
{
    ContextClose();
    // The list came from the old backend; Devices asks the new one at its next call. The output
    // also stays closed until it is needed.
    FDevices.reset();
    FBackend = std::move(backend);
}

const TSoundDeviceList& TSoundEngine::Devices()
{
    if (!FDevices) {
        FDevices = TSoundDeviceList{{"", "Default Device"}};
        FBackend->DetectDevices(*FDevices);
    }
    return *FDevices;
}

std::string TSoundEngine::DeviceCaption()
{
    for (const TSoundDevice& device : Devices())
        if (device.Name == FDevice)
            return device.Caption;
    return "Unnamed Sound Device";
}

void TSoundEngine::SetVolume(float volume)
{
    if (std::exchange(FVolume, volume) != volume && FIsContextOpenSuccess)
        FBackend->SetVolume(volume);
}

void TSoundEngine::SetDistanceModel(TSoundDistanceModel model)
{
    if (std::exchange(FDistanceModel, model) != model && FIsContextOpenSuccess)
        FBackend->SetDistanceModel(model);
}

void TSoundEngine::SetDopplerFactor(float factor)
{
    if (std::exchange(FDopplerFactor, factor) != factor && FIsContextOpenSuccess)
        FBackend->SetDopplerFactor(factor);
}

void TSoundEngine::InternalUpdateListener(const TVector3& position, const TVector3& direction, const TVector3& up)
{
    FListenerPosition = position;
    FListenerDirection = direction;
    FListenerUp = up;
    if (FIsContextOpenSuccess)
        FBackend->SetListener(position, direction, up);
}

void TSoundEngine::UserInteraction()
{
    if (FIsContextOpenSuccess)
        FBackend->UserInteraction();
}

void TSoundEngine::Play(TTarnSound* sound)
{
    // FOneShots is the owner that FreeOnStop relies on. Play comes last, because a playback that
    // gets no voice ends inside that call and may be gone when it returns.
    auto& playingSound = FOneShots.Create<TTarnPlayingSound>();
    playingSound.SetSound(sound);
    playingSound.SetFreeOnStop(true);
    Play(playingSound);
}

void TSoundEngine::InternalPlay(TTarnPlayingSound& playingSound, bool spatial, const TVector3& position)
{
    playingSound.RequireStopped();

    // Opened before the buffer is looked at: those who hear of the opening may load the sound anew, and play it.
    if (HasBuffer(playingSound))
        ContextOpen();
    // A listener of the opening may have started this same playback, and a second voice would then
    // take the place of the first in FSource.
    if (playingSound.Playing())
        return;

    // HasBuffer is asked again, as the opening may have run code that changed the sound.
    TInternalSoundSource* source =
        HasBuffer(playingSound) ? PlaySound(PlaybackParameters(playingSound, spatial, position)) : nullptr;
    // Without a voice the playback ends at once, so OnStop is still called and a one-shot is
    // freed. DoStop may destroy the object, so nothing may use it afterwards.
    if (source)
        playingSound.Start(*source);
    else
        playingSound.DoStop();
}

TInternalSoundSource* TSoundEngine::PlaySound(const TPlaySoundParameters& parameters)
{
    ContextOpen();
    if (!FIsContextOpenSuccess || !parameters.Buffer || !parameters.Buffer->Backend())
        return nullptr;

    TInternalSoundSource* source = AllocateSound(parameters.Priority());
    if (source)
        source->Play(parameters);
    return source;
}

TInternalSoundBuffer& TSoundEngine::LoadBuffer(std::string url, TSoundLoading loading, bool exceptionOnError)
{
    ContextOpen();
    // Made absolute before the lookup, so that a relative URL and its full form share one buffer.
    url = AbsoluteUri(url);

    if (const auto found = FLoadedBuffers.find(url); found != FLoadedBuffers.end()) {
        TLoadedBuffer& loaded = found->second;
        ++loaded.References;
        if (LogSoundLoading)
            WritelnLog("Sound", "Loaded sound buffer \"{}\" from cache, now it has {} references", UriDisplay(url),
                       loaded.References);
        return *loaded.Buffer;
    }

    auto buffer = std::make_unique<TInternalSoundBuffer>(url, loading);
    // With the output closed, the buffer is stored unopened and PrepareOutput opens it later. If
    // this raises, nothing has been added to the map yet.
    if (FIsContextOpenSuccess)
        buffer->ContextOpen(*FBackend, exceptionOnError);
    return *FLoadedBuffers.emplace(std::move(url), TLoadedBuffer{std::move(buffer)}).first->second.Buffer;
}

void TSoundEngine::FreeBuffer(TInternalSoundBuffer*& buffer)
{
    if (!buffer)
        return;

    const auto found = FLoadedBuffers.find(buffer->Url());
    // The pointer is compared as well as the URL, because another engine may hold its own buffer
    // for the same URL.
    if (found == FLoadedBuffers.end() || found->second.Buffer.get() != buffer)
        throw ESoundBufferNotLoaded("Sound buffer \"{}\" not loaded by this sound engine", UriDisplay(buffer->Url()));

    // The caller's pointer is cleared before any voice is released, so code that runs then does
    // not find it.
    buffer = nullptr;
    if (--found->second.References == 0) {
        // With two sounds on one URL, the first call takes the count from 2 to 1 and leaves the
        // buffer alone; the second comes here. The entry leaves the map first, so a handler that
        // loads the same URL gets a new buffer and not the dying one, which this local keeps alive
        // until its voices have let go.
        const auto unused = FLoadedBuffers.extract(found);
        ReleaseSourcesOf(*unused.mapped().Buffer);
    }
}

void TSoundEngine::ParseParameters()
{
    // The values are positions in Options, so both must keep the same order.
    enum { AudioDevice, NoSound };
    static constexpr TOption Options[] = {{.Long = "audio-device", .Argument = TOptionArgument::oaRequired},
                                          {.Long = "no-sound"}};

    const auto apply = [this](const TParsedOption& option) {
        if (option.OptionNum == AudioDevice)
            SetDevice(*option.Argument);
        else
            SetEnabled(false);
    };
    Parameters.Parse(Options, apply, true);
}

std::string TSoundEngine::ParseParametersHelp()
{
    std::string help = FormatDot("  --audio-device DEVICE-NAME\n"
                                 "                        Choose sound output device.\n"
                                 "                        Available devices ({}):\n",
                                 Devices().size());
    for (const TSoundDevice& device : Devices()) {
        help += "                          " + device.Caption;
        // A device with the name hw0 and the caption Speakers shows both, as --audio-device is
        // matched by the name.
        if (device.Name != device.Caption)
            help += FormatDot(" (internal name: \"{}\")", device.Name);
        help += '\n';
    }
    return help + "  --no-sound            Turn off sound.";
}

} // namespace tarn
