#pragma once

#include "x3d/nodes/instantreality/ConverterNodeFields.h"

namespace tarn {

/// Passes on values of any type as they are.
class TConverterNode : public TConverterNodeFields {
protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override
    {
        TConverterNodeFields::EventReceived(event, value, time);
        if (&event == &EventIn && Enabled())
            EventOut.Send(value, time);
    }
};

} // namespace tarn
