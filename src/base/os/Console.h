#pragma once

#include <string>
#include <string_view>

namespace tarn {

class TOutputStream;

/// Called first by a program. A standard stream that the parent left closed would be taken by the next file that we
/// open, and what is meant for standard output would go into that file: this keeps each closed one closed to use.
void ReserveStandardStreams();

/// Buffered: what is written appears on Flush(), which is also where a full disk or a closed pipe is reported.
TOutputStream& StdOutStream();

std::string ReadStandardInput();

/// One line on standard error. These never raise: there would be nowhere left to report it.
void ErrorWrite(std::string_view message);
void WarningWrite(std::string_view message);

/// One line on standard output.
void InfoWrite(std::string_view message);

} // namespace tarn
