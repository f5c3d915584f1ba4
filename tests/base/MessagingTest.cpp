/*
 * Checks how text messages to and from a service are split, handled, logged and converted.
 * Character 1 separates the strings of a message.
 */
#include "base/Messaging.h"

#include "base/Log.h"
#include "support/Errors.h"
#include "support/Warnings.h"

namespace tarn {
namespace {

using namespace testing;

TEST(Messaging, WarnsOfWhatNoListenerHandles)
{
    TMessaging messaging;
    // Adding to the mark with |= keeps what an earlier listener has set.
    messaging.OnReceive.Add([](const TServiceMessage& message, bool& handled) {
        handled |= message.Strings.back() == "known" && message.Attachment == "bytes";
    });
    messaging.Receive("a\1known", "bytes");
    messaging.Receive("permission-granted");
    messaging.Receive("a\1other");

    const TCapturedWarnings warnings;
    // Received messages wait for an update, so the warning is captured although capturing began
    // after they came. The unhandled "permission-granted" is not warned of.
    ApplicationProperties().Update();
    EXPECT_THAT(warnings.Texts(), ElementsAre("Messaging: Unhandled message from service:\na\nother"));
}

TEST(Messaging, LogsWhatIsSentAndConvertsValues)
{
    TMessaging messaging;
    messaging.Log = true;
    messaging.Send({"show", TMessaging::TimeToStr(-0.0015)});
    EXPECT_THAT(LastLog().front(), HasSubstr("show#1-1"));
    EXPECT_THROW(TMessaging::MessageToBoolean("True"), EConvertError);
}

} // namespace
} // namespace tarn
