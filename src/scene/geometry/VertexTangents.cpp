/*
 * Gives each vertex a tangent. The geometry's own are copied where the normals vary per vertex;
 * otherwise the first triangle of a range yields one for the whole range, with 1 as its W, turned
 * square to each vertex's normal unless the normals are flat.
 */
#include "scene/geometry/VertexTangents.h"

#include "math/Directions.h"
#include "scene/geometry/ElementWriter.h"
#include "scene/geometry/VertexNormals.h"
#include "scene/geometry/VertexTexCoords.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"

namespace tarn {
namespace {

constexpr TVector3 DefaultTangent(1, 0, 0);

TVector3 TangentOf(const TMeshTopology& mesh, const TCoordRange& range, const TVertexTexCoords& texCoords,
                   size_t textureUnit)
{
    // Two corners or fewer make no triangle, and reading a third would run past the range.
    if (range.Count() < 3)
        return DefaultTangent;

    const auto corners = TIndexedPolygon::Consecutive(range.Begin, 3);
    const auto texCoord = [&](uint32_t corner) { return texCoords.TexCoord2D(textureUnit, corners[corner]); };
    return CalculateTangent(true, mesh.Triangle(corners), {texCoord(0), texCoord(1), texCoord(2)})
        .value_or(DefaultTangent);
}

} // namespace

void FillTangents(TElementWriter& writer, TGeometryArrays& arrays, TAbstractGeometryNode& geometry,
                  const TVertexNormals& normals, const TVertexTexCoords& texCoords, size_t textureUnit)
{
    const auto target = arrays.Coordinates<TVector4>(*arrays.TangentOffset());
    if (const TMFVec4f* given = geometry.InternalTangent(); given && normals.SuitTangentNode())
        return writer.CopyPerPoint("tangents", target, given->Items());

    const bool computable = texCoords.IsComputable(textureUnit);
    const bool flat = normals.NormalsFlat();
    TCoordRange current;
    TVector3 tangent = DefaultTangent;

    writer.ForEachVertex([&](size_t element, uint32_t, const TCoordRange& range) {
        // The tangent is kept until the range changes, so the vertices of a quad share one
        // calculation. A unit that cannot be computed leaves (1, 0, 0) throughout.
        if (computable && range != current) {
            current = range;
            tangent = TangentOf(writer.Mesh(), range, texCoords, textureUnit);
        }
        target[element] = Vector4(flat ? tangent : MakeVectorOrthogonal(tangent, arrays.Normal(element)), 1);
    });
}

} // namespace tarn
