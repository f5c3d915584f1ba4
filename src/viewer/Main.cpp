#include "base/Parameters.h"
#include "base/os/Console.h"
#include "viewer/Run.h"

int main(int argc, char** argv)
{
    using namespace tarn;

    ReserveStandardStreams();
    try {
        Parameters.assign(argv, argv + argc);
        return Run();
    } catch (const std::exception& error) {
        ErrorWrite(ExceptMessage(error));
        return 1;
    }
}
