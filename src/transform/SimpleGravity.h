#pragma once

#include "math/Vector.h"

#include <optional>

namespace tarn {

class TTarnTransform;

/// Gravity without physics: keeps the Middle of a transform at its PreferredHeight above the ground.
class TSimpleGravity {
public:
    /// While set, the transform's origin counts as its bottom.
    bool Enabled = false;
    /// Distances per second, in the space of the transform's parent.
    float FallSpeed = 0;
    float GrowSpeed = 0;

    bool Falling() const { return FFallingStartMiddle.has_value(); }

    /// Moves the transform for one frame. Returns the height of the fall that has just ended, if any.
    std::optional<float> Update(TTarnTransform& transform, float secondsPassed);

private:
    /// Whether the fall goes on.
    bool MoveDown(TTarnTransform& transform, const TVector3& up, float distance);

    std::optional<TVector3> FFallingStartMiddle;
};

} // namespace tarn
