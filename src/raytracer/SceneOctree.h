#pragma once

#include "scene/octree/TriangleOctree.h"

#include <memory>

namespace tarn {

class TTarnSceneCore;

/// The triangles of the scene's active, visible shapes, collidable or not, with their normals in scene space.
std::unique_ptr<TTriangleOctree> CreateOctreeVisibleTrianglesForScene(TTarnSceneCore& scene);

} // namespace tarn
