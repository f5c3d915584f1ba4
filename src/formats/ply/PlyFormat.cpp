/*
 * Turns the bytes of a PLY file into a scene that holds one shape. LoadPLY reads the header and
 * the data into a TPlyMesh, and sets aside normals that are all zero. MakeFacesOrPoints then
 * cleans the mesh and moves its lists into nodes: an indexed face set when faces remain, a point
 * set otherwise. The cleaning has to come before the building, as MakeGeometry empties the mesh's
 * lists of vertices. The kind of geometry and the presence of normals decide the appearance that
 * LoadPLY gives the shape.
 */
#include "formats/ply/PlyFormat.h"

#include "base/Log.h"
#include "formats/ImportedGraph.h"
#include "formats/ply/PlyData.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/ColorNode.h"
#include "x3d/nodes/rendering/ColorRGBANode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/rendering/PointSetNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"

#include <algorithm>

namespace tarn {
namespace {

/// More than π, so that every edge is smooth.
constexpr float SmoothCreaseAngle = 4;

template <class TColors>
TNodePtr<TColors> MakeColors(auto colors)
{
    auto node = MakeNode<TColors>();
    node->FdColor.SetValue(std::move(colors));
    return node;
}

/// A geometry that takes over the mesh's lists of vertices.
template <class TGeometry>
TNodePtr<TGeometry> MakeGeometry(TPlyMesh& mesh)
{
    auto geometry = MakeNode<TGeometry>();

    auto coord = MakeNode<TCoordinateNode>();
    coord->FdPoint.SetValue(std::move(mesh.Points));
    geometry->SetCoord(coord);

    if (mesh.HasNormals) {
        auto normal = MakeNode<TNormalNode>();
        normal->FdVector.SetValue(std::move(mesh.Normals));
        geometry->SetNormal(normal);
    }

    if (mesh.HasColors && mesh.HasAlpha)
        geometry->SetColor(MakeColors<TColorRGBANode>(std::move(mesh.ColorsWithAlpha)));
    else if (mesh.HasColors)
        geometry->SetColor(MakeColors<TColorNode>(std::move(mesh.Colors)));
    return geometry;
}

/// Removes the faces that name a vertex that is not there, and says how many.
void LeaveOutFacesOfMissingVertices(TInt32List& indexes, size_t vertexCount)
{
    TFaceCheck check;
    std::vector<TFaceLists> kept = check.Apply({.Points = std::move(indexes)}, {.Points = vertexCount});
    // An empty result becomes an empty list of indexes, which makes MakeFacesOrPoints build points
    // instead of faces.
    indexes = kept.empty() ? TInt32List() : std::move(kept.front().Points);
    WarnOfFacesLeftOut("PLY", check);
}

/// As above, keeping the colour of each face that stays.
void LeaveOutFacesOfMissingVertices(TInt32List& indexes, std::vector<TVector4>& colors, size_t vertexCount)
{
    TFaceCheck check;
    size_t kept = 0;
    size_t keptColors = 0;
    // Packs the faces that stay towards the front, in place. With 3 vertices, 0 1 2 -1 0 1 9 -1 2
    // 1 0 -1 loses its second face: the third moves from position 8 to 4, its colour from 2 to 1,
    // and kept ends at 8.
    for (size_t begin = 0, face = 0; begin < indexes.size(); ++face) {
        const size_t end = std::find(indexes.begin() + begin, indexes.end(), -1) - indexes.begin();
        if (check.Keeps(std::span(indexes).subspan(begin, end - begin), vertexCount)) {
            // The copy takes the closing -1 along. Should the last face lack one, end is the size
            // of the list, and the minimum keeps the copy within it.
            std::copy(indexes.begin() + begin, indexes.begin() + std::min(end + 1, indexes.size()),
                      indexes.begin() + kept);
            kept += std::min(end + 1, indexes.size()) - begin;
            // face also counts the faces that are removed, so it finds the colour by the face's
            // place in the file. A face beyond the end of the colours stays without one.
            if (face < colors.size())
                colors[keptColors++] = colors[face];
        }
        begin = end + 1;
    }
    indexes.resize(kept);
    colors.resize(std::min(keptColors, colors.size()));
    WarnOfFacesLeftOut("PLY", check);
}

/// Clamps the components of colours to 0..1, which a file of colours of floats may pass. How many colours passed it.
template <class TColor>
size_t ClampColors(std::vector<TColor>& colors)
{
    size_t clamped = 0;
    for (TColor& color : colors) {
        bool outside = false;
        for (int i = 0; i < TColor::Dimensions; ++i)
            if (color[i] < 0 || color[i] > 1) {
                color[i] = std::clamp(color[i], 0.0f, 1.0f);
                outside = true;
            }
        // A colour counts once, however many components were outside: 1.5 -0.2 0.5 becomes 1 0 0.5
        // and adds 1.
        clamped += outside ? 1 : 0;
    }
    return clamped;
}

TNodePtr<TAbstractGeometryNode> MakeFacesOrPoints(TPlyMesh mesh)
{
    // Goes before the clamping, which would turn an infinite component of a vertex colour into 0
    // or 1 and so hide it from this warning.
    WarnOfNonFinite("PLY", ZeroNonFinite(mesh.Points) + ZeroNonFinite(mesh.Normals) + ZeroNonFinite(mesh.Colors) +
                               ZeroNonFinite(mesh.ColorsWithAlpha));
    if (const size_t clamped =
            ClampColors(mesh.Colors) + ClampColors(mesh.ColorsWithAlpha) + ClampColors(mesh.FaceColors);
        clamped > 0)
        WritelnWarning("PLY", "Clamped {} colour{} that go{} past 0 to 1", clamped, clamped == 1 ? "" : "s",
                       clamped == 1 ? "es" : "");
    // The number of vertices is taken here, while the mesh still owns its points.
    if (mesh.HasFaceColors)
        LeaveOutFacesOfMissingVertices(mesh.FaceIndexes, mesh.FaceColors, mesh.Points.size());
    else
        LeaveOutFacesOfMissingVertices(mesh.FaceIndexes, mesh.Points.size());
    if (mesh.FaceIndexes.empty())
        return MakeGeometry<TPointSetNode>(mesh);

    auto faces = MakeGeometry<TIndexedFaceSetNode>(mesh);
    faces->FdCoordIndex.SetValue(std::move(mesh.FaceIndexes));
    // Faces have colours only when the vertices have none, so this does not replace a colour node
    // that MakeGeometry has set.
    if (mesh.HasFaceColors) {
        if (mesh.HasFaceAlpha) {
            faces->SetColor(MakeColors<TColorRGBANode>(std::move(mesh.FaceColors)));
        } else {
            // Face colours are held with four components in either case; without alpha the fourth
            // is dropped.
            std::vector<TVector3> colors;
            colors.reserve(mesh.FaceColors.size());
            for (const TVector4& color : mesh.FaceColors)
                colors.push_back(color.RGB());
            faces->SetColor(MakeColors<TColorNode>(std::move(colors)));
        }
        // With no colour indexes, X3D then takes the colours in the order of the faces, one for
        // each. That is why a removed face must lose its colour too.
        faces->FdColorPerVertex.SetValue(false);
    }
    // Both sides are drawn, as the winding of the faces is not relied on, and polygons may be
    // concave.
    faces->SetSolid(false);
    faces->SetConvex(false);
    faces->SetCreaseAngle(SmoothCreaseAngle);
    return faces;
}

TNodePtr<TX3DRootNode> LoadPLY(std::string_view bytes, const std::string&, const TTarnSceneLoadOptions*)
{
    // The header's views point into bytes, while the mesh has lists of its own, so bytes need not
    // outlast the reading.
    TPlyMesh mesh = ReadPlyData(ReadPlyHeader(bytes));
    if (mesh.Points.empty())
        WritelnWarning("PLY", "The file has no vertices: it shows nothing");
    // Normals of no direction light nothing, and would draw the model black: some tools write them so for none.
    if (mesh.HasNormals && !mesh.Normals.empty() &&
        std::ranges::all_of(mesh.Normals, [](const TVector3& normal) { return normal.IsPerfectlyZero(); })) {
        WritelnWarning("PLY", "The normals of the vertices are all 0 0 0, which has no direction: they are not read");
        mesh.HasNormals = false;
        mesh.Normals.clear();
    }
    const bool hasNormals = mesh.HasNormals;
    const auto geometry = MakeFacesOrPoints(std::move(mesh));
    // Points without normals are unlit: under a material they take its emissive colour, black, and do not show
    // against the background. Without one they are white, or of their own colours.
    const bool unlit = !hasNormals && dynamic_cast<const TPointSetNode*>(geometry.Get()) != nullptr;
    const auto appearance = unlit ? MakeNode<TAppearanceNode>() : MakeDefaultAppearance();

    auto root = MakeNode<TX3DRootNode>();
    root->FdChildren.Add(MakeShape(*geometry, *appearance));
    return root;
}

} // namespace

TModelFormat PlyFormat()
{
    return {.MimeTypes = {"model/ply", "application/x-ply"},
            .FileFilterName = "Polygon File Format (*.ply)",
            .Extensions = {".ply"},
            .OnLoad = LoadInMemory<LoadPLY>,
            .OnLoadInPlace = LoadPLY};
}

} // namespace tarn
