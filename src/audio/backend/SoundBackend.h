#pragma once

#include "audio/files/SoundFormats.h"
#include "math/Vector.h"

// All that the sound engine knows of an audio library. Buffers and sources hold the library's objects for as long as
// they live, so they exist only while the output is open.

namespace tarn {

/// One loaded sound.
class TSoundBufferBackend {
public:
    explicit TSoundBufferBackend(std::string url) : FUrl(std::move(url)) {}
    TSoundBufferBackend(const TSoundBufferBackend&) = delete;
    TSoundBufferBackend& operator=(const TSoundBufferBackend&) = delete;
    virtual ~TSoundBufferBackend() = default;

    const std::string& Url() const { return FUrl; }
    virtual const TSoundDescription& Description() = 0;

private:
    std::string FUrl;
};

/// One voice, which plays a buffer. Any setter may be called while it plays.
class TSoundSourceBackend {
public:
    virtual ~TSoundSourceBackend() = default;

    virtual bool PlayingOrPaused() const = 0;
    /// The offset is in seconds.
    virtual void Play(bool bufferChangedRecently, double initialOffset) = 0;
    virtual void Stop() = 0;
    virtual void Update(double /*secondsPassed*/) {}

    /// Null detaches the buffer.
    virtual void SetBuffer(TSoundBufferBackend* buffer) = 0;
    virtual void SetPosition(const TVector3& position) = 0;
    virtual void SetVelocity(const TVector3& velocity) = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual void SetSpatial(bool spatial) = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetMinGain(float gain) = 0;
    virtual void SetMaxGain(float gain) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetReferenceDistance(float distance) = 0;
    virtual void SetMaxDistance(float distance) = 0;
    virtual void SetPriority(float priority) = 0;

    /// Seconds from the start of the buffer.
    virtual float GetOffset() const = 0;
    virtual void SetOffset(float offset) = 0;
};

/// What came of opening an output.
struct TSoundOutputReport {
    bool Success = false;
    /// Of many lines.
    std::string Information;
    /// Of one line.
    std::string Summary;
};

/// The audio output.
class TSoundEngineBackend {
public:
    virtual ~TSoundEngineBackend() = default;

    /// The empty name is the default device.
    virtual TSoundOutputReport ContextOpen(const std::string& device) = 0;
    virtual void ContextClose() = 0;

    /// Raises when the file cannot be loaded.
    virtual std::unique_ptr<TSoundBufferBackend> CreateBuffer(TSoundLoading loading, const std::string& url) = 0;
    /// Raises ENoMoreSources.
    virtual std::unique_ptr<TSoundSourceBackend> CreateSource() = 0;

    /// Appends the devices that it can name. The output need not be open.
    virtual void DetectDevices(TSoundDeviceList&) {}

    virtual void Update() {}
    virtual void UserInteraction() {}

    virtual void SetVolume(float volume) = 0;
    virtual void SetDistanceModel(TSoundDistanceModel model) = 0;
    virtual void SetDopplerFactor(float factor) = 0;
    virtual void SetListener(const TVector3& position, const TVector3& direction, const TVector3& up) = 0;
};

} // namespace tarn
