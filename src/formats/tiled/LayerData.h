#pragma once

#include "base/xml/DOMElement.h"
#include "formats/tiled/TiledMapData.h"

namespace tarn {

/// How many cells the layers of one map may yet hold together. A few kilobytes of compressed data can give millions of
/// tiles, each costing a quad, whether the map is finite or its chunks claim so much; past this the map is cut, once
/// with a warning.
class TTiledCellBudget {
public:
    static constexpr uint64_t MaxCells = uint64_t{1} << 22;

    explicit TTiledCellBudget(uint64_t cells = MaxCells) : FLeft(cells), FCells(cells) {}

    uint64_t Left() const { return FLeft; }
    /// Takes the cells, or as many as are left; whether all of them could be taken.
    bool Take(size_t& cells);

private:
    uint64_t FLeft;
    uint64_t FCells;
    bool FSaid = false;
};

/// Reads the global tile ids of a "data" element, of no encoding, CSV or base64, the last maybe compressed. Ids past
/// `maxCells` lie outside the map and are not kept. The chunks of an infinite map are each read so, as far as their own
/// size and what their data holds. All of them together are bounded by the budget.
TTarnTiledMapData::TData ReadLayerData(TDOMElement element, uint64_t maxCells, TTiledCellBudget& budget);

} // namespace tarn
