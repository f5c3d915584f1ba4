/*
 * Turns the bytes of a WAV file into a description and a stream over its samples. ReadWav takes
 * the end of the chunks from the RIFF header, walks the chunks up to it, and checks that both
 * needed ones were found only after the walk, so their order does not matter. Loading copies no
 * samples: the stream keeps a view into the caller's bytes and copies from it on each Read.
 */
#include "audio/files/Wav.h"

#include "base/Log.h"
#include "base/stream/ByteReader.h"
#include "base/url/Uri.h"

#include <optional>

namespace tarn {
namespace {

constexpr size_t ChunkHeaderSize = 8;
constexpr uint16_t UncompressedTag = 1;

// The fields stand in file order and fill 16 bytes without padding, so the start of the chunk can
// be loaded as one value.
struct TWavFormatChunk {
    uint16_t FormatTag;
    uint16_t Channels;
    uint32_t SamplesPerSecond;
    uint32_t AverageBytesPerSecond;
    uint16_t BlockAlign;
    uint16_t BitsPerSample;
};

class TWavStream : public TPcmStream {
public:
    TWavStream(const TSoundDescription& description, std::string_view samples)
        : FDescription(description), FSamples(samples)
    {}

    const TSoundDescription& Description() const override { return FDescription; }

    size_t Read(std::span<char> buffer) override
    {
        // The copy stops at the end of the samples: with 10 bytes left and a buffer of 4, the
        // calls return 4, 4, 2 and then 0.
        const size_t count = FSamples.copy(buffer.data(), buffer.size(), FPosition);
        FPosition += count;
        return count;
    }

    void Rewind() override { FPosition = 0; }

private:
    TSoundDescription FDescription;
    std::string_view FSamples;
    size_t FPosition = 0;
};

/// Returns the position at which the chunks end.
uint64_t ReadRiffHeader(TByteReader& in)
{
    const std::string_view id = in.ReadBytes(4);
    const uint64_t length = in.Read<uint32_t>();
    const std::string_view formType = in.ReadBytes(4);
    if (id != "RIFF" || formType != "WAVE")
        throw EWavLoadError("WAV file must start with RIFF....WAVE signature");

    // The length leaves out the 8 bytes of its own header, so a file of 1000 bytes says 992 and
    // its chunks end at 992 + 8. The sum is made in 64 bits and cannot wrap.
    if (length != in.Size())
        return length + ChunkHeaderSize;

    WritelnWarning("WAV", "Invalid WAV file: Riff.Header.Len equals Stream.Size, but it should be <= Stream.Size - "
                          "SizeOf(TWavChunkHeader). Reading anyway.");
    // Here the length already counts the header; adding 8 would send the walk past the last byte.
    return length;
}

TSoundDescription ReadFormatChunk(std::string_view url, std::string_view body)
{
    if (body.size() < sizeof(TWavFormatChunk))
        throw EWavLoadError("The \"format\" chunk of WAV file \"{}\" is too short", UriDisplay(url));

    const auto chunk = LoadValue<TWavFormatChunk>(body.data());
    if (chunk.FormatTag != UncompressedTag)
        throw EWavLoadError("Not supported format of \"{}\". Only uncompressed (PCM) WAV files are supported. Convert "
                            "WAV files to uncompressed e.g. using Audacity or Sox.",
                            UriDisplay(url));
    if (chunk.Channels == 0)
        throw EWavLoadError("Zero channels in WAV file \"{}\"", UriDisplay(url));
    if (chunk.BitsPerSample != 8 && chunk.BitsPerSample != 16)
        throw EWavLoadError("Unsupported WAV file \"{}\": Only 8 or 16-bit encodings are supported", UriDisplay(url));

    // Duration stays 0 for now, because it depends on the size of the data chunk, which ReadWav
    // fills in later.
    return {.SampleFormat = chunk.BitsPerSample == 8 ? TSoundSampleFormat::sfPcm8 : TSoundSampleFormat::sfPcm16,
            .Channels = chunk.Channels,
            .Frequency = static_cast<float>(chunk.SamplesPerSecond)};
}

} // namespace

std::unique_ptr<TPcmStream> ReadWav(std::string_view url, std::string_view bytes)
{
    TByteReader in(bytes);
    const uint64_t end = ReadRiffHeader(in);

    std::optional<TSoundDescription> description;
    std::optional<std::string_view> samples;
    while (in.Position() < end) {
        const std::string_view id = in.ReadBytes(4);
        const std::string_view body = in.ReadBytes(in.Read<uint32_t>());

        if (id == "fmt ") {
            description = ReadFormatChunk(url, body);
        } else if (id == "data") {
            if (samples)
                throw EWavLoadError("WAV file must not contain multiple data chunks");
            samples = body;
        }

        // Many programs leave out the padding of the last chunk.
        if (body.size() % 2 == 1) {
            if (in.AtEnd())
                break;
            in.Skip(1);
        }
    }

    if (!description)
        throw EWavLoadError("WAV file has no \"format\" chunk");
    if (!samples)
        throw EWavLoadError("WAV file has no \"data\" chunk");
    // A zero frequency would make the division below one by zero; zero channels were already
    // refused in ReadFormatChunk.
    if (description->Frequency == 0 || samples->empty())
        throw EWavLoadError("WAV file has \"Frequency\" or \"DataSize\" equal zero");

    // For 16-bit stereo at 44100 a frame is 4 bytes, so 176400 bytes last 176400 / (44100 * 4) = 1
    // second.
    description->Duration = samples->size() / (double{description->Frequency} * description->FrameSize());
    return std::make_unique<TWavStream>(*description, *samples);
}

} // namespace tarn
