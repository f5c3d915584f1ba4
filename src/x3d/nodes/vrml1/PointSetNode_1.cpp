/*
 * Cuts the node's range out of the points of its state, keeping both ends within the list.
 */
#include "x3d/nodes/vrml1/PointSetNode_1.h"

#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/vrml1/Coordinate3Node_1.h"

namespace tarn {

std::optional<TCoordinates> TPointSetNode_1::InternalCoord(const TX3DGraphTraverseState& state)
{
    TMFVec3f& field = state.VRML1State.Coordinate3().FdPoint;
    const auto count = static_cast<int64_t>(field.Count());

    const int64_t start = StartIndex();
    const int64_t begin = std::clamp<int64_t>(start, 0, count);
    // Of 10 points, start 8 with a count of 5 gives points 8 and 9; a start past the end gives
    // none. The sum is made in 64 bits, so it cannot overflow.
    const int64_t end = NumPoints() < 0 ? count : std::clamp<int64_t>(start + NumPoints(), begin, count);
    return TCoordinates{&field, std::span(field.Items()).subspan(begin, end - begin)};
}

} // namespace tarn
