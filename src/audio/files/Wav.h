#pragma once

#include "audio/files/SoundFormats.h"

namespace tarn {

struct EWavLoadError : ESoundFileError {
    using ESoundFileError::ESoundFileError;
};

/// The TSoundReadEvent of uncompressed WAV files of 8 or 16 bits. One that is cut short raises EReadError.
std::unique_ptr<TPcmStream> ReadWav(std::string_view url, std::string_view bytes);

} // namespace tarn
