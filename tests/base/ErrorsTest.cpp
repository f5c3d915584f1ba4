/*
 * Checks the text that a user sees for an exception: the class name comes first, except for short
 * messages, which stand alone.
 */
#include "base/Errors.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

struct EPlainWords : EShortErrorMessage {
    using EShortErrorMessage::EShortErrorMessage;
};

TEST(Errors, MessageForTheUser)
{
    EXPECT_EQ(ExceptMessage(EReadError("{} of {}", 1, 2.5)), "Exception \"EReadError\":\n1 of 2.5");
    EXPECT_EQ(ExceptMessage(EPlainWords("No {braces} are read")), "No {braces} are read");
    // With nothing to show, even a short message falls back to its class name.
    EXPECT_EQ(ExceptMessage(EPlainWords("")), "Exception \"EPlainWords\"");
    EXPECT_EQ(ExceptMessage(EInternalError("x{}", 1)),
              "Exception \"EInternalError\":\nInternal error occured. Please submit a bugreport providing this "
              "information to the developers: x1");
}

} // namespace
} // namespace tarn
