#include "base/Parameters.h"
#include "base/PlainMessage.h"
#include "base/os/BrokenPipe.h"
#include "base/os/Console.h"
#include "base/os/StopSignals.h"
#include "viewer/Run.h"

#include <csignal>

int main(int argc, char** argv)
{
    using namespace tarn;

    ReserveStandardStreams();
    CatchStopSignals();
    try {
        Parameters.assign(argv, argv + argc);
        return Run();
    } catch (const EBrokenPipe&) {
        // The reader of the output has all that it wanted, as `head` does; the shell tells this end from others.
        StopBy(SIGPIPE);
    } catch (const std::exception& error) {
        // What a stop signal makes fail is no failure to report.
        StopPoint();
        ErrorWrite(PlainMessage(error));
        return 1;
    }
}
