#pragma once

#include "audio/backend/SoundBackend.h"

#include <optional>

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

    /// In seconds; -1 when the file cannot be read. Without an output these are read from the file alone, so that
    /// what waits on a sound's length goes on in silence as it would with one.
    double Duration() { return Description() ? Description()->Duration : -1; }
    /// These two are 0 when the file cannot be read.
    uint32_t Channels() { return Description() ? Description()->Channels : 0; }
    float Frequency() { return Description() ? Description()->Frequency : 0; }

    /// Loads the file. Without `exceptionOnError`, a failure is a warning.
    void ContextOpen(TSoundEngineBackend& output, bool exceptionOnError);
    void ContextClose();

private:
    /// Null when the file cannot be read.
    const TSoundDescription* Description();

    std::string FUrl;
    TSoundLoading FSoundLoading;
    std::unique_ptr<TSoundBufferBackend> FBackend;
    /// What the file itself says, read once while there is no output.
    std::optional<TSoundDescription> FFileDescription;
    /// A file that could not be read is not tried again, nor warned of, until the output reopens.
    bool FUnreadable = false;
};

} // namespace tarn
