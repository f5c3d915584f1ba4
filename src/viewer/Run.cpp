#include "viewer/Run.h"

#include "base/Log.h"
#include "base/Parameters.h"
#include "base/config/Config.h"
#include "formats/Register.h"
#include "viewer/CommandLine.h"
#include "viewer/Identity.h"
#include "viewer/WriteModel.h"
#include "x3d/Register.h"

namespace tarn {
namespace {

void StartLog()
{
    // Standard output is for the converted model.
    LogEnableStandardOutput = false;
    try {
        InitializeLog();
    } catch (const EError&) {
        // A user with no writable home, such as a build server, can do without a log.
    }
}

void Convert(const TCommandLine& commandLine)
{
    if (!commandLine.Url)
        throw EInvalidParams("You used --write option, this means that you want to convert some 3D model file to "
                             "VRML/X3D. But you didn't provide any URL on command-line to load.");
    WriteModel(*commandLine.Url, commandLine.WriteEncoding);
}

} // namespace

void Run()
{
    SetViewerIdentity();
    StartLog();
    UserConfig().Load();

    const std::optional<TCommandLine> commandLine = ParseCommandLine(Parameters);
    if (!commandLine)
        return;
    if (!commandLine->WriteModelMode)
        throw EInvalidParams("This build only converts models: add --write, or see --help.");

    RegisterFormats();
    RegisterX3D();
    Convert(*commandLine);
}

} // namespace tarn
