#pragma once

#include "base/url/Protocols.h"

namespace tarn {

/// The handlers of "file" URLs and of plain file names.
TRegisteredProtocol FileProtocol();

} // namespace tarn
