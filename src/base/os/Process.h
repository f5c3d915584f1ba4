#pragma once

#include <string>
#include <string_view>
#include <vector>

// Other programs. No shell is involved: each argument arrives as it is.

namespace tarn {

struct TProcessResult {
    /// 128 plus the signal's number when a signal ended the program.
    int ExitCode = 0;
    /// What it wrote to standard output and standard error.
    std::string Output;
};

/// Runs a program, with nothing on its standard input, and waits for its end. A name without "/" is looked for in
/// PATH. Raises EOSError when it cannot be started.
TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments);

/// Whether the desktop, asked to open this file, might run it: it is executable, or is a program, a script or a
/// launcher by its name or its first bytes. True also for a file that cannot be examined.
bool MayBeProgram(const std::string& fileName);

/// Has the desktop open a URL or a document with its usual program, and does not wait. False when it cannot be asked.
bool OpenUrl(std::string_view url);

} // namespace tarn
