/*
 * Builds the statistics texts that describe a scene. Three functions make one paragraph apiece,
 * and `Info` joins those that its flags ask for, in a fixed order. The edges paragraph takes its
 * figures from `EdgesCount`, which walks the active shapes; the other two ask the scene directly.
 */
#include "scene/SceneInfo.h"

#include "base/text/Format.h"
#include "scene/SceneCore.h"
#include "scene/shadows/ShapeShadowVolumes.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"

namespace tarn {

TEdgesCount EdgesCount(const TTarnSceneCore& scene)
{
    TEdgesCount count;
    for (TShape* shape : scene.Shapes().TraverseList(ActiveShapes)) {
        count.Manifold += shape->InternalShadowVolumes().ManifoldEdges().size();
        count.Border += shape->InternalShadowVolumes().BorderEdges().size();
    }
    return count;
}

std::string InfoTriangleVerticesCounts(const TTarnSceneCore& scene)
{
    return FormatDot("Scene contains {} triangles and {} vertices.\n", scene.TrianglesCount(), scene.VerticesCount());
}

std::string InfoBoundingBox(const TTarnSceneCore& scene)
{
    const TBox3D box = scene.BoundingBox();
    // An empty box has no size to average, so the line ends after the box's own text.
    const std::string size = box.IsEmpty() ? "" : FormatDot(", average size : {:.2f}", box.AverageSize());
    return FormatDot("Bounding box : {}{}\n", box.ToString(), size);
}

std::string InfoManifoldAndBorderEdges(const TTarnSceneCore& scene)
{
    const TEdgesCount edges = EdgesCount(scene);
    return FormatDot("Edges detection: all edges split into {} manifold edges and {} border edges. Remember that for "
                     "shadow volumes, only the shapes that are perfect manifold (have zero border edges) can cast "
                     "shadows.\n",
                     edges.Manifold, edges.Border);
}

std::string Info(const TTarnSceneCore& scene, TSceneInfoParts parts)
{
    std::string info;
    // A paragraph ends with a line end already, so one more before the second and third makes the
    // empty line: "A\n" and "B\n" become "A\n\nB\n". With no flag set, the text stays empty.
    const auto add = [&](const std::string& paragraph) { info += info.empty() ? paragraph : '\n' + paragraph; };

    if (parts.TriangleVerticesCounts)
        add(InfoTriangleVerticesCounts(scene));
    if (parts.BoundingBox)
        add(InfoBoundingBox(scene));
    if (parts.ManifoldAndBorderEdges)
        add(InfoManifoldAndBorderEdges(scene));
    return info;
}

} // namespace tarn
