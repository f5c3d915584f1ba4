#include "viewer/ConsoleWarnings.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/os/Console.h"

namespace tarn {

TConsoleWarnings::TConsoleWarnings()
    : FSubscription(ApplicationProperties().OnWarning.Subscribe(Bind<&TConsoleWarnings::OnWarning>(this)))
{}

void TConsoleWarnings::Show()
{
    const std::lock_guard lock(FMutex);
    FState = TState::Showing;
    for (const std::string& warning : FWaiting)
        WarningWrite(warning);
    FWaiting = {};
}

void TConsoleWarnings::Drop()
{
    const std::lock_guard lock(FMutex);
    // Still subscribed, since another thread may be warning now.
    FState = TState::Dropped;
    FWaiting = {};
}

void TConsoleWarnings::OnWarning(std::string_view category, std::string_view message)
{
    const std::lock_guard lock(FMutex);
    if (FState == TState::Showing)
        WarningWrite(WarningText(category, message));
    else if (FState == TState::Waiting)
        FWaiting.push_back(WarningText(category, message));
}

} // namespace tarn
