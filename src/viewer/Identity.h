#pragma once

#include <string>

namespace tarn {

/// How the program names itself in the files that it writes.
std::string ViewerGenerator();

/// Gives ApplicationProperties the program's name, caption and version.
void SetViewerIdentity();

} // namespace tarn
