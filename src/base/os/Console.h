#pragma once

#include <string>
#include <string_view>

namespace tarn {

class TOutputStream;

/// Buffered: what is written appears on Flush(), which is also where a full disk or a closed pipe is reported.
TOutputStream& StdOutStream();

std::string ReadStandardInput();

/// One line on standard error. These never raise: there would be nowhere left to report it.
void ErrorWrite(std::string_view message);
void WarningWrite(std::string_view message);

/// One line on standard output.
void InfoWrite(std::string_view message);

} // namespace tarn
