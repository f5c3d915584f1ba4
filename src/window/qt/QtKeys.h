#pragma once

#include "window/backend/WindowEvents.h"

class QKeyEvent;

namespace tarn {

/// The key, whatever Shift makes of it, and the text that it types. Either may be missing.
TKeyDownEvent TranslateKey(const QKeyEvent& event);

} // namespace tarn
