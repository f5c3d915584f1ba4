/*
 * Sends the typed value of a sequencer: the base hands over the index of a key, and the item at
 * that index in the node's own "keyValue" goes out, unless the list is too short for it.
 */
#pragma once

#include "x3d/nodes/eventutilities/BooleanSequencerNodeFields.h"
#include "x3d/nodes/eventutilities/IntegerSequencerNodeFields.h"

namespace tarn {

/// Completes a sequencer class that has "keyValue" and "value_changed".
template <class TFields>
class TSequencer : public TFields {
protected:
    void SendValueChanged(size_t index, const TX3DTime& time, TPartialSend* partialSend) override
    {
        if (this->CheckKeyValue(index, this->KeyValue().size()))
            this->EventValue_changed.Send(this->KeyValue()[index], time, partialSend);
    }
};

class TBooleanSequencerNode : public TSequencer<TBooleanSequencerNodeFields> {};

class TIntegerSequencerNode : public TSequencer<TIntegerSequencerNodeFields> {};

} // namespace tarn
