#include "raytracer/SceneOctree.h"

#include "scene/SceneCore.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"

namespace tarn {

std::unique_ptr<TTriangleOctree> CreateOctreeVisibleTrianglesForScene(TTarnSceneCore& scene)
{
    auto octree = std::make_unique<TTriangleOctree>(scene.LocalBoundingBox());
    octree->Reserve(scene.TrianglesCount());

    for (TShape* shape : scene.Shapes().TraverseList(ActiveVisibleShapes)) {
        // Triangulate moves the corners into the scene's space but leaves the normals in the shape's own; a normal
        // goes by the transposed inverse, so that it stays perpendicular to a scaled surface.
        const TMatrix4& inverse = shape->Transformation().InverseTransform;
        const auto toScene = [&](const TVector3& normal) {
            return inverse.TransposeMultiply(Vector4(normal, 0)).XYZ();
        };
        shape->Triangulate([&](TShape* owner, const TTriangle3& position, const TTriangle3& normal,
                               const TTriangle4& texCoord, const TFaceIndex& face) {
            const TTriangle3 sceneNormal = {toScene(normal[0]), toScene(normal[1]), toScene(normal[2])};
            octree->AddItemTriangle(owner, position, sceneNormal, texCoord, face);
        });
    }
    return octree;
}

} // namespace tarn
