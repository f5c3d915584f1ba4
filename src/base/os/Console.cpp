#include "base/os/Console.h"

#include "base/Errors.h"
#include "base/Immortal.h"
#include "base/os/FileHandle.h"
#include "base/stream/OutputStream.h"

#include <unistd.h>

namespace tarn {
namespace {

class TStandardOutput : public TOutputStream {
protected:
    void Deliver(std::string_view bytes) override { WriteAll(STDOUT_FILENO, bytes); }
};

} // namespace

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
