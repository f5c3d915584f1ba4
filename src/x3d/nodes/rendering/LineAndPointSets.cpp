/*
 * Passes the index events of an indexed line set on to its fields, and tells how a line set splits
 * its points into lines.
 */
#include "x3d/nodes/rendering/LineAndPointSets.h"

namespace tarn {

void TIndexedLineSetNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TIndexedLineSetNodeFields::EventReceived(event, value, time);
    if (&event == &EventSet_colorIndex)
        FdColorIndex.Send(value);
    else if (&event == &EventSet_coordIndex)
        FdCoordIndex.Send(value);
}

std::optional<TCoordRangeCounts> TLineSetNode::InternalCoordRangesCounts()
{
    std::span<const int32_t> counts = VertexCount();
    if (Mode() == TLineMode::lmPair) {
        // Kept in a member because the returned span points to it. Six points give one range of 6;
        // no points give an empty list.
        FVertexCountForPair = int32_t(TCoordinates::Of(CoordinatePoints(FdCoord)).Points.size());
        counts = {&FVertexCountForPair, FVertexCountForPair > 0 ? 1u : 0u};
    }
    return TCoordRangeCounts{counts, "lines", "Vertex count", 2, &FdVertexCount};
}

} // namespace tarn
