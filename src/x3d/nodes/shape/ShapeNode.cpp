/*
 * Computes tangents for normal mapping and attaches them to the triangle set as a new node.
 * GenerateTangents leaves quietly unless geometry, material and vertex data all fit, and
 * CalculateTangents then works through the indexes triangle by triangle. The new node is attached
 * last, so an invalid index throws while the shape is still unchanged.
 */
#include "x3d/nodes/shape/ShapeNode.h"

#include "math/Directions.h"
#include "math/Triangle.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/IndexedTriangleSetNode.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/rendering/TangentNode.h"
#include "x3d/nodes/shape/AbstractOneSidedMaterialNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"

#include <algorithm>

namespace tarn {

namespace {

/// A vertex takes the tangent of the last triangle that uses it. The three lists of vertex data are of one length.
std::vector<TVector4> CalculateTangents(std::span<const int32_t> indexes, std::span<const TVector3> points,
                                        std::span<const TVector3> normals, std::span<const TVector2> texCoords)
{
    // A vertex that no triangle uses keeps the zero tangent.
    std::vector<TVector4> tangents(points.size(), TVector4::Zero());
    // Takes whole triangles only: with 7 indexes, i is 0 and then 3, and the last index is
    // ignored.
    for (size_t i = 0; i + 2 < indexes.size(); i += 3) {
        const int32_t a = indexes[i], b = indexes[i + 1], c = indexes[i + 2];
        // Must come before the lookups below, since a span does not check its index.
        if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= std::ssize(points))
            throw EInvalidGeometryIndex("Invalid index in geometry: {}, {}, {}, but count is {}", a, b, c,
                                        points.size());

        // Where no tangent can be computed, the X axis takes its place.
        const TVector3 tangent =
            CalculateTangent(true, {points[a], points[b], points[c]}, {texCoords[a], texCoords[b], texCoords[c]})
                .value_or(Vector3(1, 0, 0));
        // The tangent belongs to the triangle but the normals to the vertices, so each corner
        // bends it to its own normal.
        for (const int32_t vertex : {a, b, c})
            tangents[vertex] = Vector4(MakeVectorOrthogonal(tangent, normals[vertex]), 1);
    }
    return tangents;
}

} // namespace

void TShapeNode::GenerateTangents()
{
    auto* triangles = NodeCast<TIndexedTriangleSetNode>(FdGeometry.Value());
    // Tangents that are already there are kept, so a second call does nothing.
    if (!triangles || !triangles->NormalPerVertex() || triangles->FdTangent.Value())
        return;

    const auto* material = NodeCast<TAbstractOneSidedMaterialNode>(Material());
    if (!material || !material->NormalTexture())
        return;

    const auto* coord = NodeCast<TCoordinateNode>(triangles->FdCoord.Value());
    const auto* normal = NodeCast<TNormalNode>(triangles->FdNormal.Value());
    const auto* texCoord =
        NodeCast<TTextureCoordinateNode>(triangles->FindTextureMapping(material->NormalTextureMapping(), false).Node);
    // One index addresses all three lists, so 24 points with 20 normals would lead to reads past
    // the end.
    if (!coord || !normal || !texCoord || normal->FdVector.Count() != coord->FdPoint.Count() ||
        texCoord->FdPoint.Count() != coord->FdPoint.Count())
        return;

    const auto tangent = MakeNode<TTangentNode>();
    tangent->FdVector.SetValue(
        CalculateTangents(triangles->FdIndex.Items(), coord->Point(), normal->Vector(), texCoord->Point()));
    triangles->SetTangent(tangent);
}

} // namespace tarn
