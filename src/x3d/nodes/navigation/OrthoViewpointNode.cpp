/*
 * Reads and edits the four edges of an orthographic view, in the order left, bottom, right, top,
 * where the field may hold fewer. Missing edges are filled from defaults.
 */
#include "x3d/nodes/navigation/OrthoViewpointNode.h"

namespace tarn {

namespace {

constexpr float DefaultFieldOfView(size_t index)
{
    constexpr float Items[] = {-1, -1, 1, 1};
    return index < std::size(Items) ? Items[index] : 0;
}

} // namespace

float TOrthoViewpointNode::FieldOfView(size_t index) const
{
    return index < FdFieldOfView.Count() ? FdFieldOfView.Items()[index] : DefaultFieldOfView(index);
}

void TOrthoViewpointNode::SetFieldOfView(size_t index, float value)
{
    std::vector<float>& items = FdFieldOfView.EditItems();
    // Fills the gap before the index: setting item 2 to 5 in an empty field gives -1 -1 5.
    while (items.size() <= index)
        items.push_back(DefaultFieldOfView(items.size()));
    items[index] = value;
    FdFieldOfView.Changed();
}

// With only -3 -4 given, the view is 2 by 2 and its right edge is -1, although `FieldOfView(2)`
// answers 1.
TFloatRectangle TOrthoViewpointNode::FieldOfViewRectangle() const
{
    const float left = FieldOfView(0);
    const float bottom = FieldOfView(1);
    // A side whose maximum is not given keeps the default length.
    const float width = FdFieldOfView.Count() > 2 ? FieldOfView(2) - left : 2;
    const float height = FdFieldOfView.Count() > 3 ? FieldOfView(3) - bottom : 2;
    return {left, bottom, width, height};
}

TMatrix4 TOrthoViewpointNode::ProjectionMatrix() const
{
    return OrthoProjectionMatrix(FieldOfViewRectangle(), ProjectorNear, ProjectorFar);
}

} // namespace tarn
