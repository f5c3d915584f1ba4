#include "support/Program.h"

#include "base/os/Platform.h"
#include "base/text/Format.h"
#include "base/text/Paths.h"
#include "support/TemporaryFolder.h"

#include <sys/wait.h>

#include <cstdlib>

namespace tarn {

TRunResult RunShell(const std::string& commandLine)
{
    const TTemporaryFolder folder;
    const std::string script =
        FormatDot("PATH='{}..':$PATH; ({}\n) </dev/null >'{}' 2>'{}'", ExtractFilePath(ExeNameFromGetModule()),
                  commandLine, folder.Path("output"), folder.Path("errors"));
    const int status = std::system(script.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), folder.Read("output"),
            folder.Read("errors")};
}

} // namespace tarn
