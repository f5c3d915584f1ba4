#pragma once

#include "audio/files/SoundFormats.h"

namespace tarn {

struct EOggVorbisLoadError : ESoundFileError {
    using ESoundFileError::ESoundFileError;
};

struct EOggVorbisMissingLibraryError : EOggVorbisLoadError {
    using EOggVorbisLoadError::EOggVorbisLoadError;
};

struct EOggVorbisFileError : EOggVorbisLoadError {
    using EOggVorbisLoadError::EOggVorbisLoadError;
};

/// Whether libvorbisfile is installed. The first call opens it.
bool VorbisFileInitialized();

/// The TSoundReadEvent of Ogg Vorbis files. The samples have 16 bits.
std::unique_ptr<TPcmStream> ReadOggVorbis(std::string_view url, std::string_view bytes);

} // namespace tarn
