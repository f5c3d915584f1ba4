/*
 * Connects the program to its three standard streams by descriptor number. Output gathers in one
 * shared stream and reaches the descriptor through Deliver(), while errors and warnings bypass
 * that stream and are written at once. ReserveStandardStreams() has to run before other files are
 * opened, since it can only hold numbers that are still free.
 */
#include "base/os/Console.h"

#include "base/Errors.h"
#include "base/Immortal.h"
#include "base/os/FileHandle.h"
#include "base/stream/OutputStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tarn {
namespace {

class TStandardOutput : public TOutputStream {
protected:
    void Deliver(std::string_view bytes) override { WriteAll(STDOUT_FILENO, bytes); }
};

} // namespace

void ReserveStandardStreams()
{
    // Each number is held by a null device opened the other way round, so that using it fails as on a closed one.
    constexpr std::pair<int, int> Streams[] = {
        {STDIN_FILENO, O_WRONLY}, {STDOUT_FILENO, O_RDONLY}, {STDERR_FILENO, O_RDONLY}};
    for (const auto& [descriptor, direction] : Streams) {
        if (fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // open() takes the lowest free number, usually the wanted one. Closing it then would undo
        // the reservation, hence the comparison below.
        const int held = open("/dev/null", direction);
        if (held >= 0 && held != descriptor) {
            dup2(held, descriptor);
            close(held);
        }
    }
}

TOutputStream& StdOutStream()
{
    return Immortal<TStandardOutput>();
}

std::string ReadStandardInput()
{
    return ReadToEnd(STDIN_FILENO);
}

void ErrorWrite(std::string_view message)
{
    try {
        // EBrokenPipe derives from EWriteError, so a reader that has gone is ignored here too.
        WriteAll(STDERR_FILENO, std::string(message) + '\n');
    } catch (const EWriteError&) {
    }
}

void WarningWrite(std::string_view message)
{
    ErrorWrite(message);
}

void InfoWrite(std::string_view message)
{
    TOutputStream& out = StdOutStream();
    out.Write(message);
    out.Write('\n');
    out.Flush();
}

} // namespace tarn
