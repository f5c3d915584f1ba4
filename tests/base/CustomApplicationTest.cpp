/*
 * Checks what the run loop does when a step throws: it shows the error and goes on, unless a
 * handler takes the error and StopOnException ends the run with the chosen exit code.
 */
#include "base/CustomApplication.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

/// Fails in its first step, and ends in its third.
struct TFailingApplication : TCustomApplication {
    int Steps = 0;
    std::string Shown;

    void DoRun() override
    {
        // The count rises before the throw, so the next step does not fail again.
        if (++Steps == 1)
            throw EError("failed");
        if (Steps == 3)
            Terminate();
    }

    void ShowException(const std::exception& error) override { Shown += error.what(); }
};

TEST(CustomApplication, ShowsAnExceptionAndGoesOn)
{
    TFailingApplication application;
    application.Run();
    EXPECT_EQ(application.Shown, "failed");
    EXPECT_EQ(application.Steps, 3);
    EXPECT_EQ(application.ExitCode(), 0);
}

TEST(CustomApplication, CanHandAnExceptionOverAndStop)
{
    TFailingApplication application;
    application.OnException = [](TTarnComponent& sender, const std::exception& error) { sender.SetName(error.what()); };
    application.StopOnException = true;
    application.ExceptionExitCode = 7;
    application.Run();
    EXPECT_EQ(application.Name(), "failed");
    // With OnException set, ShowException is not called.
    EXPECT_EQ(application.Shown, "");
    EXPECT_EQ(application.Steps, 1);
    EXPECT_EQ(application.ExitCode(), 7);
}

} // namespace
} // namespace tarn
