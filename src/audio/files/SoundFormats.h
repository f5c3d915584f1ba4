#pragma once

#include "audio/SoundBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace tarn {

struct ESoundFormatAlreadyRegistered : EError {
    using EError::EError;
};

enum class TSoundSampleFormat {
    /// Unsigned.
    sfPcm8,
    /// Signed, little-endian.
    sfPcm16
};

constexpr size_t SampleSize(TSoundSampleFormat format)
{
    return format == TSoundSampleFormat::sfPcm8 ? 1 : 2;
}

constexpr std::string_view SampleFormatName(TSoundSampleFormat format)
{
    return format == TSoundSampleFormat::sfPcm8 ? "PCM 8-bit" : "PCM 16-bit";
}

/// What is known of a sound before its samples are read.
struct TSoundDescription {
    TSoundSampleFormat SampleFormat = TSoundSampleFormat::sfPcm16;
    uint32_t Channels = 0;
    /// Samples of one channel in a second.
    float Frequency = 0;
    /// In seconds.
    double Duration = 0;

    /// Bytes of one sample of every channel.
    size_t FrameSize() const { return SampleSize(SampleFormat) * Channels; }
};

/// The samples of a sound, their channels interleaved, decoded as they are asked for.
class TPcmStream {
public:
    virtual ~TPcmStream() = default;

    virtual const TSoundDescription& Description() const = 0;

    /// Returns the number of bytes stored, which is 0 only at the end.
    virtual size_t Read(std::span<char> buffer) = 0;
    virtual void Rewind() = 0;
};

/// Opens a decoder over the bytes of a file, which outlive it. The URL is only for messages.
using TSoundReadEvent = std::function<std::unique_ptr<TPcmStream>(std::string_view url, std::string_view bytes)>;

/// WAV is there from the start. Raises ESoundFormatAlreadyRegistered.
void RegisterSoundFormat(std::string mimeType, TSoundReadEvent readEvent);

/// Null when there is no such format. Case counts.
const TSoundReadEvent* FindSoundFormat(std::string_view mimeType);

} // namespace tarn
