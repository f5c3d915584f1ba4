/*
 * Builds the stencil shadow volume of one shape for one light, and keeps it until the shape's
 * triangles or the setting change. Update first sorts the triangles into lit and unlit and gathers
 * the caps, then raises sides from the edges; the second step reads the lit flags of the first, so
 * the two cannot be swapped. Vertices at infinity have W = 0.
 */
#include "renderer/shadows/ShapeVolume.h"

#include "scene/shadows/ShapeShadowVolumes.h"

namespace tarn {

void TShapeVolume::Update(TShapeShadowVolumes& shape, const TSetting& setting)
{
    shape.TrianglesListShadowCasters();
    if (shape.TrianglesSerial() == FTrianglesSerial && setting == FSetting)
        return;

    FSetting = setting;
    FindLitFacesAndCaps(shape);
    FindSides(shape);
    FTrianglesSerial = shape.TrianglesSerial();
}

void TShapeVolume::FindLitFacesAndCaps(TShapeShadowVolumes& shape)
{
    FLightFacing.clear();
    FCaps.clear();
    for (const TTriangle3& triangle : shape.TrianglesListShadowCasters()) {
        const TVector3 a = FSetting.Transformation.MultPoint(triangle[0]);
        const TVector3 b = FSetting.Transformation.MultPoint(triangle[1]);
        const TVector3 c = FSetting.Transformation.MultPoint(triangle[2]);
        const bool lightFacing = DotProduct(TrianglePlane(a, b, c), FSetting.LightPosition) > 0;
        FLightFacing.push_back(lightFacing);

        if (lightFacing && FSetting.LightCap)
            FCaps.insert(FCaps.end(), {Vector4(a, 1), Vector4(b, 1), Vector4(c, 1)});
        // The reversed vertex order turns the dark cap away from the light cap, so both face out
        // of the volume.
        if (lightFacing && FSetting.DarkCap && IsPositional())
            FCaps.insert(FCaps.end(), {Extruded(c), Extruded(b), Extruded(a)});
    }
}

void TShapeVolume::FindSides(TShapeShadowVolumes& shape)
{
    const std::span<const TTriangle3> triangles = shape.TrianglesListShadowCasters();
    // A side must run along its edge against the direction of the lit triangle, so that it winds
    // like the caps. The edge is stored in the direction of its first triangle, hence the swap
    // when that one is lit.
    const auto addEdge = [&](const TEdge& edge, bool firstTriangleLit) {
        const TTriangle3& triangle = triangles[edge.TriangleIndex()];
        const TVector3& start = triangle[edge.VertexIndex];
        const TVector3& end = triangle[(edge.VertexIndex + 1) % 3];
        if (firstTriangleLit)
            AddSide(end, start);
        else
            AddSide(start, end);
    };

    FSides.clear();
    for (const TEdge& edge : shape.ManifoldEdges())
        if (FLightFacing[edge.Triangles[0]] != FLightFacing[edge.Triangles[1]])
            addEdge(edge, FLightFacing[edge.Triangles[0]]);
    // With no second triangle to compare, the lit one alone makes the edge part of the outline.
    for (const TEdge& edge : shape.BorderEdges())
        if (FLightFacing[edge.TriangleIndex()])
            addEdge(edge, true);
}

void TShapeVolume::AddSide(const TVector3& from, const TVector3& to)
{
    const TVector3 a = FSetting.Transformation.MultPoint(from);
    const TVector3 b = FSetting.Transformation.MultPoint(to);
    if (IsPositional())
        FSides.insert(FSides.end(),
                      {Vector4(a, 1), Vector4(b, 1), Extruded(b), Vector4(a, 1), Extruded(b), Extruded(a)});
    else
        FSides.insert(FSides.end(), {Vector4(a, 1), Vector4(b, 1), FSetting.LightPosition});
}

} // namespace tarn
