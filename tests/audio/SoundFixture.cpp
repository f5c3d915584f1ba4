/*
 * Gives the audio tests their sounds, their playbacks and a way to measure what was heard. OpenAL
 * is set to write to a WAV file in a temporary folder, which SecondsHeard reads back once the
 * context is closed. WAV input is put together from nested chunks, and Ogg input is encoded by
 * ffmpeg. The engine outlives a single test, so the destructor puts its settings back.
 */
#include "audio/SoundFixture.h"

#include "audio/Register.h"
#include "base/Scalar.h"
#include "base/stream/ByteReader.h"
#include "support/Program.h"

#include <complex>
#include <thread>

namespace tarn {
namespace {

// Goes into the settings of OpenAL and into the sums of SecondsHeard, which would look for the
// wrong frequencies if the two differed.
constexpr int OutputRate = 44100;

// The bytes in the machine's own order, which suits WAV only where that is little-endian.
template <class T>
std::string Bytes(T value)
{
    return {reinterpret_cast<const char*>(&value), sizeof(T)};
}

/// OpenAL reads its settings once, so they are the same for all tests.
const TTemporaryFolder& OutputFolder()
{
    static const TTemporaryFolder folder;
    const std::string settings =
        FormatDot("[general]\nchannels=stereo\nsample-type=int16\nfrequency={}\n[wave]\nfile={}\n", OutputRate,
                  folder.Path("output.wav"));
    // The environment must be set before OpenAL is first used; the constructor of the fixture sees
    // to that.
    setenv("ALSOFT_CONF", folder.Write("openal.conf", settings).c_str(), true);
    setenv("ALSOFT_DRIVERS", "wave", true);
    return folder;
}

} // namespace

std::string WavChunk(std::string_view id, std::string_view body)
{
    // The size leaves out the padding: a body of 3 bytes tells 3 but takes 4.
    return FormatDot("{}{}{}{}", id, Bytes<uint32_t>(body.size()), body, std::string(body.size() % 2, '\0'));
}

std::string WavFormat(int channels, int bits, int rate, int tag)
{
    // Two channels of 16 bits give 4 bytes a frame, and at a rate of 8000 thus 32000 bytes a
    // second.
    const int frameSize = channels * bits / 8;
    return Bytes<uint16_t>(tag) + Bytes<uint16_t>(channels) + Bytes<uint32_t>(rate) +
           Bytes<uint32_t>(rate * frameSize) + Bytes<uint16_t>(frameSize) + Bytes<uint16_t>(bits);
}

std::string WavFile(std::string_view chunks)
{
    // The whole file is itself a chunk, whose body starts with the word WAVE.
    return WavChunk("RIFF", "WAVE" + std::string(chunks));
}

std::string ToneWav(double seconds, double hertz)
{
    std::string samples;
    // The 8000 samples a second must agree with the default rate of WavFormat, or length and pitch
    // would both be off.
    for (int i = 0; i < Round(seconds * 8000); ++i)
        samples += Bytes(Round<int16_t>(16000 * std::sin(2 * Pi * hertz * i / 8000)));
    return WavFile(WavChunk("fmt ", WavFormat()) + WavChunk("data", samples));
}

TSoundFixture::TSoundFixture()
{
    RegisterAudio();
    OutputFolder();
}

TSoundFixture::~TSoundFixture()
{
    // Closed first, so that no playback is left while the settings change.
    Engine.ContextClose();
    Engine.SetRepositoryUrl("");
    Engine.SetEnabled(true);
    Engine.SetDevice("");
    Engine.SetVolume(1);
    Engine.SetDistanceModel(TSoundDistanceModel::dmInverse);
    Engine.SetMaxAllocatedSources(16);
    // A test must take each warning it expects; one left over fails it.
    EXPECT_THAT(Warnings.Texts(), testing::IsEmpty());
}

std::string TSoundFixture::WriteOgg(std::string_view name, double seconds, int hertz)
{
    const TRunResult result = RunShell(FormatDot("ffmpeg -f lavfi -i sine={}:d={}:r=44100 -ac 2 -c:a libvorbis '{}'",
                                                 hertz, seconds, Folder.Path(name)));
    // The test needs ffmpeg with libvorbis; its error output is shown when it fails.
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    return Folder.Path(name);
}

TTarnSound& TSoundFixture::MakeSound(std::string url, bool stream)
{
    auto& sound = Owner.Create<TTarnSound>();
    // Set before the URL, so that the sound already knows how to load the file when it is told
    // which.
    sound.SetStream(stream);
    sound.SetUrl(std::move(url));
    return sound;
}

TTarnSound& TSoundFixture::MakeTone(double seconds)
{
    // Tones of equal length share a file name, and so a URL.
    return MakeSound(Folder.Write(FormatDot("tone{}.wav", seconds), ToneWav(seconds)));
}

TTarnPlayingSound& TSoundFixture::MakePlayback(TTarnSound& sound, bool loop)
{
    auto& playingSound = Owner.Create<TTarnPlayingSound>();
    playingSound.SetSound(&sound);
    playingSound.SetLoop(loop);
    return playingSound;
}

TTarnPlayingSound& TSoundFixture::PlayLoop(TTarnSound& sound, float priority)
{
    TTarnPlayingSound& playingSound = MakePlayback(sound);
    playingSound.SetPriority(priority);
    Engine.Play(playingSound);
    // Returned even when no source was found for it, so callers must look at Playing.
    return playingSound;
}

void TSoundFixture::RunWhilePlaying(const TTarnPlayingSound& playingSound, double seconds)
{
    // Running out of time is no failure here; a test that needs the end must check Playing
    // afterwards.
    for (const TTimerResult start = Timer(); playingSound.Playing() && start.ElapsedTime() < seconds;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ApplicationProperties().Update();
    }
}

size_t TSoundFixture::UsedSources() const
{
    const auto& sources = Engine.AllocatedSources();
    return std::count_if(sources.begin(), sources.end(), [](const auto& source) { return source->Used(); });
}

double TSoundFixture::SecondsHeard(double hertz)
{
    // 44100 / 50 = 882 frames, or 0.02 s.
    constexpr int WindowFrames = OutputRate / 50;
    constexpr double AudibleAmplitude = 500;

    // Ends all playbacks and completes the file, so it must come after all that is to be heard.
    Engine.ContextClose();
    const std::string file = OutputFolder().Read("output.wav");
    TByteReader in(file);
    // Steps over the name of the data chunk and its size, 4 bytes each.
    in.Seek(file.find("data") + 8);

    int windows = 0;
    while (in.Remaining() >= WindowFrames * 4) {
        std::complex<double> sum;
        for (int i = 0; i < WindowFrames; ++i) {
            // Correlates the left channel with a wave of the given frequency; the right one is
            // skipped. A steady tone of amplitude A adds up to about A * WindowFrames / 2, which
            // the factor below turns back into A.
            sum += std::polar(1.0, 2 * Pi * hertz * i / OutputRate) * static_cast<double>(in.Read<int16_t>());
            in.Skip(2);
        }
        windows += std::abs(sum) * 2 / WindowFrames > AudibleAmplitude;
    }
    // 15 audible windows make 0.3 s. The conversion to double keeps the division from being cut to
    // whole seconds.
    return windows * double{WindowFrames} / OutputRate;
}

} // namespace tarn
