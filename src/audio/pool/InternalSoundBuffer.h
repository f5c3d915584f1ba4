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
    double Duration() { return Description() ? Description()->Duration : -1; }
    /// These two are 0 while the file is not loaded.
    uint32_t Channels() { return Description() ? Description()->Channels : 0; }
    float Frequency() { return Description() ? Description()->Frequency : 0; }

    /// Loads the file. Without `exceptionOnError`, a failure is a warning.
    void ContextOpen(TSoundEngineBackend& output, bool exceptionOnError);
    void ContextClose();

private:
    /// Null while the file is not loaded, or when it is streamed and cannot be read.
    const TSoundDescription* Description();

    std::string FUrl;
    TSoundLoading FSoundLoading;
    std::unique_ptr<TSoundBufferBackend> FBackend;
    /// A streamed file that could not be read is not tried again, nor warned of, until the output reopens.
    bool FUnreadable = false;
};

} // namespace tarn
