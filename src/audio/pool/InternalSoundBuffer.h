#pragma once

#include "audio/backend/SoundBackend.h"

namespace tarn {

/// A sound file in the engine's cache, shared by all sounds of one URL. It is loaded only while the output is open.
class TInternalSoundBuffer {
public:
    TInternalSoundBuffer(std::string url, TSoundLoading loading) : FUrl(std::move(url)), FSoundLoading(loading) {}

    /// Absolute.
    const std::string& Url() const { return FUrl; }
    TSoundLoading SoundLoading() const { return FSoundLoading; }

    /// Null while the file is not loaded.
    TSoundBufferBackend* Backend() const { return FBackend.get(); }

    /// In seconds; -1 while the file is not loaded.
    double Duration() const { return FBackend ? FBackend->Description().Duration : -1; }
    /// These two are 0 while the file is not loaded.
    uint32_t Channels() const { return FBackend ? FBackend->Description().Channels : 0; }
    float Frequency() const { return FBackend ? FBackend->Description().Frequency : 0; }

    /// Loads the file. Without `exceptionOnError`, a failure is a warning.
    void ContextOpen(TSoundEngineBackend& output, bool exceptionOnError);
    void ContextClose() { FBackend.reset(); }

private:
    std::string FUrl;
    TSoundLoading FSoundLoading;
    std::unique_ptr<TSoundBufferBackend> FBackend;
};

} // namespace tarn
