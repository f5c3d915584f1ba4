#pragma once

#include "input/Mouse.h"
#include "math/Vector.h"

#include <optional>
#include <vector>

namespace tarn {

struct TTouch {
    TFingerIndex FingerIndex = 0;
    /// In container pixels.
    TVector2 Position;
};

/// One touch for each finger.
struct TTouchList : std::vector<TTouch> {
    std::optional<size_t> FindFingerIndex(TFingerIndex finger) const;
    /// Zero for a finger that is not there.
    TVector2 GetFingerIndexPosition(TFingerIndex finger) const;
    void SetFingerIndexPosition(TFingerIndex finger, const TVector2& position);
    void RemoveFingerIndex(TFingerIndex finger);
};

} // namespace tarn
