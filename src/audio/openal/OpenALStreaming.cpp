#include "audio/openal/OpenALStreaming.h"

namespace tarn {

TOpenALStreaming::TOpenALStreaming(ALuint source, const std::string& url, const std::atomic<bool>& loop)
    : FSource(source), FLoop(loop), FFile(url)
{
    // Queued only when all are filled, so that an error leaves none on the source.
    std::vector<ALuint> filled;
    for (const TALBuffer& buffer : FBuffers) {
        if (!FillBuffer(buffer.Name()))
            break;
        filled.push_back(buffer.Name());
    }
    AL().alSourceQueueBuffers(FSource, static_cast<ALsizei>(filled.size()), filled.data());
}

TOpenALStreaming::~TOpenALStreaming()
{
    StopFeeding();
    AL().alSourceStop(FSource);
    AL().alSourcei(FSource, AL_BUFFER, AL_NONE);
}

void TOpenALStreaming::FeedBuffers()
{
    StopFeeding();
    FFeeding = ALSourceInteger(FSource, AL_BUFFERS_QUEUED) > 0;
    if (FFeeding)
        FFeedThread = std::jthread([this](const std::stop_token& stop) { Feed(stop); });
}

void TOpenALStreaming::StopFeeding()
{
    FFeedThread = {};
}

size_t TOpenALStreaming::ReadFrames()
{
    // A damaged file may end in the middle of a frame, which the library would refuse.
    const size_t size = FFile.Read(FSamples);
    return size - size % std::max<size_t>(FFile.Description().FrameSize(), 1);
}

bool TOpenALStreaming::FillBuffer(ALuint buffer)
{
    size_t size = ReadFrames();
    if (size == 0 && FLoop) {
        FFile.Rewind();
        size = ReadFrames();
    }

    if (size > 0)
        UploadSamples(buffer, FFile.Description(), {FSamples.data(), size});
    return size > 0;
}

bool TOpenALStreaming::RefillPlayedBuffers()
{
    // Asked first: a source that ran dry only later still holds played buffers, and would repeat them.
    const bool ranDry = !ALSourcePlayingOrPaused(FSource);

    bool goesOn = true;
    for (ALint played = ALSourceInteger(FSource, AL_BUFFERS_PROCESSED); played > 0; --played) {
        ALuint buffer = 0;
        AL().alSourceUnqueueBuffers(FSource, 1, &buffer);
        goesOn = goesOn && FillBuffer(buffer);
        if (goesOn)
            AL().alSourceQueueBuffers(FSource, 1, &buffer);
    }

    if (ranDry && ALSourceInteger(FSource, AL_BUFFERS_QUEUED) > 0)
        AL().alSourcePlay(FSource);
    return goesOn;
}

void TOpenALStreaming::Feed(const std::stop_token& stop)
{
    try {
        do
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!stop.stop_requested() && RefillPlayedBuffers());
    } catch (const std::exception&) {
        // A file that is damaged from here on simply ends here: the source plays out what it has.
    }
    FFeeding = false;
}

} // namespace tarn
