#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tarn {

struct TRunResult {
    /// 128 plus the signal's number when a signal ended it.
    int ExitCode;
    std::string Output;
    std::string Errors;
};

/// Runs a line of shell, in which `marlo3d` is the program that was built with this test.
TRunResult RunShell(const std::string& commandLine);

/// What a run that shows no window writes of warnings about `file`: each line of `lines` after the file's name.
std::string WarningsAbout(const std::string& file, const std::string& lines);

/// Starts the program that was built with this test with these arguments, reading nothing, its output thrown away and
/// its standard error written to the file `errors`. None, and a failure of the test, when it cannot start.
std::optional<pid_t> StartProgram(const std::vector<std::string>& arguments, const std::string& errors);

} // namespace tarn
