#pragma once

#include "x3d/fields/Event.h"

#include <functional>

namespace tarn {

/// Runs a lambda for every value sent on an event, until it goes. The event must outlive it.
class TListener {
public:
    using TAction = std::function<void(const TX3DField& value, const TX3DTime& time)>;

    TListener(TX3DEvent& event, TAction action) : FEvent(event), FAction(std::move(action))
    {
        FEvent.AddNotification(Bind<&TListener::Receive>(this));
    }

    TListener(const TListener&) = delete;
    ~TListener() { FEvent.RemoveNotification(Bind<&TListener::Receive>(this)); }

private:
    void Receive(TX3DEvent&, const TX3DField& value, const TX3DTime& time) { FAction(value, time); }

    TX3DEvent& FEvent;
    TAction FAction;
};

} // namespace tarn
