#pragma once

#include "base/os/DynamicLibrary.h"

#include <AL/al.h>
#include <AL/alc.h>

// Only for the sources of the OpenAL backend.

namespace tarn {

struct EOpenALError : EError {
    using EError::EError;
};

struct EOpenALInitError : EOpenALError {
    using EOpenALError::EOpenALError;
};

struct EALError : EOpenALError {
    EALError(ALenum errorNum, std::string message) : EOpenALError(std::move(message)), ALErrorNum(errorNum) {}

    ALenum ALErrorNum;
};

struct EALCError : EOpenALError {
    EALCError(ALCenum errorNum, std::string message) : EOpenALError(std::move(message)), ALCErrorNum(errorNum) {}

    ALCenum ALCErrorNum;
};

struct TOpenALApi : TLibraryApi {
    static constexpr const char* FileNames[] = {"libopenal.so.1"};

    TARN_LIBRARY_FUNCTION(alGetString);
    TARN_LIBRARY_FUNCTION(alGetError);
    TARN_LIBRARY_FUNCTION(alGetProcAddress);
    TARN_LIBRARY_FUNCTION(alDopplerFactor);
    TARN_LIBRARY_FUNCTION(alDistanceModel);
    TARN_LIBRARY_FUNCTION(alListenerf);
    TARN_LIBRARY_FUNCTION(alListenerfv);

    TARN_LIBRARY_FUNCTION(alGenSources);
    TARN_LIBRARY_FUNCTION(alDeleteSources);
    TARN_LIBRARY_FUNCTION(alSourcei);
    TARN_LIBRARY_FUNCTION(alSourcef);
    TARN_LIBRARY_FUNCTION(alSourcefv);
    TARN_LIBRARY_FUNCTION(alGetSourcei);
    TARN_LIBRARY_FUNCTION(alGetSourcef);
    TARN_LIBRARY_FUNCTION(alSourcePlay);
    TARN_LIBRARY_FUNCTION(alSourceStop);
    TARN_LIBRARY_FUNCTION(alSourceQueueBuffers);
    TARN_LIBRARY_FUNCTION(alSourceUnqueueBuffers);

    TARN_LIBRARY_FUNCTION(alGenBuffers);
    TARN_LIBRARY_FUNCTION(alDeleteBuffers);
    TARN_LIBRARY_FUNCTION(alBufferData);

    TARN_LIBRARY_FUNCTION(alcOpenDevice);
    TARN_LIBRARY_FUNCTION(alcCloseDevice);
    TARN_LIBRARY_FUNCTION(alcCreateContext);
    TARN_LIBRARY_FUNCTION(alcMakeContextCurrent);
    TARN_LIBRARY_FUNCTION(alcDestroyContext);
    TARN_LIBRARY_FUNCTION(alcGetError);
    TARN_LIBRARY_FUNCTION(alcGetString);
    TARN_LIBRARY_FUNCTION(alcIsExtensionPresent);
};

/// The first call tries to load the library. Raises EDynLibError when that lacks a function.
bool ALLibraryAvailable();

/// Unloads the library and, after a pause, loads it again. None of its objects may exist.
void OpenALRestart();

/// Only once ALLibraryAvailable has said so.
const TOpenALApi& AL();

/// alGetString, with an empty text for none.
std::string_view ALString(ALenum name);

/// Raises EALError, or only warns, when a call has failed since the last check.
void CheckAL(std::string_view situation, bool warning = false);

ALint ALSourceInteger(ALuint source, ALenum parameter);
bool ALSourcePlayingOrPaused(ALuint source);

/// Whether the device has the effects extension, with all of its functions.
bool DetectEFX(ALCdevice* device);

} // namespace tarn
