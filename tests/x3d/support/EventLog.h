#pragma once

#include "base/text/Format.h"
#include "x3d/graph/Node.h"
#include "x3d/support/Listener.h"

#include <deque>

namespace tarn {

/// Notes what a node sends on its output events, as "name value". Only booleans, numbers and strings are spelled out.
class TEventLog {
public:
    explicit TEventLog(const TNodeRef& node) : FNode(node)
    {
        for (TX3DEvent& event : node->Events())
            if (!event.InEvent())
                Watch(event);
    }

    void Watch(TX3DEvent& event)
    {
        FListeners.emplace_back(event, [this, &event](const TX3DField& value, const TX3DTime&) {
            FText += FormatDot("{}{} {}", FText.empty() ? "" : ", ", event.X3DName(), Spell(value));
        });
    }

    /// The events since the last call, joined by ", ".
    std::string Take() { return std::exchange(FText, {}); }

private:
    static std::string Spell(const TX3DField& value)
    {
        if (const auto* field = value.As<TSFBool>())
            return field->Value() ? "TRUE" : "FALSE";
        if (const auto* field = value.As<TSFLong>())
            return FormatDot("{}", field->Value());
        if (const auto* field = value.As<TSFFloat>())
            return FormatDot("{}", field->Value());
        if (const auto* field = value.As<TSFDouble>())
            return FormatDot("{}", field->Value());
        if (const auto* field = value.As<TSFString>())
            return field->Value();
        return "?";
    }

    TNodeRef FNode;
    std::deque<TListener> FListeners;
    std::string FText;
};

/// Holds the last value that was sent on an event.
template <class TField>
class TLastValue : public TField {
public:
    explicit TLastValue(TTypedEvent<TField>& event)
        : FListener(event, [this](const TX3DField& value, const TX3DTime&) { Store(value); })
    {}

    int Received = 0;

private:
    void Store(const TX3DField& value)
    {
        this->AssignValue(value);
        ++Received;
    }

    TListener FListener;
};

} // namespace tarn
