#pragma once

#include <string>

namespace tarn {

/// How the program names itself in the files that it writes: by the name that the user ran it by, as its help does.
std::string ViewerGenerator();

/// Gives ApplicationProperties the program's name, caption and version.
void SetViewerIdentity();

} // namespace tarn
