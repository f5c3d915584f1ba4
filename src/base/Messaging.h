#pragma once

#include "base/ListenerList.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

struct TServiceMessage {
    std::vector<std::string> Strings;
    std::optional<std::string> Attachment;
};

/// Messages between the program and a service of the platform, such as an on-screen keyboard. A desktop has no such
/// service: what is sent goes no further than the log. Main thread only.
class TMessaging {
public:
    /// Whether messages are written to the log.
    bool Log = false;
    /// A listener that knows the message sets the flag.
    TListenerList<const TServiceMessage&, bool&> OnReceive;

    void Send(const std::vector<std::string>& strings) const;

    /// For the service: queues its strings, joined by the character 1, until the next Update.
    void Receive(std::string text, std::optional<std::string> attachment = {});
    /// Delivers what is queued. The application's updates call it.
    void Update();

    static std::string BoolToStr(bool value) { return value ? "true" : "false"; }
    /// Raises EConvertError.
    static bool MessageToBoolean(std::string_view text);
    /// In whole milliseconds.
    static std::string TimeToStr(double seconds);

private:
    struct TQueued {
        std::string Text;
        std::optional<std::string> Attachment;
    };

    void Deliver(TQueued queued);

    std::deque<TQueued> FQueue;
    TSubscription FUpdates;
};

/// Lives until the process ends, so a listener can always withdraw.
TMessaging& Messaging();

} // namespace tarn
