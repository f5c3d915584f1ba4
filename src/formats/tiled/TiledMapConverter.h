#pragma once

#include "formats/tiled/TiledMapData.h"
#include "x3d/graph/NodePtr.h"

#include <bitset>

namespace tarn {

class TX3DRootNode;

struct TTiledConversionOptions {
    /// Insets each tile's texture rectangle by half a pixel instead of a hundredth, for smooth scaling.
    bool SmoothScalingSafeBorder = false;
    /// Rebuilds each tileset image with a border around every tile that repeats the tile's edge, so that smooth
    /// scaling does not bleed neighbouring tiles in; the map itself is left as it was read.
    bool ForceTilesetSpacing = false;
    /// Which of the first 31 layers are converted; later layers always are.
    std::bitset<31> Layers = std::bitset<31>().set();
    /// Between consecutive converted layers, along +z.
    float LayersZDistance = 10;
    /// Adds a view of the whole map from above without perspective, and a navigation that does not turn it, so that
    /// the layers look as one plane. A map shown inside another world has that world's camera instead.
    bool FlatView = false;
};

/// The map as a Transform of layers in map pixels, y upward, after a Background of the map's colour when it has one,
/// and before the view that the options may ask.
/// Each converted layer gets a Switch, which is kept in the layer so that `SetExists` can hide it later; nothing else
/// of the map changes. Tile animations loop on TimeSensors that are not exported.
TNodePtr<TX3DRootNode> ConvertTiledMap(TTarnTiledMapData& map, const TTiledConversionOptions& options = {});

} // namespace tarn
