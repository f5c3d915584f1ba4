/*
 * Loads sound files in two ways: decoded to the end at once, or kept compressed beside a decoder
 * that is read later. Both download the URL, choose the decoder by MIME type and do so inside
 * Load, so a file that fails raises from the constructor and leaves no object. Samples held whole
 * are also checked against their description; the streamed way decodes none here and has no such
 * check.
 */
#include "audio/files/SoundFile.h"

#include "base/Log.h"
#include "base/time/Profiler.h"
#include "base/url/Download.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"

namespace tarn {
namespace {

/// In seconds.
constexpr double LongSoundDuration = 10;

/// Does the loading as a section of the profiler, and makes the errors of streams name the file.
void Load(std::string_view url, std::string_view className, const auto& loading)
{
    const std::string shownUrl = UrlInMessage(url);
    const TProfilerScope profiled(FormatDot("Loading \"{}\" ({})", shownUrl, className));
    try {
        loading();
    } catch (const EFOpenError& error) {
        throw ESoundFileError("Error while opening URL \"{}\": {}", shownUrl, error.Message());
    } catch (const EStreamError& error) {
        throw ESoundFileError("Error while reading URL \"{}\": {}", shownUrl, error.Message());
    }
}

std::unique_ptr<TPcmStream> OpenDecoder(std::string_view url, std::string_view mimeType, std::string_view bytes)
{
    const TSoundReadEvent* read = FindSoundFormat(mimeType);
    if (!read)
        throw ESoundFileError("Not recognized (not supported) sound file format: {} for file \"{}\"", mimeType,
                              UriDisplay(url));
    return (*read)(url, bytes);
}

std::string ReadToEnd(TPcmStream& stream)
{
    constexpr size_t PieceSize = 1'000'000;

    std::string samples;
    std::vector<char> piece(PieceSize);
    // Only a count of 0 ends this. A piece that is not full is normal, since a decoder may stop a
    // little before the end of the buffer.
    while (const size_t count = stream.Read(piece))
        samples.append(piece.data(), count);
    return samples;
}

} // namespace

TSoundFile::TSoundFile(std::string url) : FUrl(std::move(url))
{
    Load(FUrl, "TSoundFile", [this] {
        const TUrlContents file = DownloadWithMimeType(FUrl);
        const std::unique_ptr<TPcmStream> decoder = OpenDecoder(FUrl, file.MimeType, file.Bytes);
        FDescription = decoder->Description();
        FData = ReadToEnd(*decoder);
        CheckSize();

        if (LogSoundLoading)
            WritelnLog("Sound", "Loaded \"{}\": {}, {}, channels: {}, size: {}, frequency: {:.2f}, duration: {:.2f}",
                       UriDisplay(FUrl), file.MimeType, SampleFormatName(FDescription.SampleFormat),
                       FDescription.Channels, FData.size(), FDescription.Frequency, FDescription.Duration);
    });

    if (FDescription.Duration > LongSoundDuration)
        WritelnLog("Sound", "Consider using streaming when loading long sound file \"{}\" (duration {:.2f})",
                   UriDisplay(FUrl), FDescription.Duration);
}

void TSoundFile::CheckSize() const
{
    // The channels are tested first, because a frame of no channels has size 0 and the remainder
    // would divide by it. In 16-bit stereo a frame has 4 bytes, so 4002 bytes raise with 2 left
    // over. No bytes at all pass this test, hence the next one.
    if (FDescription.Channels == 0 || FData.size() % FDescription.FrameSize() != 0)
        throw ESoundFileError(
            "Invalid size for the sound file \"{}\": {} is not a multiple of sample size * channels ({} * {})",
            UriDisplay(FUrl), FData.size(), SampleSize(FDescription.SampleFormat), FDescription.Channels);
    if (FData.empty())
        throw ESoundFileError("Invalid size for the sound file \"{}\": size cannot be zero", UriDisplay(FUrl));
}

void TSoundFile::ConvertTo16bit()
{
    if (FDescription.SampleFormat != TSoundSampleFormat::sfPcm8)
        return;
    WritelnWarning("Sound", "Converting to 16-bit \"{}\".", UriDisplay(FUrl));

    // The old sample, made signed, is the high byte of the new one.
    std::string wide(FData.size() * 2, '\0');
    // The low byte stays 0 and comes first. The middle value 0x80 becomes 0, 0xFF becomes 0x7F00
    // or 32512, and 0x00 becomes 0x8000 or -32768. Samples and frames both double in size, so the
    // number of frames and the duration stay right.
    for (size_t i = 0; i < FData.size(); ++i)
        wide[2 * i + 1] = static_cast<char>(FData[i] ^ 0x80);

    FData = std::move(wide);
    FDescription.SampleFormat = TSoundSampleFormat::sfPcm16;
}

TStreamedSoundFile::TStreamedSoundFile(std::string url) : FUrl(std::move(url))
{
    Load(FUrl, "TStreamedSoundFile", [this] {
        TUrlContents file = DownloadWithMimeType(FUrl);
        // The bytes move into the member before the decoder sees them. A view of the local file
        // would dangle once this function returns, while the decoder is read long after; for the
        // same reason FCompressed must not change while the decoder lives.
        FCompressed = std::move(file.Bytes);
        FDecompressed = OpenDecoder(FUrl, file.MimeType, FCompressed);

        const TSoundDescription& sound = Description();
        if (LogSoundLoading)
            WritelnLog("Sound", "Loaded \"{}\": {}, {}, channels: {}, frequency: {:.2f}, duration: {:.2f}",
                       UriDisplay(FUrl), file.MimeType, SampleFormatName(sound.SampleFormat), sound.Channels,
                       sound.Frequency, sound.Duration);
    });
}

} // namespace tarn
