#pragma once

namespace tarn {

/// Gives ApplicationProperties the program's name, caption and version.
void SetViewerIdentity();

} // namespace tarn
