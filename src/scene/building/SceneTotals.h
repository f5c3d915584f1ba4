#pragma once

#include "math/Box.h"

#include <optional>

namespace tarn {

/// Sums over the active shapes of a scene. Each is made on first use, and dropped by the change that spoils it.
struct TSceneTotals {
    std::optional<TBox3D> LocalBoundingBox;
    std::optional<size_t> VerticesCount;
    std::optional<size_t> TrianglesCount;
};

} // namespace tarn
