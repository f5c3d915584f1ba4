#pragma once

#include "audio/backend/SoundBackend.h"
#include "audio/openal/OpenAL.h"
#include "base/SaidOnce.h"
#include "base/time/Timer.h"

#include <atomic>
#include <limits>

namespace tarn {

class TOpenALSoundBufferBackend;
class TOpenALStreaming;
class TSoundBufferBackendFromStreamedFile;

/// A source of the library, heard alike in all directions.
class TOpenALSoundSourceBackend : public TSoundSourceBackend {
public:
    /// Before version 1.1 the library knows no offsets. Raises ENoMoreSources.
    explicit TOpenALSoundSourceBackend(bool alVersion11);
    ~TOpenALSoundSourceBackend() override;

    bool PlayingOrPaused() const override;
    void Play(bool bufferChangedRecently, double initialOffset) override;
    void Stop() override;

    void SetBuffer(TSoundBufferBackend* buffer) override;
    void SetPosition(const TVector3& position) override;
    void SetVelocity(const TVector3& velocity) override;
    void SetLoop(bool loop) override;
    void SetSpatial(bool spatial) override;
    void SetVolume(float volume) override;
    void SetMinGain(float gain) override;
    void SetMaxGain(float gain) override;
    void SetPitch(float pitch) override;
    void SetReferenceDistance(float distance) override;
    void SetMaxDistance(float distance) override;
    void SetPriority(float) override {}

    float GetOffset() const override;
    void SetOffset(float offset) override;

private:
    void StartStreaming(TSoundBufferBackendFromStreamedFile& buffer);
    void PlayStream(double initialOffset);
    void PlayWhole(bool bufferChangedRecently, double initialOffset);
    void AwaitBuffer(const TOpenALSoundBufferBackend& buffer) const;
    void AdjustALLooping();
    void SendSpatialState();
    void NoteOffset(double offset);

    const bool FALVersion11;
    ALuint FSource = 0;
    TSoundBufferBackend* FBuffer = nullptr;
    /// Read by the thread that feeds a stream.
    std::atomic<bool> FLoop = false;
    /// Exists while the buffer is a streamed one.
    std::unique_ptr<TOpenALStreaming> FStreaming;

    /// The four values after this one are kept, but not heard, while it is off.
    bool FSpatial = true;
    TVector3 FPosition{};
    TVector3 FVelocity{};
    float FReferenceDistance = 1;
    float FMaxDistance = std::numeric_limits<float>::max();

    float FPitch = 1;
    /// Where the playback was at a known moment; from these the offset is reckoned when the library cannot tell it.
    double FKnownOffset = 0;
    TTimerResult FKnownOffsetTime;

    TSaidOnce FDoneWarningInitialOffsetStreaming;
    TSaidOnce FDoneWarningOffsetStreaming;
    TSaidOnce FDoneWarningSetOffsetAL10;
};

} // namespace tarn
