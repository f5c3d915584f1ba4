#pragma once

#include <string_view>

namespace tarn {

/// How the program names itself in the files that it writes.
constexpr std::string_view ViewerGenerator = "Marlo3D (tarn-model-viewer), https://tarn.example.org/marlo3d";

/// Gives ApplicationProperties the program's name, caption and version.
void SetViewerIdentity();

} // namespace tarn
