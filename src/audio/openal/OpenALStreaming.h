#pragma once

#include "audio/files/SoundFile.h"
#include "audio/openal/OpenALBuffer.h"

#include <array>
#include <atomic>
#include <thread>

namespace tarn {

/// One playback of a streamed sound: a few short buffers go round between a source, which plays them, and a thread,
/// which refills them. While that thread runs, the file and the buffers are its alone.
class TOpenALStreaming {
public:
    /// Opens the file, and queues its beginning on the source, which holds no buffer. `loop` is read at each end of the
    /// file. Raises when the file cannot be played.
    TOpenALStreaming(ALuint source, const std::string& url, const std::atomic<bool>& loop);
    /// Stops the source, and takes the buffers off it.
    ~TOpenALStreaming();

    /// Only before feeding starts.
    const TStreamedSoundFile& File() const { return FFile; }

    /// Starts the thread, anew if it was running. The source is playing already.
    void FeedBuffers();
    /// Waits for the thread to end.
    void StopFeeding();

    /// Whether more samples are to come, though the source may have run dry for a moment.
    bool IsFeeding() const { return FFeeding; }

private:
    static constexpr size_t BufferCount = 4;
    static constexpr size_t BufferSize = 32768;

    /// These return false when the sound has ended.
    bool FillBuffer(ALuint buffer);
    bool RefillPlayedBuffers();

    size_t ReadFrames();
    void Feed(const std::stop_token& stop);

    const ALuint FSource;
    const std::atomic<bool>& FLoop;
    TStreamedSoundFile FFile;
    std::array<TALBuffer, BufferCount> FBuffers;
    std::array<char, BufferSize> FSamples;
    std::atomic<bool> FFeeding = false;
    std::jthread FFeedThread;
};

} // namespace tarn
