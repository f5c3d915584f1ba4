/*
 * Runs programs for the tests in two ways. One takes a shell line, waits for it, and reads its
 * output and errors back from files in a temporary folder. The other starts the built program and
 * returns its process id at once, so waiting for it is left to the caller.
 */
#include "support/Program.h"

#include "base/os/Platform.h"
#include "base/text/Format.h"
#include "base/text/Paths.h"
#include "support/TemporaryFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tarn {

TRunResult RunShell(const std::string& commandLine)
{
    const TTemporaryFolder folder;
    // The line break before the parenthesis keeps a shell comment at the end of the command from
    // swallowing it.
    const std::string script =
        FormatDot("PATH='{}..':$PATH; ({}\n) </dev/null >'{}' 2>'{}'", ExtractFilePath(ExeNameFromGetModule()),
                  commandLine, folder.Path("output"), folder.Path("errors"));
    const int status = std::system(script.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), folder.Read("output"),
            folder.Read("errors")};
}

std::string WarningsAbout(const std::string& file, const std::string& lines)
{
    std::string result;
    for (size_t start = 0; start < lines.size();) {
        // A last line without a line break makes find return npos, which min turns into the last
        // index, so end becomes the size.
        const size_t end = std::min(lines.find('\n', start), lines.size() - 1) + 1;
        result += file + ": " + lines.substr(start, end - start);
        start = end;
    }
    return result;
}

std::optional<pid_t> StartProgram(const std::vector<std::string>& arguments, const std::string& errors)
{
    const std::string program = std::string(ExtractFilePath(ExeNameFromGetModule())) + "../marlo3d";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = {program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of all, which must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t process = 0;
    // posix_spawn returns the error number itself instead of setting errno.
    const int spawned = posix_spawn(&process, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << std::strerror(spawned);
    if (spawned != 0)
        return std::nullopt;
    return process;
}

} // namespace tarn
