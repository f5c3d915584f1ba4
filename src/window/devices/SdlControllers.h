#pragma once

#include "input/GameControllers.h"

namespace tarn {

/// The gamepads that SDL knows. The library is opened at the first search; without it there are none.
std::unique_ptr<TInternalControllerManagerBackend> CreateSdlControllers();

} // namespace tarn
