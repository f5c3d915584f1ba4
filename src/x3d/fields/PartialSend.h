#pragma once

#include <vector>

namespace tarn {

class TX3DField;

/// Marks the values that one animation sends in one frame of a cross-fade. A field that gets several such values
/// blends them instead of taking the last; see `TX3DField::InternalAffectedPartial`.
struct TPartialSend {
    /// The weight of this animation, from 0 to 1.
    float Partial = 0;
    /// Fields that cannot be interpolated ignore the values instead of taking them.
    bool IgnoreIfCannotLerp = false;
    /// Every field that blends one of the values adds itself.
    std::vector<TX3DField*> AffectedFields = {};
};

} // namespace tarn
