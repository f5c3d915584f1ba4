#pragma once

#include "x3d/graph/KeyRange.h"
#include "x3d/nodes/interpolation/AbstractInterpolatorNodeFields.h"

namespace tarn {

/// A moment of an animation: the value of key `From` when `T` is 0, that of `To` when it is 1.
struct TKeyBlend {
    size_t From = 0;
    size_t To = 0;
    float T = 0;

    /// Whether it is the value of one key, unblended.
    bool AtKey() const { return From == To; }
};

class TAbstractInterpolatorNode : public TAbstractInterpolatorNodeFields {
public:
    TKeyRange KeyRange(float fraction) const { return tarn::KeyRange(Key(), fraction); }
    /// The keys around the fraction; beyond them, the first or the last. There must be keys.
    TKeyBlend KeysAround(float fraction) const;

protected:
    /// A fraction has come, and there are keys. The output is to carry `time` and `partialSend`.
    virtual void FractionReceived(float /*fraction*/, const TX3DTime& /*time*/, TPartialSend* /*partialSend*/) {}

    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
};

} // namespace tarn
