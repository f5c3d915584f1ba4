/*
 * Copies decoded samples into OpenAL buffers, in the format that fits their sample size and
 * channel count.
 */
#include "audio/openal/OpenALBuffer.h"

#include "audio/files/SoundFile.h"
#include "base/Scalar.h"

namespace tarn {
namespace {

ALenum ALFormat(const TSoundDescription& sound)
{
    const bool narrow = sound.SampleFormat == TSoundSampleFormat::sfPcm8;
    if (sound.Channels == 1)
        return narrow ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    if (sound.Channels == 2)
        return narrow ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    throw ESoundFileError("OpenAL backend supports only 1 or 2 channels (got {})", sound.Channels);
}

} // namespace

void UploadSamples(ALuint buffer, const TSoundDescription& sound, std::string_view samples)
{
    // OpenAL takes the size as a signed 32-bit number, so 2147483648 bytes or more are refused
    // before the cast could change the value.
    if (!std::in_range<ALsizei>(samples.size()))
        throw ESoundFileError("A sound of {} bytes is too long for OpenAL, use streaming", samples.size());
    AL().alBufferData(buffer, ALFormat(sound), samples.data(), static_cast<ALsizei>(samples.size()),
                      Round<ALsizei>(sound.Frequency));
}

TOpenALSoundBufferBackend::TOpenALSoundBufferBackend(const TSoundFile& file)
    : TSoundBufferBackend(file.Url()), FDescription(file.Description())
{
    // Takes any older error out of the library with a mere warning, so that the raising check
    // below speaks of this upload.
    CheckAL("Checking before loading a sound buffer", true);
    UploadSamples(FBuffer.Name(), FDescription, file.Data());
    CheckAL("alBufferData");
}

} // namespace tarn
