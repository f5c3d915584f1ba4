#pragma once

#include "math/Triangle.h"

#include <vector>

namespace tarn {

class TX3DRootNode;

/// Every triangle of the active shapes of a graph, in the coordinates of its root, with the front counter-clockwise.
/// The graph may be in a scene, which notices nothing.
std::vector<TTriangle3> ActiveTriangles(TX3DRootNode& root);

} // namespace tarn
