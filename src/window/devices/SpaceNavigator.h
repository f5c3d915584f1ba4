#pragma once

#include "input/Mouse3d.h"

namespace tarn {

/// The 3D mouse of the spacenavd service. It is not Loaded without that service or its library.
std::unique_ptr<T3DConnexionDevice> CreateSpaceNavigator();

} // namespace tarn
