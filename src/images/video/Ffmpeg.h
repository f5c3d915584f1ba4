#pragma once

#include "base/Errors.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The outside program that reads and writes movie files.

namespace tarn {

/// The program ended with a failure; the message holds its last words.
struct EFfmpegError : EError {
    using EError::EError;
    /// What the program said last, as it said it.
    std::string LastWords;
    int ExitCode = 0;
};

constexpr std::string_view FfmpegWebAddress = "https://ffmpeg.org/";

/// Treats GIF files as movies.
inline bool VideoGifThroughFfmpeg = false;

/// Whether files of this type are movies, for loading and saving alike.
bool FfmpegVideoMimeType(std::string_view mimeType);

/// The full name of "ffmpeg", else of "avconv". Without either it raises, or gives an empty name.
std::string FfmpegExecutable(bool exceptionWhenMissing);

/// Runs the program and waits for it, and gives what it wrote. Raises EOSError or EFfmpegError. File names are to be
/// absolute, or the program may take them for options or protocols.
std::string FfmpegExecute(const std::string& executable, const std::vector<std::string>& parameters);

/// The frames per second at which the program wrote the frames of its first output, as it described that output's
/// first video stream in what it wrote; nothing where it gave no rate. For a movie of a varying rate, that is the
/// steady rate of the frames that it made of it.
std::optional<float> FfmpegOutputFrameRate(std::string_view output);

/// Runs the program with the name of a temporary movie as one more parameter. That movie takes the place of
/// `fileName` only when it is complete, so a failure leaves an older file as it was.
void FfmpegEncode(const std::string& executable, std::vector<std::string> parameters, const std::string& fileName);

} // namespace tarn
