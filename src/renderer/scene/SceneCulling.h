#pragma once

#include "base/FunctionRef.h"
#include "math/Vector.h"

namespace tarn {

class TGLShape;
class TRenderParams;
class TShape;
class TShapeOctree;
class TTarnScene;
struct TFrustum;

/// What one rendering walk may see of a scene, by the scene's settings. All is in the scene's coordinates.
class TSceneCulling {
public:
    TSceneCulling(TTarnScene& scene, const TRenderParams& params);

    bool ScenePossiblyVisible() const;

    /// Those that are active and pass the tests, in the order of the graph.
    void EnumerateVisibleShapes(TFunctionRef<void(TGLShape&)> visit) const;

    /// The tests of distance alone.
    bool SceneNearEnough() const;
    bool ShapeNearEnough(TShape& shape) const;

private:
    bool ShapePossiblyVisible(TShape& shape) const;
    /// Returns the stamp that the visible shapes have got.
    uint64_t StampVisibleShapes(const TShapeOctree& octree) const;

    TTarnScene& FScene;
    /// May be null.
    const TFrustum* FFrustum;
    TVector3 FCameraPosition;
};

} // namespace tarn
