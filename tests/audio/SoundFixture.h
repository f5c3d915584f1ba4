#pragma once

#include "audio/RepoSoundEngine.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"

namespace tarn {

std::string WavChunk(std::string_view id, std::string_view body);
std::string WavFormat(int channels = 1, int bits = 16, int rate = 8000, int tag = 1);
std::string WavFile(std::string_view chunks);
/// Mono, 16 bits, 8000 samples a second.
std::string ToneWav(double seconds, double hertz = 440);

/// Counts the times that a playback ends.
struct TStopCounter {
    int Count = 0;

    void Watch(TTarnPlayingSound& playingSound) { playingSound.SetOnStop(Bind<&TStopCounter::Stopped>(this)); }
    void Stopped(TTarnComponent&) { ++Count; }
};

/// Has the real OpenAL write what it plays into a file, and leaves the engine closed and as it was.
class TSoundFixture : public testing::Test {
protected:
    TSoundFixture();
    ~TSoundFixture() override;

    /// A stereo tone at 44100 samples a second.
    std::string WriteOgg(std::string_view name, double seconds, int hertz);

    TTarnSound& MakeSound(std::string url, bool stream = false);
    TTarnSound& MakeTone(double seconds = 1);
    TTarnPlayingSound& MakePlayback(TTarnSound& sound, bool loop = true);
    TTarnPlayingSound& PlayLoop(TTarnSound& sound, float priority = 1);

    /// Runs the application's updates until the playback ends, or the time is up.
    void RunWhilePlaying(const TTarnPlayingSound& playingSound, double seconds = 20);
    size_t UsedSources() const;

    /// Closes the output, and tells for how many seconds the left channel had that tone.
    double SecondsHeard(double hertz);

    TRepoSoundEngine& Engine = SoundEngine();
    TTemporaryFolder Folder;
    TCapturedWarnings Warnings;
    TTarnComponent Owner;
};

} // namespace tarn
