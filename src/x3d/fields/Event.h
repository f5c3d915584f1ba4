#pragma once

#include "base/Delegate.h"
#include "x3d/fields/FieldOrEvent.h"

namespace tarn {

/// The value lives only as long as the call.
using TX3DEventReceive = TDelegate<void(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)>;

/// An input or output of a node. A value sent on it reaches first the node itself (`TX3DNode::EventReceived`, or the
/// exposed field that owns the event) and then the listeners, in the order of adding.
class TX3DEvent : public TX3DFieldOrEvent {
public:
    explicit TX3DEvent(const TFieldInfo& info) : TX3DFieldOrEvent(info) {}

    bool InEvent() const { return AccessType() == TX3DAccessType::atInputOnly; }
    /// The field whose "set_" or "_changed" event this is, or null.
    TX3DField* ParentExposedField() const;

    /// Passes the value on as it is, with the name, parent and partial send of its first sender.
    void Send(const TX3DField& value, const TX3DTime& time);
    /// Sends with the scene's next time stamp; does nothing outside a scene.
    void Send(const TX3DField& value);
    /// Sends a free-standing field, which meanwhile bears this event's name and parent, and the partial send.
    void SendTemporary(TX3DField& value, const TX3DTime& time, TPartialSend* partialSend = nullptr);

    /// Whether anybody but the node itself listens; senders use it to skip making values.
    bool SendNeeded() const;

    void AddNotification(const TX3DEventReceive& receiver);
    /// May be called during a send; the receiver is not called afterwards.
    void RemoveNotification(const TX3DEventReceive& receiver);

    /// How many route endings are attached. The routes keep it up to date.
    int InternalRouteCount() const;
    void ChangeInternalRouteCount(int difference);
};

/// What the events of an exposed field add to its name.
constexpr std::string_view InEventPrefix = "set_";
constexpr std::string_view OutEventSuffix = "_changed";

std::string ExposedEventName(std::string_view fieldName, bool inEvent);

/// An event that belongs to no node yet.
std::unique_ptr<TX3DEvent> CreateEvent(TFieldType type, std::string_view name, bool inEvent);

inline TX3DEvent* TX3DFieldOrEvent::AsEvent()
{
    return FInfo->IsEvent() ? static_cast<TX3DEvent*>(this) : nullptr;
}

inline const TX3DEvent* TX3DFieldOrEvent::AsEvent() const
{
    return FInfo->IsEvent() ? static_cast<const TX3DEvent*>(this) : nullptr;
}

} // namespace tarn
