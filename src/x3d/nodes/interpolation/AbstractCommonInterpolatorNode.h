#pragma once

#include "x3d/nodes/interpolation/AbstractCommonInterpolatorNodeFields.h"

namespace tarn {

/// An interpolator that goes straight from key to key, or in steps. `TValueInterpolator` and `TListInterpolator` make
/// the two kinds of it.
class TAbstractCommonInterpolatorNode : public TAbstractCommonInterpolatorNodeFields {
public:
    /// How many keys have a value.
    virtual size_t KeyValueCount() const { return 0; }
    /// Whether the key has a value; warns if not.
    bool CheckKeyValue(size_t index) const;

protected:
    /// What to send for a fraction, with regard to "interpolation". Nothing when the values run short.
    std::optional<TKeyBlend> KeysToSend(float fraction) const;
};

} // namespace tarn
