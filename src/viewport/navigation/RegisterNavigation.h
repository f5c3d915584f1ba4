#pragma once

namespace tarn {

/// Enters the navigation classes, and the touch navigation, for designs. The viewport's registration calls it.
void RegisterNavigation();

} // namespace tarn
