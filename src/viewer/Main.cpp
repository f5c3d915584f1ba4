#include "base/Parameters.h"
#include "base/PlainMessage.h"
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
        ErrorWrite(PlainMessage(error));
        return 1;
    }
}
