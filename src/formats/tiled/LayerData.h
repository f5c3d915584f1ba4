#pragma once

#include "base/xml/DOMElement.h"
#include "formats/tiled/TiledMapData.h"

namespace tarn {

/// How many cells the layers of one map may yet hold together, and how many of them may be tiles. A few kilobytes of
/// compressed data can give millions of cells, and each tile costs a quad, whether the map is finite or its chunks
/// claim so much; an empty cell costs only its id, so that a large map of many layers holds more of them. Past either
/// bound the map is cut, once with a warning.
class TTiledCellBudget {
public:
    static constexpr uint64_t MaxTiles = uint64_t{1} << 22;
    static constexpr uint64_t MaxCells = uint64_t{1} << 24;

    explicit TTiledCellBudget(uint64_t tiles = MaxTiles, uint64_t cells = MaxCells)
        : FTilesLeft(tiles), FCellsLeft(cells), FTiles(tiles), FCells(cells)
    {}

    uint64_t CellsLeft() const { return FCellsLeft; }
    /// Takes the cells that were read, or those before the first that is past a bound; whether all could be taken.
    bool Take(std::vector<uint32_t>& gids);

private:
    uint64_t FTilesLeft;
    uint64_t FCellsLeft;
    uint64_t FTiles;
    uint64_t FCells;
    bool FSaid = false;
};

/// Reads the global tile ids of a "data" element, of no encoding, CSV or base64, the last maybe compressed. Ids past
/// `maxCells` lie outside the map and are not kept. The chunks of an infinite map are each read so, as far as their own
/// size and what their data holds. All of them together are bounded by the budget.
TTarnTiledMapData::TData ReadLayerData(TDOMElement element, uint64_t maxCells, TTiledCellBudget& budget);

} // namespace tarn
