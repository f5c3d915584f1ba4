#pragma once

#include "base/url/Protocols.h"

// The handlers of "tarn-data" and "tarn-config". They neither read nor write: such URLs are resolved before that.

namespace tarn {

TRegisteredProtocol TarnDataProtocol();
TRegisteredProtocol TarnConfigProtocol();

} // namespace tarn
