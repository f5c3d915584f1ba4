/*
 * Builds an X3D scene with a single shape from the triangles that the STL reader returns, and
 * describes the format to the model loader.
 */
#include "formats/stl/StlFormat.h"

#include "formats/ImportedGraph.h"
#include "formats/stl/StlReader.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/rendering/TriangleSetNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"

namespace tarn {
namespace {

TNodePtr<TX3DRootNode> LoadSTL(std::string bytes, const std::string&, const TTarnSceneLoadOptions*)
{
    TStlTriangles triangles = ReadStl(bytes);

    auto coord = MakeNode<TCoordinateNode>();
    // The points are taken three at a time as triangles, without an index, so their order must
    // stay as read.
    coord->FdPoint.SetValue(std::move(triangles.Points));
    auto normal = MakeNode<TNormalNode>();
    normal->FdVector.SetValue(std::move(triangles.Normals));

    auto geometry = MakeNode<TTriangleSetNode>();
    geometry->SetCoord(coord);
    geometry->SetNormal(normal);
    geometry->SetNormalPerVertex(false);

    auto root = MakeNode<TX3DRootNode>();
    root->FdChildren.Add(MakeShape(*geometry, *MakeDefaultAppearance()));
    return root;
}

} // namespace

TModelFormat StlFormat()
{
    // One entry serves text and binary files, because ReadStl tells them apart by their content
    // rather than by type or extension.
    return {.MimeTypes = {"model/stl", "application/wavefront-stl", "application/vnd.ms-pki.stl",
                          "application/x-navistyle", "application/x-stl"},
            .FileFilterName = "STereo Lithography (*.stl)",
            .Extensions = {".stl"},
            .OnLoad = LoadSTL};
}

} // namespace tarn
