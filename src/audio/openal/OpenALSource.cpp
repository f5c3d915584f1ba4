/*
 * Drives one OpenAL source, which plays either a buffer that the library holds whole or a stream
 * fed from a file. SetBuffer chooses between them, and from then on playing, stopping, looping and
 * offsets depend on whether FStreaming is set. Position, velocity and distances are stored in
 * fields and reach the library only while the source is spatial. The offset is asked of the
 * library where it can tell, and otherwise reckoned from the last noted offset and the time since.
 */
#include "audio/openal/OpenALSource.h"

#include "audio/backend/StreamedBuffer.h"
#include "audio/openal/OpenALStreaming.h"
#include "base/Log.h"
#include "base/Scalar.h"
#include "base/TypeName.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"

namespace tarn {
namespace {

constexpr float MinPitch = 0.001f;
constexpr TVector3 ZeroVector{0, 0, 0};

[[noreturn]] void ThrowALError(ALenum error, std::string_view situation)
{
    throw EALError(error, FormatDot("OpenAL error AL_xxx at {} : {}", situation, ALString(error)));
}

} // namespace

TOpenALSoundSourceBackend::TOpenALSoundSourceBackend(bool alVersion11) : FALVersion11(alVersion11)
{
    // Clears an older error, so that the one read after alGenSources is about making this source.
    CheckAL("Checking before TOpenALSoundSourceBackend.ContextOpen", true);

    AL().alGenSources(1, &FSource);
    const ALenum error = AL().alGetError();
    // The standard names the first; OpenAL Soft reports the second.
    if (error == AL_INVALID_VALUE || error == AL_OUT_OF_MEMORY)
        throw ENoMoreSources("No more sound sources available");
    if (error != AL_NO_ERROR)
        ThrowALError(error, "creation of sound");

    // A zero direction makes the source sound equally in all directions.
    AL().alSourcefv(FSource, AL_DIRECTION, ZeroVector.Data());
    AL().alSourcef(FSource, AL_CONE_OUTER_GAIN, 0);
}

TOpenALSoundSourceBackend::~TOpenALSoundSourceBackend()
{
    // The stream works on the source, so it must go before the source is deleted; left to the
    // member destructors, it would go after.
    FStreaming.reset();
    AL().alDeleteSources(1, &FSource);
}

bool TOpenALSoundSourceBackend::PlayingOrPaused() const
{
    // A stream that is still being fed counts as playing even while the library has run out of
    // buffers and stopped the source.
    return (FStreaming && FStreaming->IsFeeding()) || ALSourcePlayingOrPaused(FSource);
}

void TOpenALSoundSourceBackend::Play(bool bufferChangedRecently, double initialOffset)
{
    // There is also no buffer after a streamed file failed to open, so such a sound stays silent
    // without a further error.
    if (!FBuffer)
        return;

    if (FSpatial && FBuffer->Description().Channels > 1)
        WritelnWarning("",
                       "Stereo sound files are *never* played as spatial by OpenAL. Convert sound file \"{}\" to mono "
                       "(e.g. by Audacity or SOX).",
                       UriDisplay(FBuffer->Url()));

    if (FStreaming)
        PlayStream(initialOffset);
    else
        PlayWhole(bufferChangedRecently, initialOffset);
}

void TOpenALSoundSourceBackend::PlayStream(double initialOffset)
{
    AL().alSourcePlay(FSource);
    FStreaming->FeedBuffers();
    // A stream starts at its beginning whatever offset was asked for, so 0 is what GetOffset must
    // count from.
    NoteOffset(0);

    if (initialOffset > 0)
        WritelnWarningOnce(FDoneWarningInitialOffsetStreaming,
                           FormatDot("Starting streaming sound with non-zero offset is not supported by OpenAL "
                                     "backend. Sound \"{}\" will be played from the beginning.",
                                     UriDisplay(FBuffer->Url())));
}

void TOpenALSoundSourceBackend::PlayWhole(bool bufferChangedRecently, double initialOffset)
{
    if (bufferChangedRecently) {
        // The library keeps an error until it is asked, so this one may be about another sound, or the listener.
        CheckAL("TOpenALSoundSourceBackend.Play", true);
        // The cast holds because SetBuffer leaves a buffer without FStreaming only when it is a
        // TOpenALSoundBufferBackend.
        AwaitBuffer(static_cast<const TOpenALSoundBufferBackend&>(*FBuffer));
    }

    if (initialOffset > 0)
        SetOffset(static_cast<float>(initialOffset));
    AL().alSourcePlay(FSource);
    // Keeps the start for GetOffset, which reckons from it on OpenAL 1.0. A negative offset counts
    // as 0, since it was not sent above.
    NoteOffset(std::max(0.0, initialOffset));
}

/// Some libraries take a new buffer only after a while, and would play the old one.
void TOpenALSoundSourceBackend::AwaitBuffer(const TOpenALSoundBufferBackend& buffer) const
{
    // With 10 ms each, the caller is held up for about a second at most; after that the sound is
    // played anyway.
    constexpr int MaxWaits = 100;

    for (int waits = 0; waits < MaxWaits; ++waits) {
        if (static_cast<ALuint>(ALSourceInteger(FSource, AL_BUFFER)) == buffer.ALBuffer())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void TOpenALSoundSourceBackend::Stop()
{
    // Or the thread would take the silence for an underrun, and play on.
    if (FStreaming)
        FStreaming->StopFeeding();
    AL().alSourceStop(FSource);
}

void TOpenALSoundSourceBackend::SetBuffer(TSoundBufferBackend* buffer)
{
    FStreaming.reset();
    FBuffer = nullptr;
    // OpenAL refuses to change the buffer of a source that is playing or paused, so the source
    // must be stopped by now. A null argument matches no branch below and leaves the source empty.
    AL().alSourcei(FSource, AL_BUFFER, AL_NONE);

    if (auto* whole = dynamic_cast<TOpenALSoundBufferBackend*>(buffer)) {
        AL().alSourcei(FSource, AL_BUFFER, static_cast<ALint>(whole->ALBuffer()));
        FBuffer = whole;
    } else if (auto* streamed = dynamic_cast<TSoundBufferBackendFromStreamedFile*>(buffer)) {
        StartStreaming(*streamed);
    } else if (buffer) {
        throw EInternalError("Cannot assign buffer class type {}", TypeName(typeid(*buffer)));
    }
    // Comes after the choice of buffer, because the library may loop a whole buffer but not a
    // stream.
    AdjustALLooping();
}

void TOpenALSoundSourceBackend::StartStreaming(TSoundBufferBackendFromStreamedFile& buffer)
{
    try {
        FStreaming = std::make_unique<TOpenALStreaming>(FSource, buffer.Url(), FLoop);
    } catch (const EError& error) {
        // A file that cannot be opened is only warned about. FBuffer is still null, so Play does
        // nothing and the program goes on.
        WritelnWarning("Sound", LoadFailureText("streamed sound file", buffer.Url(), error));
        return;
    }
    buffer.ReadStreamConfig(FStreaming->File());
    FBuffer = &buffer;
}

void TOpenALSoundSourceBackend::SetLoop(bool loop)
{
    FLoop = loop;
    AdjustALLooping();
}

void TOpenALSoundSourceBackend::AdjustALLooping()
{
    // A stream loops by rewinding its file; the library would repeat only the buffers that it has.
    AL().alSourcei(FSource, AL_LOOPING, FLoop && !FStreaming);
}

void TOpenALSoundSourceBackend::SetSpatial(bool spatial)
{
    FSpatial = spatial;
    // A source that is not spatial is placed relative to the listener, and a rolloff of 0 keeps
    // distance from changing its volume.
    AL().alSourcei(FSource, AL_SOURCE_RELATIVE, !spatial);
    AL().alSourcef(FSource, AL_ROLLOFF_FACTOR, spatial ? 1 : 0);
    // Values set while the source was not spatial were only stored, so they are sent now.
    SendSpatialState();
}

void TOpenALSoundSourceBackend::SendSpatialState()
{
    if (FSpatial) {
        SetPosition(FPosition);
        SetVelocity(FVelocity);
        SetReferenceDistance(FReferenceDistance);
        SetMaxDistance(FMaxDistance);
    } else {
        // Relative to the listener, zero means right at it and moving with it. The fields keep the
        // real values for a later SetSpatial(true).
        AL().alSourcefv(FSource, AL_POSITION, ZeroVector.Data());
        AL().alSourcefv(FSource, AL_VELOCITY, ZeroVector.Data());
    }
}

void TOpenALSoundSourceBackend::SetPosition(const TVector3& position)
{
    // Stored in either case: a position of (5, 0, 0) set on a source that is not spatial reaches
    // the library once SetSpatial(true) sends the state.
    FPosition = position;
    if (FSpatial)
        AL().alSourcefv(FSource, AL_POSITION, position.Data());
}

void TOpenALSoundSourceBackend::SetVelocity(const TVector3& velocity)
{
    FVelocity = velocity;
    if (FSpatial)
        AL().alSourcefv(FSource, AL_VELOCITY, velocity.Data());
}

void TOpenALSoundSourceBackend::SetReferenceDistance(float distance)
{
    FReferenceDistance = distance;
    if (FSpatial)
        AL().alSourcef(FSource, AL_REFERENCE_DISTANCE, distance);
}

void TOpenALSoundSourceBackend::SetMaxDistance(float distance)
{
    FMaxDistance = distance;
    if (FSpatial)
        AL().alSourcef(FSource, AL_MAX_DISTANCE, distance);
}

void TOpenALSoundSourceBackend::SetVolume(float volume)
{
    AL().alSourcef(FSource, AL_GAIN, volume);
}

void TOpenALSoundSourceBackend::SetMinGain(float gain)
{
    AL().alSourcef(FSource, AL_MIN_GAIN, gain);
}

void TOpenALSoundSourceBackend::SetMaxGain(float gain)
{
    AL().alSourcef(FSource, AL_MAX_GAIN, gain);
}

void TOpenALSoundSourceBackend::SetPitch(float pitch)
{
    if (pitch <= 0)
        WritelnWarning("", "Invalid pitch value {:.2f}, should be > 0", pitch);

    // The time so far ran at the old pitch, so it is settled before the change. After 2 seconds at
    // pitch 1, 2 is noted, and 3 more at pitch 2 give 2 + 3 * 2 = 8; without this step the sum
    // would be 5 * 2 = 10.
    if (FBuffer)
        NoteOffset(GetOffset());
    // OpenAL takes only a pitch above zero, so 0 and negative values become 0.001.
    FPitch = std::max(MinPitch, pitch);
    AL().alSourcef(FSource, AL_PITCH, FPitch);
}

void TOpenALSoundSourceBackend::NoteOffset(double offset)
{
    // The offset and the moment it held belong together, as GetOffset adds the time since that
    // moment.
    FKnownOffset = offset;
    FKnownOffsetTime = Timer();
}

float TOpenALSoundSourceBackend::GetOffset() const
{
    if (!FBuffer) {
        WritelnWarning("TOpenALSoundSourceBackend.GetOffset called with FBuffer = nil, should not happpen");
        return 0;
    }

    // For a stream the library counts only from the start of the buffers now queued, not of the
    // file, so its answer is not used.
    if (FALVersion11 && !FStreaming) {
        float offset = 0;
        AL().alGetSourcef(FSource, AL_SEC_OFFSET, &offset);
        return offset;
    }

    if (!PlayingOrPaused())
        return 0;
    // With 8 noted, 3 seconds gone at pitch 1 and a duration of 10, the sum of 11 wraps to 1. A
    // duration of 0 cannot be divided by, so the sum is then returned as it is.
    const double offset = FKnownOffset + FKnownOffsetTime.ElapsedTime() * FPitch;
    const double duration = FBuffer->Description().Duration;
    return static_cast<float>(duration != 0 ? FloatModulo(offset, duration) : offset);
}

void TOpenALSoundSourceBackend::SetOffset(float offset)
{
    if (FStreaming) {
        WritelnWarningOnce(FDoneWarningOffsetStreaming,
                           "TOpenALSoundSourceBackend.SetOffset is not supported for streaming sounds");
        return;
    }
    // AL_SEC_OFFSET exists only from OpenAL 1.1 on.
    if (!FALVersion11) {
        WritelnWarningOnce(FDoneWarningSetOffsetAL10,
                           "TOpenALSoundSourceBackend.SetOffset is not supported for OpenAL < 1.1");
        return;
    }

    // Clears an older error, so that the one read below belongs to this offset.
    CheckAL("Checking before TOpenALSoundSourceBackend.SetOffset work", true);
    AL().alSourcef(FSource, AL_SEC_OFFSET, offset);
    const ALenum error = AL().alGetError();
    // An offset outside the sound, such as 12 in one of 10 seconds, is refused by the library and
    // only warned about; other errors raise.
    if (error == AL_INVALID_VALUE)
        WritelnWarning("", "Ignoring TOpenALSoundSourceBackend.SetOffset with offset {:.2f}", offset);
    else if (error != AL_NO_ERROR)
        ThrowALError(error, "setting sound offset");
}

} // namespace tarn
