#pragma once

#include "base/Delegate.h"
#include "base/component/Component.h"

namespace tarn {

enum class TEventType { etCustom, etInfo, etWarning, etError, etDebug };

/// A main loop, and what becomes of the exceptions that escape its steps: by default they are shown, and it goes on.
class TCustomApplication : public TTarnComponent {
    TARN_COMPONENT

    /// When set, it is called instead of ShowException.
    TDelegate<void(TTarnComponent& sender, const std::exception& error)> OnException;
    /// Whether an exception ends the loop, with ExceptionExitCode.
    bool StopOnException = false;
    int ExceptionExitCode = 0;

    virtual void Initialize() { FTerminated = false; }

    /// Repeats DoRun until Terminate is called.
    void Run();

    void Terminate() { Terminate(FExitCode); }
    virtual void Terminate(int exitCode);
    bool Terminated() const { return FTerminated; }
    /// What main() is to return.
    int ExitCode() const { return FExitCode; }

    virtual void HandleException(TTarnComponent& sender, const std::exception& error);
    virtual void ShowException(const std::exception& error);

protected:
    virtual void DoRun() {}
    virtual void DoLog(TEventType, std::string_view) {}

private:
    bool FTerminated = false;
    int FExitCode = 0;
};

} // namespace tarn
