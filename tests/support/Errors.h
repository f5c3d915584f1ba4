#pragma once

#include "base/Errors.h"

#include <gmock/gmock.h>

/// Expects the statement to raise that class of error, with a message that holds the text.
#define EXPECT_ERROR(statement, errorClass, text)                                                                      \
    EXPECT_THAT([&] { statement; }, testing::ThrowsMessage<errorClass>(testing::HasSubstr(text)))
