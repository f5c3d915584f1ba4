/*
 * Loads the OpenAL library at run time and gives the backend its functions, with helpers for
 * errors and queries. The library, its function table and the mark that loading was tried live in
 * one shared object. ALLibraryAvailable must have returned true before AL or a helper built on it
 * is called, and a reference from AL must not be kept across OpenALRestart.
 */
#include "audio/openal/OpenAL.h"

#include "base/Log.h"

#include <algorithm>
#include <thread>

namespace tarn {
namespace {

/// Kept apart from LibraryApi, which never unloads.
struct TOpenALLibrary {
    bool Tried = false;
    std::unique_ptr<TDynLib> File;
    std::optional<TOpenALApi> Api;

    void Load()
    {
        File = TDynLib::LoadFirst(TOpenALApi::FileNames);
        // Set before the functions are looked up: if a missing one raises, the next
        // ALLibraryAvailable returns false and does not try again.
        Tried = true;
        if (File)
            Api.emplace(TOpenALApi{{*File}});
        else
            WritelnLog("OpenAL library not found");
    }
};

// clang-format off
constexpr const char* EFXFunctions[] = {
    "alGenEffects", "alDeleteEffects", "alIsEffect",
    "alEffecti", "alEffectiv", "alEffectf", "alEffectfv",
    "alGetEffecti", "alGetEffectiv", "alGetEffectf", "alGetEffectfv",
    "alGenFilters", "alDeleteFilters", "alIsFilter",
    "alFilteri", "alFilteriv", "alFilterf", "alFilterfv",
    "alGetFilteri", "alGetFilteriv", "alGetFilterf", "alGetFilterfv",
    "alGenAuxiliaryEffectSlots", "alDeleteAuxiliaryEffectSlots", "alIsAuxiliaryEffectSlot",
    "alAuxiliaryEffectSloti", "alAuxiliaryEffectSlotiv", "alAuxiliaryEffectSlotf", "alAuxiliaryEffectSlotfv",
    "alGetAuxiliaryEffectSloti", "alGetAuxiliaryEffectSlotiv", "alGetAuxiliaryEffectSlotf",
    "alGetAuxiliaryEffectSlotfv"};
// clang-format on

} // namespace

bool ALLibraryAvailable()
{
    TOpenALLibrary& library = Immortal<TOpenALLibrary>();
    if (!library.Tried)
        library.Load();
    return library.Api.has_value();
}

void OpenALRestart()
{
    TOpenALLibrary& library = Immortal<TOpenALLibrary>();
    // The function table points into the library, so it goes before the file is unloaded.
    library.Api.reset();
    library.File.reset();

    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    library.Load();
}

const TOpenALApi& AL()
{
    return *Immortal<TOpenALLibrary>().Api;
}

std::string_view ALString(ALenum name)
{
    const ALchar* text = AL().alGetString(name);
    return text ? text : "";
}

void CheckAL(std::string_view situation, bool warning)
{
    // Asking also clears the error, so each one is reported once, and it may stem from an earlier
    // call than the one named in the situation.
    const ALenum error = AL().alGetError();
    if (error == AL_NO_ERROR)
        return;

    std::string message = FormatDot("OpenAL error when doing {}: ({}) {}", situation, error, ALString(error));
    if (!warning)
        throw EALError(error, std::move(message));
    WritelnWarning(message);
}

ALint ALSourceInteger(ALuint source, ALenum parameter)
{
    ALint value = 0;
    AL().alGetSourcei(source, parameter, &value);
    return value;
}

bool ALSourcePlayingOrPaused(ALuint source)
{
    const ALint state = ALSourceInteger(source, AL_SOURCE_STATE);
    return state == AL_PLAYING || state == AL_PAUSED;
}

bool DetectEFX(ALCdevice* device)
{
    // The lookup itself serves as the test: the first name that yields null ends the search with
    // false.
    return AL().alcIsExtensionPresent(device, "ALC_EXT_EFX") &&
           std::all_of(std::begin(EFXFunctions), std::end(EFXFunctions), AL().alGetProcAddress);
}

} // namespace tarn
