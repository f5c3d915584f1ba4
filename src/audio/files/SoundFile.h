#pragma once

#include "audio/files/SoundFormats.h"

// A file is decoded by the format of its MIME type. The constructors raise ESoundFileError or EDownloadError.

namespace tarn {

/// A sound file, decoded whole.
class TSoundFile {
public:
    explicit TSoundFile(std::string url);

    const std::string& Url() const { return FUrl; }
    const TSoundDescription& Description() const { return FDescription; }
    /// At least one frame, and only whole ones.
    std::string_view Data() const { return FData; }

    void ConvertTo16bit();

private:
    void CheckSize() const;

    std::string FUrl;
    TSoundDescription FDescription;
    std::string FData;
};

/// A sound file, decoded piece by piece. Once made, it may be handed to another thread.
class TStreamedSoundFile {
public:
    explicit TStreamedSoundFile(std::string url);
    TStreamedSoundFile(const TStreamedSoundFile&) = delete;
    TStreamedSoundFile& operator=(const TStreamedSoundFile&) = delete;

    const std::string& Url() const { return FUrl; }
    const TSoundDescription& Description() const { return FDecompressed->Description(); }

    /// Returns the number of bytes stored, which is 0 only at the end.
    size_t Read(std::span<char> buffer) { return FDecompressed->Read(buffer); }
    void Rewind() { FDecompressed->Rewind(); }

private:
    std::string FUrl;
    std::string FCompressed;
    std::unique_ptr<TPcmStream> FDecompressed;
};

} // namespace tarn
