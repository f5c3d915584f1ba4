#pragma once

#include "x3d/nodes/eventutilities/AbstractSequencerNodeFields.h"

namespace tarn {

/// Selects one of its keys, by a fraction or step by step, and sends that key's value.
class TAbstractSequencerNode : public TAbstractSequencerNodeFields {
protected:
    virtual void SendValueChanged(size_t index, const TX3DTime& time, TPartialSend* partialSend) = 0;
    /// Whether a "keyValue" of this length has an item for the key. Warns unless it has one for each.
    bool CheckKeyValue(size_t index, size_t valueCount) const;

    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;

private:
    std::optional<size_t> KeySelectedBy(const TX3DEvent& event, const TX3DField& value) const;

    std::optional<size_t> FCurrentKey;
};

} // namespace tarn
