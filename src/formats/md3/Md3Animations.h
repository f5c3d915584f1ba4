#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarn {

struct TMd3Animation {
    static constexpr int32_t DefaultFps = 30;

    std::string Name;
    int64_t FirstFrame = 0;
    /// Never negative.
    int64_t NumFrames = 0;
    int32_t Fps = DefaultFps;
    /// The file gave the count with a minus sign.
    bool NegativeCount = false;
    /// Of the last frames, that repeat after the first run; 0 when none do.
    int64_t LoopingFrames = 0;
};

/// The animations of an "animation.cfg" that lie within the frames of the model: the parts of a figure share one file.
/// Throws `EConvertError` for a malformed number.
std::vector<TMd3Animation> ReadAnimationCfg(std::string_view url, size_t modelFrames);

} // namespace tarn
