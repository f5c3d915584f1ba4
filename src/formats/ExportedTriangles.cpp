/*
 * Collects the triangles of a graph's active shapes by loading it into a temporary scene core and
 * letting each shape triangulate into one list.
 */
#include "formats/ExportedTriangles.h"

#include "scene/SceneCore.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "x3d/graph/DeepCopy.h"

namespace tarn {

std::vector<TTriangle3> ActiveTriangles(TX3DRootNode& root)
{
    TTarnSceneCore scene;
    // A graph that already belongs to a scene is copied first; another is loaded as it is.
    scene.Load(root.Scene() ? DeepCopy(root) : TNodePtr<TX3DRootNode>(&root));

    std::vector<TTriangle3> triangles;
    const auto add = [&](TShape*, const TTriangle3& position, const auto&...) { triangles.push_back(position); };
    for (TShape* shape : scene.Shapes().TraverseList(ActiveShapes))
        shape->Triangulate(add, /*frontFaceAlwaysCcw=*/true);
    return triangles;
}

} // namespace tarn
