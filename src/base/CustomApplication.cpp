/*
 * Runs the main loop and turns exceptions that escape a step into a report and, if StopOnException
 * is set, the end of the loop.
 */
#include "base/CustomApplication.h"

#include "base/component/Property.h"
#include "base/os/Console.h"

namespace tarn {

const TComponentClass& TCustomApplication::StaticClass()
{
    static const auto description = DescribeComponent<TCustomApplication, TTarnComponent>();
    return description;
}

void TCustomApplication::Run()
{
    // DoRun is called at least once, even after an earlier Terminate. The try lies inside the loop
    // so that an exception costs one step; one thrown by HandleException itself leaves Run.
    do {
        try {
            DoRun();
        } catch (const std::exception& error) {
            HandleException(*this, error);
        }
    } while (!FTerminated);
}

void TCustomApplication::Terminate(int exitCode)
{
    FTerminated = true;
    FExitCode = exitCode;
}

void TCustomApplication::HandleException(TTarnComponent& sender, const std::exception& error)
{
    if (OnException)
        OnException(sender, error);
    else
        ShowException(error);

    if (StopOnException)
        Terminate(ExceptionExitCode);
}

void TCustomApplication::ShowException(const std::exception& error)
{
    ErrorWrite(ExceptMessage(error));
}

} // namespace tarn
