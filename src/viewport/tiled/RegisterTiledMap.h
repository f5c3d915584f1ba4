#pragma once

namespace tarn {

/// Enters the components that show maps of the Tiled editor, for designs. The viewport's registration calls it.
void RegisterTiledMap();

} // namespace tarn
