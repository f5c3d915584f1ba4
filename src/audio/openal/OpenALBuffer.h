#pragma once

#include "audio/backend/SoundBackend.h"
#include "audio/openal/OpenAL.h"

namespace tarn {

class TSoundFile;

/// Owns a buffer of the library. No source may hold it when it goes.
class TALBuffer {
public:
    TALBuffer() { AL().alGenBuffers(1, &FName); }
    TALBuffer(const TALBuffer&) = delete;
    TALBuffer& operator=(const TALBuffer&) = delete;
    ~TALBuffer() { AL().alDeleteBuffers(1, &FName); }

    ALuint Name() const { return FName; }

private:
    ALuint FName = 0;
};

/// Copies whole frames into a buffer. Raises ESoundFileError for more than two channels.
void UploadSamples(ALuint buffer, const TSoundDescription& sound, std::string_view samples);

/// A sound that the library holds whole.
class TOpenALSoundBufferBackend : public TSoundBufferBackend {
public:
    explicit TOpenALSoundBufferBackend(const TSoundFile& file);

    const TSoundDescription& Description() override { return FDescription; }
    ALuint ALBuffer() const { return FBuffer.Name(); }

private:
    TSoundDescription FDescription;
    TALBuffer FBuffer;
};

} // namespace tarn
