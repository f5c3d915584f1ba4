/*
 * Starts other programs and judges whether a file could run as one. Both ways to start a program
 * go through Spawn, which sets up the streams and the signal mask and returns a process that has
 * to be waited for, or it stays as a zombie once it ends. RunProcess collects the output and then
 * waits itself; OpenUrl leaves the waiting to a detached thread.
 */
#include "base/os/Process.h"

#include "base/Errors.h"
#include "base/Guards.h"
#include "base/os/FileHandle.h"
#include "base/os/StopSignals.h"
#include "base/text/Paths.h"
#include "base/text/Strings.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

namespace tarn {
namespace {

/// Both output streams of the program go to `output`.
pid_t Spawn(const std::string& program, std::vector<std::string> arguments, const TFileHandle& output)
{
    // By convention the first argument is the program's own name. The pointers collected below
    // point into these strings, so the vector must not change once the loop has begun.
    arguments.insert(arguments.begin(), program);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        // The system takes an argument to end at its first zero character, so the rest would be
        // lost without a word.
        if (argument.find('\0') != std::string::npos)
            throw EOSError("Cannot run \"{}\": an argument holds a zero character", program);
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const TScopeExit destroy([&] { posix_spawn_file_actions_destroy(&actions); });
    // The copies stay open in the new program even where the original descriptor closes on exec.
    // Standard input is replaced last, so that an output that happens to have descriptor 0 is
    // copied first.
    posix_spawn_file_actions_adddup2(&actions, output.Descriptor(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.Descriptor(), STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // The signals that this program leaves to one thread of its own (see StopSignals.h) stop the other program as
    // usual.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    const TScopeExit destroyAttributes([&] { posix_spawnattr_destroy(&attributes); });
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    pid_t process = 0;
    // The error is the return value; errno is not used.
    if (const int error = posix_spawnp(&process, program.c_str(), &actions, &attributes, pointers.data(), environ))
        throw EOSError("Cannot run \"{}\": {}", program, std::generic_category().message(error));
    return process;
}

/// -1 when the system cannot tell.
int WaitForExitCode(pid_t process)
{
    int status = 0;
    while (waitpid(process, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A program ended by SIGTERM, signal 15, gives 143, as in a shell.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool HasProgramExtension(std::string_view fileName)
{
    static constexpr std::string_view Extensions[] = {
        ".appimage", ".bash", ".bat", ".cmd", ".com", ".desktop", ".exe", ".jar", ".jnlp", ".kdelnk",
        ".lnk",      ".msi",  ".pl",  ".py",  ".run", ".scr",     ".sh",  ".url", ".vbs"};
    return ArrayPosText(ExtractFileExt(fileName), Extensions, TCase::Ignore).has_value();
}

bool MayStartLikeProgram(const std::string& fileName)
{
    const TFileHandle file(open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    char buffer[4096];
    const ssize_t size = file ? read(file.Descriptor(), buffer, sizeof buffer) : -1;
    // A file that cannot be opened or read counts as a program. An empty one reads 0 bytes and
    // does not.
    if (size < 0)
        return true;

    const std::string_view start(buffer, size);
    // The launcher's heading may follow comment lines, so it is searched for in all that was read;
    // the other marks must come first.
    return start.starts_with("#!") || start.starts_with("\177ELF") || start.starts_with("MZ") ||
           start.find("Desktop Entry]") != std::string_view::npos;
}

} // namespace

TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    int ends[2];
    OSCheck(pipe2(ends, O_CLOEXEC) == 0, program);
    const TFileHandle readEnd(ends[0]);
    // The handle of the write end is a temporary that goes with this statement. Were that end
    // still open here, the reading below would never come to an end.
    const pid_t process = Spawn(program, arguments, TFileHandle(ends[1]));
    // A program that is stopped while it waits for another stops that one too.
    const TStopAction stopProcess([process] { kill(process, SIGTERM); });

    // Read before waiting: a program that fills the pipe blocks until someone reads, and would
    // never exit.
    std::string output = ReadToEnd(readEnd.Descriptor());
    const int exitCode = WaitForExitCode(process);
    // A terminal's Ctrl+C ends the other program too, which would pass for its failure.
    StopPoint();
    return {exitCode, std::move(output)};
}

bool MayBeProgram(const std::string& fileName)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Links are followed to the end. Where that fails the path is empty, its status is not that of
    // a regular file, and the answer is true.
    const fs::path target = fs::canonical(fileName, error);
    const fs::file_status status = fs::status(target, error);
    if (fs::is_directory(status))
        return false;

    constexpr fs::perms Executable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // The order matters: a pipe or device is settled by the first test and never opened, which
    // could block. Both names are tested, as a link may have another extension than its target.
    return !fs::is_regular_file(status) || (status.permissions() & Executable) != fs::perms::none ||
           HasProgramExtension(fileName) || HasProgramExtension(target.native()) || MayStartLikeProgram(target);
}

bool OpenUrl(std::string_view url)
{
    if (url.empty())
        return false;

    // The URL may come from a model, and must not pass for an option.
    const std::string argument = (url.starts_with('-') ? "./" : "") + std::string(url);
    try {
        const pid_t process = Spawn("xdg-open", {argument}, TFileHandle(open("/dev/null", O_WRONLY | O_CLOEXEC)));
        // The opener may last as long as the browser does.
        std::thread(WaitForExitCode, process).detach();
        // Says only that the opener was started; its exit code is dropped.
        return true;
    } catch (const EOSError&) {
        return false;
    }
}

} // namespace tarn
