/*
 * Calls the OnClick handler, when one is set, each time the node receives its own touchTime event.
 */
#pragma once

#include "x3d/nodes/pointingdevicesensor/AbstractTouchSensorNodeFields.h"

#include <functional>

namespace tarn {

class TAbstractTouchSensorNode : public TAbstractTouchSensorNodeFields {
public:
    /// Called whenever "touchTime" is sent.
    std::function<void(TAbstractTouchSensorNode& sender)> OnClick;

protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override
    {
        // The base class comes first, so the handler runs after its processing of the event.
        TAbstractTouchSensorNodeFields::EventReceived(event, value, time);
        if (&event == &EventTouchTime && OnClick)
            OnClick(*this);
    }
};

} // namespace tarn
