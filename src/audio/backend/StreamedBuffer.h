#pragma once

#include "audio/backend/SoundBackend.h"

#include <optional>

namespace tarn {

class TStreamedSoundFile;

/// A buffer that holds no samples: each playback opens the file for itself.
class TSoundBufferBackendFromStreamedFile : public TSoundBufferBackend {
public:
    using TSoundBufferBackend::TSoundBufferBackend;

    /// Before the first playback this has to open the file, and may raise.
    const TSoundDescription& Description() override;

    /// Takes the description from a file that is open anyway.
    void ReadStreamConfig(const TStreamedSoundFile& file);

private:
    std::optional<TSoundDescription> FDescription;
};

} // namespace tarn
