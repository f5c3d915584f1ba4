#pragma once

#include <string>

namespace tarn {

struct TRunResult {
    /// 128 plus the signal's number when a signal ended it.
    int ExitCode;
    std::string Output;
    std::string Errors;
};

/// Runs a line of shell, in which `marlo3d` is the program that was built with this test.
TRunResult RunShell(const std::string& commandLine);

} // namespace tarn
