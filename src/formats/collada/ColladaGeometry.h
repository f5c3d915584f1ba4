#pragma once

#include "formats/collada/ColladaDocument.h"
#include "math/FaceCheck.h"

namespace tarn {

class TAbstractGeometryNode;
class TIndexedLineSetNode;
class TNormalNode;
class TTextureCoordinateNode;

struct TColladaPrimitive {
    /// A symbol that each instance binds to a material; may be empty.
    std::string_view Material;
    TNodePtr<TAbstractGeometryNode> X3DGeometry;
    /// What was taken from the faces and lines of the file, as they name items that are not there, or the data ends
    /// before their last vertex without a warning of its own.
    TFaceCheck LeftOutFaces;
    TFaceCheck LeftOutLines;
    /// Polygons with holes that have no outline, holes of too few corners and those out of their outline, which are
    /// left out.
    size_t WithoutOutline = 0;
    size_t SmallHoles = 0;
    size_t HolesOutside = 0;
    /// The set of the texture coordinates read, if the file numbers it, and the sets of all that the primitive has.
    std::optional<int32_t> TexCoordSet;
    std::vector<int32_t> TexCoordSets;
    /// Of lines, which X3D draws without them: the texture coordinates of their points, if they have them, and their
    /// index beside "coordIndex".
    TNodePtr<TTextureCoordinateNode> LineTexCoord;
    std::vector<int32_t> LineTexCoordIndex;
    /// Of lines, which X3D takes one normal for each point: the normals of their points, if they have them all, and
    /// their index beside "coordIndex".
    TNodePtr<TNormalNode> LineNormal;
    std::vector<int32_t> LineNormalIndex;
    /// The faces are each held twice, once each way round, and shown from their fronts alone: so they are lit by their
    /// normals as they are given from either side, where X3D lights the back of a face by its normals turned around.
    bool EachWayRound = false;
};

using TColladaGeometry = std::vector<TColladaPrimitive>;

/// A Collada face shows from both sides. Seen from behind, it is lit by its normals turned around, as X3D lights it,
/// where they agree with its winding; where they point against it, taken together, it is lit by them as they are, as
/// it is from the front. Those faces of `primitive` become a primitive of their own, which holds them each way round
/// (`EachWayRound`): returned, unless they are all of its faces, which `primitive` then holds so.
std::optional<TColladaPrimitive> SplitFacesAgainstTheirNormals(TColladaPrimitive& primitive,
                                                               const TColladaDocument& document);

/// Gives the faces of a primitive held each way round back as they were, each once as the file winds it.
void JoinFacesEachWayRound(TColladaPrimitive& primitive);

/// Of the kinds of <geometry> only meshes are read, and of those positions, normals and one set of texture coordinates:
/// the set `texCoordSet` where a primitive has it, else its first.
TColladaGeometry ReadColladaGeometry(TDOMElement geometry, const TColladaDocument& document,
                                     std::optional<int32_t> texCoordSet = std::nullopt);

/// The lines of `primitive` lit by their normals: as X3D lines take one normal for each point, each point is given
/// once for each normal that the lines give it, in coordinates of their own. Null for lines without normals.
TNodePtr<TIndexedLineSetNode> MakeColladaLitLines(const TColladaPrimitive& primitive, const TColladaDocument& document);

} // namespace tarn
