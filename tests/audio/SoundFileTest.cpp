/*
 * Reads sound files that the tests build byte by byte, or have encoded as Ogg Vorbis, and compares
 * the description and samples that come out. The first tests cover WAV, from unknown chunks
 * through tolerated faults to files that are refused. The others check that the MIME type picks
 * the reader, and that reading in pieces gives the same samples as reading the whole.
 */
#include "audio/files/SoundFile.h"

#include "audio/SoundFixture.h"
#include "audio/files/OggVorbis.h"
#include "audio/files/Wav.h"
#include "base/stream/ByteOrder.h"

namespace tarn {
namespace {

using SoundFile = TSoundFixture;

TEST_F(SoundFile, WavSkipsWhatItDoesNotKnow)
{
    // Two 16-bit channels take 4 bytes a frame, so 8000 bytes are 2000 frames, or 0.25 s at 8000
    // Hz. The format chunk has two bytes too many, and "odd" has three, so the reader must also
    // step over a padding byte to find the data.
    const std::string samples(8000, 'x');
    const TSoundFile file(Folder.Write(
        "a.wav", WavFile(WavChunk("fmt ", WavFormat(2) + "..") + WavChunk("LIST", "odd") + WavChunk("data", samples))));

    EXPECT_EQ(file.Description().SampleFormat, TSoundSampleFormat::sfPcm16);
    EXPECT_EQ(file.Description().Channels, 2u);
    EXPECT_EQ(file.Description().Frequency, 8000);
    EXPECT_EQ(file.Description().Duration, 0.25);
    EXPECT_EQ(file.Data(), samples);
}

TEST_F(SoundFile, SloppyEightBitWavLoadsAndWidens)
{
    // The last chunk lacks its padding, and the length counts the header too.
    std::string bytes = WavFile(WavChunk("fmt ", WavFormat(1, 8)) + WavChunk("data", {"\x00\x80\xFF", 3}));
    // Without the padding 47 bytes are left. The length at offset 4 should count the 39 that
    // follow it, but is set to 47, which fits in its lowest byte.
    bytes.pop_back();
    bytes[4] = static_cast<char>(bytes.size());

    TSoundFile file(Folder.Write("a.wav", bytes));
    file.ConvertTo16bit();

    // Eight-bit samples are unsigned with silence at 128, so each becomes (value - 128) * 256: 0
    // gives -32768, 128 gives 0 and 255 gives 32512.
    const int16_t expected[] = {-32768, 0, 32512};
    EXPECT_EQ(file.Data(), BytesOf(expected));
    EXPECT_THAT(Warnings.Take(),
                testing::ElementsAre(testing::HasSubstr("Reading anyway"), testing::HasSubstr("Converting to 16-bit")));
}

TEST_F(SoundFile, BadWavIsRefused)
{
    const std::string format = WavChunk("fmt ", WavFormat());
    const std::string data = WavChunk("data", "1234");
    // Each case spoils one thing in an otherwise good file. Cutting the format to 14 of its 16
    // bytes loses the bits per sample, and the last case claims almost 4 GiB of data where 4 bytes
    // follow.
    const std::pair<std::string, const char*> cases[] = {
        {"RIFX" + WavFile(format + data).substr(4), "must start with RIFF"},
        {WavFile(WavChunk("fmt ", WavFormat(1, 16, 8000, 0xFFFE)) + data), "Only uncompressed"},
        {WavFile(WavChunk("fmt ", WavFormat(1, 24)) + data), "Unsupported WAV file"},
        {WavFile(WavChunk("fmt ", WavFormat(0)) + data), "Zero channels"},
        {WavFile(WavChunk("fmt ", WavFormat().substr(0, 14)) + data), "too short"},
        {WavFile(format + data + data), "multiple data chunks"},
        {WavFile(data), "no \"format\" chunk"},
        {WavFile(format), "no \"data\" chunk"},
        {WavFile(format + WavChunk("data", "")), "equal zero"},
        {WavFile(format + WavChunk("data", "123")), "3 is not a multiple of sample size * channels (2 * 1)"},
        {WavFile(format + "data\xF0\xFF\xFF\xFF" + "1234"), "Error while reading URL"},
    };
    for (const auto& bad : cases)
        EXPECT_ERROR(TSoundFile{Folder.Write("a.wav", bad.first)}, ESoundFileError, bad.second);
}

TEST_F(SoundFile, FormatFollowsMimeType)
{
    // Both files hold good WAV data, so it is the extension that decides: there is no reader for
    // the first, and the Vorbis reader rejects the second.
    EXPECT_ERROR(TSoundFile{Folder.Write("a.mp3", ToneWav(0.1))}, ESoundFileError, "file format: audio/mpeg for file");
    EXPECT_ERROR(TSoundFile{Folder.Write("a.ogg", ToneWav(0.1))}, EOggVorbisFileError,
                 "VorbisFile error -132 at \"ov_open_callbacks\": The given file/data was not recognized");
    // The fixture has registered this type already, and a second reader for it is refused rather
    // than replacing the first.
    EXPECT_ERROR(RegisterSoundFormat("audio/wav", ReadWav), ESoundFormatAlreadyRegistered, "\"audio/wav\"");
}

TEST_F(SoundFile, StreamedOggGivesTheSamplesOfTheWholeAgainAndAgain)
{
    const TSoundFile whole(WriteOgg("a.ogg", 0.5, 1000));
    EXPECT_EQ(whole.Description().Channels, 2u);
    EXPECT_EQ(whole.Description().Frequency, 44100);
    EXPECT_NEAR(whole.Description().Duration, 0.5, 0.01);
    // Half a second is 22050 frames of 4 bytes, 88200 in all.
    EXPECT_NEAR(whole.Data().size(), 0.5 * 44100 * 4, 2000);

    TStreamedSoundFile streamed(whole.Url());
    // The second pass shows that Rewind goes back to the very first sample.
    for (int pass = 0; pass < 2; ++pass, streamed.Rewind()) {
        std::string samples;
        char piece[32768];
        // A count of 0 means the end. The file is larger than two pieces, so several reads must
        // join without a gap.
        while (const size_t count = streamed.Read(piece))
            samples.append(piece, count);
        EXPECT_TRUE(samples == whole.Data());
    }
}

} // namespace
} // namespace tarn
