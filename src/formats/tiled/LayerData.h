#pragma once

#include "base/xml/DOMElement.h"
#include "formats/tiled/TiledMapData.h"

namespace tarn {

/// Reads the global tile ids of a "data" element, of no encoding, CSV or base64, the last maybe compressed. Ids past
/// `maxCells` lie outside the map and are not kept. The chunks of an infinite map are each read so, as far as their own
/// size.
TTarnTiledMapData::TData ReadLayerData(TDOMElement element, uint64_t maxCells);

} // namespace tarn
