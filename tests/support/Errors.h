#pragma once

#include "base/Errors.h"

#include <gmock/gmock.h>

#include <string>
#include <string_view>

namespace tarn {

/// What `EXPECT_ERROR` found wrong; empty while nothing is.
struct TErrorExpectation {
    explicit operator bool() const { return true; }
    void Caught(std::string_view message, std::string_view text)
    {
        if (message.find(text) == message.npos)
            Failure = "Expected an error whose message holds \"" + std::string(text) + "\".\n  Actual: \"" +
                      std::string(message) + "\"";
    }
    std::string Failure;
};

} // namespace tarn

/// Expects the statement to raise that class of error, with a message that holds the text. The statement runs in the
/// test's own scope rather than in a lambda, so that it may name structured bindings on every compiler; a message may
/// be streamed after it, as after any expectation.
#define EXPECT_ERROR(statement, errorClass, text)                                                                      \
    GTEST_AMBIGUOUS_ELSE_BLOCKER_                                                                                      \
    if (::tarn::TErrorExpectation tarnExpectation{}) {                                                                 \
        try {                                                                                                          \
            statement;                                                                                                 \
            tarnExpectation.Failure =                                                                                  \
                "Expected: " #statement " throws " #errorClass ".\n  Actual: it throws nothing.";                      \
        } catch (const errorClass& error) {                                                                            \
            tarnExpectation.Caught(error.what(), text);                                                                \
        } catch (const std::exception& error) {                                                                        \
            tarnExpectation.Failure = "Expected: " #statement " throws " #errorClass ".\n  Actual: it throws \"" +     \
                                      std::string(error.what()) + "\" of another class.";                              \
        }                                                                                                              \
        if (!tarnExpectation.Failure.empty())                                                                          \
            goto GTEST_CONCAT_TOKEN_(tarnErrorFailed, __LINE__);                                                       \
    } else                                                                                                             \
        GTEST_CONCAT_TOKEN_(tarnErrorFailed, __LINE__) : GTEST_NONFATAL_FAILURE_(tarnExpectation.Failure.c_str())
