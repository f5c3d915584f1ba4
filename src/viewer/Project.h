#pragma once

#include <string_view>

namespace tarn {

/// Makes "tarn-data:/" stand for the data of the project in this directory, or with this manifest file. Throws
/// `EInvalidParams` when there is no manifest.
void SetProject(std::string_view directoryOrManifest);

} // namespace tarn
