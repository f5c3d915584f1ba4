/*
 * Queues incoming messages and hands them, split into strings, to the listeners of OnReceive at
 * the next update; sending only writes to the log. The first Receive subscribes Update to the
 * application's updates, and the subscription then stays.
 */
#include "base/Messaging.h"

#include "base/ApplicationProperties.h"
#include "base/Errors.h"
#include "base/Immortal.h"
#include "base/Log.h"
#include "base/Scalar.h"
#include "base/text/Strings.h"

namespace tarn {
namespace {

constexpr std::string_view Category = "Messaging";
constexpr char Separator = '\1';

} // namespace

void TMessaging::Send(const std::vector<std::string>& strings) const
{
    if (Log && !strings.empty())
        WritelnLog(Category, "Application sends a message to the service: {}",
                   SReadableForm(GlueStrings(strings, {&Separator, 1})));
}

void TMessaging::Receive(std::string text, std::optional<std::string> attachment)
{
    FQueue.push_back({std::move(text), std::move(attachment)});
    if (!FUpdates)
        FUpdates = ApplicationProperties().OnUpdate.Subscribe(Bind<&TMessaging::Update>(this));
}

void TMessaging::Update()
{
    while (!FQueue.empty()) {
        // Taken out before delivery, because a listener may call Receive or Update itself. What it
        // queues is still delivered by this loop.
        TQueued oldest = std::move(FQueue.front());
        FQueue.pop_front();
        Deliver(std::move(oldest));
    }
}

void TMessaging::Deliver(TQueued queued)
{
    if (Log)
        WritelnLog(Category, "Application received a message from the service: {}", SReadableForm(queued.Text));
    if (queued.Text.empty())
        WritelnWarning(Category, "Application received an empty message");

    // These are views into queued.Text, which must stay unchanged until the last use below; only
    // the attachment is moved away.
    const std::vector<std::string_view> strings = SplitString(queued.Text, Separator);
    // These two count as handled from the start, so they cause no warning when no listener knows
    // them.
    bool handled = strings.front() == "permission-granted" || strings.front() == "permission-cancelled";
    OnReceive.ExecuteAll({{strings.begin(), strings.end()}, std::move(queued.Attachment)}, handled);

    if (!handled)
        WritelnWarning(Category, "Unhandled message from service:\n{}", GlueStrings(strings, "\n"));
}

bool TMessaging::MessageToBoolean(std::string_view text)
{
    // Only the exact lower-case words pass; "True" or "1" raises.
    if (text != "true" && text != "false")
        throw EConvertError("Invalid boolean value in message: {}", text);
    return text == "true";
}

std::string TMessaging::TimeToStr(double seconds)
{
    // The fraction is cut off, not rounded: 0.0019 seconds gives "1".
    return std::to_string(Trunc<int64_t>(seconds * 1000));
}

TMessaging& Messaging()
{
    return Immortal<TMessaging>();
}

} // namespace tarn
