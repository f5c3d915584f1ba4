#pragma once

#include "base/Errors.h"

#include <string>
#include <vector>

namespace tarn {

struct ESoundFileError : EError {
    using EError::EError;
};

/// The audio library has no voice left.
struct ENoMoreSources : EError {
    using EError::EError;
};

/// How a spatial sound fades between its reference distance and its maximum distance.
enum class TSoundDistanceModel { dmInverse, dmLinear };

enum class TSoundLoading {
    /// The whole file is decoded when it is loaded.
    slComplete,
    /// Each playback decodes the file as it goes.
    slStreaming
};

struct TSoundDevice {
    /// As the backend knows it; empty for the default device.
    std::string Name;
    std::string Caption;
};

using TSoundDeviceList = std::vector<TSoundDevice>;

/// Asks for a line in the log for each sound that is loaded.
inline bool LogSoundLoading = false;

} // namespace tarn
