/*
 * Runs the sound output through OpenAL: opens and closes the device with its context, reports the
 * outcome as text, and makes buffers and sources. ContextOpen has to succeed before buffers or
 * sources are made or the listener is set, since those calls work on the current context. It also
 * finds the version, which later decides on the distance model and on how sources handle offsets.
 * A failed opening and ContextClose both end in CloseDevice, which does nothing for handles that
 * are already null.
 */
#include "audio/openal/OpenALBackend.h"

#include "audio/RepoSoundEngine.h"
#include "audio/backend/StreamedBuffer.h"
#include "audio/files/SoundFile.h"
#include "audio/openal/OpenALBuffer.h"
#include "audio/openal/OpenALSource.h"
#include "base/Guards.h"
#include "base/Log.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"

#include <cstring>

namespace tarn {

TALVersion ParseALVersion(std::string_view text)
{
    const size_t point = text.find('.');
    if (point == text.npos)
        return {};

    // "1.1 ALSOFT 1.23.1" splits at its first point into "1" and "1 ALSOFT 1.23.1", and the second
    // part is cut at its first space to "1". Without a space the whole rest is taken, so a bare
    // "1.1" works too.
    const std::string_view rest = text.substr(point + 1);
    const auto major = TryStrToInt(text.substr(0, point));
    const auto minor = TryStrToInt(Trim(rest.substr(0, rest.find(' '))));
    // One unreadable number gives 0.0, not half a version, so "1.x" counts as older than 1.1.
    return major && minor ? TALVersion{*major, *minor} : TALVersion{};
}

TOpenALSoundEngineBackend::~TOpenALSoundEngineBackend()
{
    // ContextClose is not used here, because its checks may raise and a destructor must not.
    CloseDevice();
}

TSoundOutputReport TOpenALSoundEngineBackend::ContextOpen(const std::string& device)
{
    // The first opening and a reopening of the same device need no restart; only a change from the
    // last device that opened does.
    if (FLastOpenedDevice && *FLastOpenedDevice != device)
        OpenALRestart();

    FVersion = {};
    try {
        OpenDevice(device);
        CreateContext();
    } catch (const EOpenALError& error) {
        // The device may be open when making the context fails, so whatever exists is released. If
        // the library is absent, both handles are null and AL is not called.
        CloseDevice();
        return {false, error.Message(), error.Message()};
    }

    // These queries need the device and the current context, so they come after CreateContext.
    FEFXSupported = DetectEFX(FDevice);
    FVersion = ParseALVersion(ALString(AL_VERSION));
    // Noted only on success: after "A" opens and "B" fails, going back to "A" does not restart the
    // library.
    FLastOpenedDevice = device;
    return SuccessReport();
}

void TOpenALSoundEngineBackend::OpenDevice(const std::string& device)
{
    if (!ALLibraryAvailable())
        throw EOpenALInitError("OpenAL library is not available");

    // An empty name means the default device, which OpenAL expects as a null pointer.
    FDevice = AL().alcOpenDevice(device.empty() ? nullptr : device.c_str());
    if (FDevice)
        return;

    std::string message = FormatDot("OpenAL audio device \"{}\" is not available", device);
    if (device.empty())
        message += ".\nNote: It seems that even the default audio device is unavailable. Please check that this "
                   "computer has a sound card, and that its sound server (PipeWire or PulseAudio) or ALSA is working.";
    throw EOpenALError(std::move(message));
}

void TOpenALSoundEngineBackend::CreateContext()
{
    FContext = AL().alcCreateContext(FDevice, nullptr);
    CheckALC("initializing OpenAL (alcCreateContext)");
    AL().alcMakeContextCurrent(FContext);
    CheckALC("initializing OpenAL (alcMakeContextCurrent)");
}

TSoundOutputReport TOpenALSoundEngineBackend::SuccessReport() const
{
    return {true,
            FormatDot("OpenAL version: {} (major: {}, minor: {})\nRenderer: {}\nVendor: {}\nExtensions: {}",
                      ALString(AL_VERSION), FVersion.Major, FVersion.Minor, ALString(AL_RENDERER), ALString(AL_VENDOR),
                      ALString(AL_EXTENSIONS)),
            FormatDot("OpenAL {}.{}", FVersion.Major, FVersion.Minor)};
}

void TOpenALSoundEngineBackend::ContextClose()
{
    if (!FDevice)
        return;

    // Closes the device even when one of the checks below raises.
    const TScopeExit closed([this] { CloseDevice(); });
    CheckALC("right before closing OpenAL context");
    // Done here, not left to CloseDevice, so that its errors can still be read from the open
    // device. CloseDevice then finds no context and skips that step.
    DestroyContext();
    CheckALC("closing OpenAL context");
}

void TOpenALSoundEngineBackend::DestroyContext()
{
    if (!FContext)
        return;
    // OpenAL does not allow a context to be destroyed while it is current.
    AL().alcMakeContextCurrent(nullptr);
    AL().alcDestroyContext(std::exchange(FContext, nullptr));
}

void TOpenALSoundEngineBackend::CloseDevice()
{
    FEFXSupported = false;
    // The context goes first, because OpenAL refuses to close a device that still has one.
    DestroyContext();
    if (FDevice)
        AL().alcCloseDevice(std::exchange(FDevice, nullptr));
}

void TOpenALSoundEngineBackend::CheckALC(std::string_view situation) const
{
    const ALCenum error = AL().alcGetError(FDevice);
    if (error == ALC_NO_ERROR)
        return;

    const ALCchar* known = AL().alcGetString(FDevice, error);
    const std::string text = known ? known : FormatDot("Unknown OpenAL (alc) error number: {}", error);
    throw EALCError(error, FormatDot("OpenAL error ALC_xxx at {} : {}", situation, text));
}

std::unique_ptr<TSoundBufferBackend> TOpenALSoundEngineBackend::CreateBuffer(TSoundLoading loading,
                                                                             const std::string& url)
{
    if (loading == TSoundLoading::slStreaming)
        return std::make_unique<TSoundBufferBackendFromStreamedFile>(url);
    // The file is decoded here and dropped after the constructor, which has copied its samples
    // into the library. A stream above is given only its URL.
    return std::make_unique<TOpenALSoundBufferBackend>(TSoundFile(url));
}

std::unique_ptr<TSoundSourceBackend> TOpenALSoundEngineBackend::CreateSource()
{
    return std::make_unique<TOpenALSoundSourceBackend>(ALVersionAtLeast(1, 1));
}

void TOpenALSoundEngineBackend::DetectDevices(TSoundDeviceList& devices)
{
    if (!ALLibraryAvailable()) {
        WritelnWarning("Sound", "OpenAL is not available, cannot list available audio devices");
        return;
    }
    // The null device asks about the library itself, so the list can be had with no output open.
    if (!AL().alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT")) {
        WritelnWarning("Sound", "OpenAL does not support getting the list of available audio devices (missing "
                                "ALC_ENUMERATION_EXT), probably old OpenAL.");
        return;
    }

    // The names follow one another, each with its zero, up to an empty one.
    for (const char* name = AL().alcGetString(nullptr, ALC_DEVICE_SPECIFIER); name && *name;
         name += std::strlen(name) + 1)
        devices.push_back({name, name});
}

void TOpenALSoundEngineBackend::SetVolume(float volume)
{
    AL().alListenerf(AL_GAIN, volume);
}

void TOpenALSoundEngineBackend::SetDistanceModel(TSoundDistanceModel model)
{
    // The linear model came with OpenAL 1.1; on 1.0 a request for it falls back to the inverse
    // one.
    const bool linear = model == TSoundDistanceModel::dmLinear && ALVersionAtLeast(1, 1);
    AL().alDistanceModel(linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
}

void TOpenALSoundEngineBackend::SetDopplerFactor(float factor)
{
    AL().alDopplerFactor(factor);
}

void TOpenALSoundEngineBackend::SetListener(const TVector3& position, const TVector3& direction, const TVector3& up)
{
    // OpenAL takes the orientation as six numbers in one array, the direction first and then the
    // up vector.
    const float orientation[] = {direction.X, direction.Y, direction.Z, up.X, up.Y, up.Z};
    AL().alListenerfv(AL_POSITION, position.Data());
    AL().alListenerfv(AL_ORIENTATION, orientation);
}

void UseOpenALSoundBackend()
{
    SoundEngine().SetInternalBackend(std::make_unique<TOpenALSoundEngineBackend>());
}

} // namespace tarn
