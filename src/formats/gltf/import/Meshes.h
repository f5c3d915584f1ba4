#pragma once

#include "base/SaidOnce.h"
#include "formats/gltf/document/Accessors.h"
#include "math/FaceCheck.h"
#include "x3d/fields/MultipleFields.h"
#include "x3d/fields/NodeFields.h"
#include "x3d/graph/NodePtr.h"

#include <array>
#include <map>
#include <span>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace tarn {

class TAbstractComposedGeometryNode;
class TAbstractGeometryNode;
class TGltfAppearances;
class TGroupNode;
class TShapeNode;

/// Makes new shapes and geometry for each use of a mesh, because a skin takes the shapes away from their group. The
/// arrays are decoded once, and the nodes that hold an accessor's data are shared by all that use it.
class TGltfMeshes {
public:
    /// Attributes of integer components, which are read as every accessor is.
    static constexpr std::string_view QuantizationExtension = "KHR_mesh_quantization";

    TGltfMeshes(const TGltf::TDocument& document, TGltfAppearances& appearances)
        : FDocument(document), FAppearances(appearances)
    {}

    /// A group with a shape for each primitive. The points, normals and tangents of a use that a skin deforms are its
    /// own, as the skin rewrites them. The morph targets take the weights of `node`, the glTF node that shows the mesh,
    /// or else those of the mesh; they are not applied where an animation changes the weights.
    TNodePtr<TGroupNode> ReadMesh(const TGltf::TMesh& mesh, bool skinned = false, TGltf::TIndex node = TGltf::NoIndex);

    /// Once for a model, after all its meshes: how many faces were left out because of the points they name.
    void WarnOfLeftOutFaces() const;

private:
    /// By the index of the accessor.
    template <class TField>
    using TDecoded = std::unordered_map<TGltf::TIndex, TField>;
    /// The accessors of the targets that move an attribute, each with its weight, which is not 0.
    using TDisplacements = std::vector<std::pair<TGltf::TIndex, float>>;

    /// Leaves out, with a warning, a primitive whose data is not in the file.
    void ReadPrimitive(const TGltf::TMesh& mesh, const TGltf::TMesh::TPrimitive& primitive, TGroupNode& group);
    void ReadPrimitiveData(const TGltf::TMesh& mesh, const TGltf::TMesh::TPrimitive& primitive, TGroupNode& group);
    /// Null when every face of the primitive names points that are there, and else the indices of those that do, in the
    /// mode of `FSoundModes`.
    const TMFLong* SoundIndices(const TGltf::TMesh& mesh, const TGltf::TMesh::TPrimitive& primitive);
    /// Gives a primitive of points that its indices name those points alone, in their order.
    void KeepIndexedPoints(const TGltf::TMesh& mesh, const TGltf::TMesh::TPrimitive& primitive, TShapeNode& shape);
    /// Whether the indices of a primitive name each of its points, and nothing else.
    bool IndicesNameEachPoint(const TGltf::TMesh::TPrimitive& primitive);
    /// Whether an attribute has fewer items than the primitive has points, which would give the last points values
    /// that are not in the file: it is left out then, with a warning.
    bool ShortOfPoints(const TGltf::TMesh& mesh, const TGltf::TMesh::TPrimitive& primitive,
                       const TGltf::TMesh::TAttribute& attribute);
    void ReadAttribute(const TGltf::TMesh::TPrimitive& primitive, const TGltf::TMesh::TAttribute& attribute,
                       TShapeNode& shape);
    void ReadPositions(const TGltf::TMesh::TPrimitive& primitive, TGltf::TIndex accessor, TShapeNode& shape);
    /// The weights of the use being read, for the targets that move the attribute of that semantic.
    TDisplacements Displacements(const TGltf::TMesh::TPrimitive& primitive, std::string_view semantic) const;
    /// The items of the accessor, each moved by the targets; normals and tangents are of length 1 again. A target
    /// that has fewer items, or no data, is not applied, with a warning.
    template <class TItem>
    std::vector<TItem> Morphed(const std::vector<TItem>& items, const TDisplacements& displacements, bool directions);
    /// Warns of the attributes that weighted targets move and that are not applied.
    void WarnOfUnappliedTargets(const TGltf::TMesh& mesh);
    void ReadColors(TGltf::TIndex accessor, TAbstractGeometryNode& geometry);
    void ReadTexCoords(const TGltf::TMesh::TAttribute& attribute, TAbstractComposedGeometryNode& geometry);
    void GenerateTangents(const TGltf::TMesh::TPrimitive& primitive, TShapeNode& shape);

    /// The node that holds an accessor for one purpose, made on its first use and shared by the later ones, so that
    /// what is written grows with the file and not with the uses of its data. A node that is shared gets a name. One
    /// that a skin deforms is made anew for each use, its values still shared until the skin changes them.
    /// Morphed data is shared by the uses of the same weights.
    template <class TNode, class TFill>
    void SetShared(TSFNode& field, std::string_view purpose, TGltf::TIndex accessor, TFill fill, bool deformed = false,
                   const TDisplacements& displacements = {});

    /// Leaves the field empty, with a warning, when there is no such accessor.
    template <class TField>
    void Fill(std::type_identity_t<TField>& field, TGltf::TIndex accessor, TDecoded<TField>& decoded,
              TGltf::TElementAlignment alignment = TGltf::TElementAlignment::Packed);

    const TGltf::TDocument& FDocument;
    TGltfAppearances& FAppearances;

    TDecoded<TMFLong> FIntegers;
    TDecoded<TMFVec2f> FTexCoords;
    TDecoded<TMFVec3f> FPositions;
    TDecoded<TMFVec3f> FVectors3;
    TDecoded<TMFVec4f> FVectors4;
    /// The displacements of morph targets, read as vertex attributes are.
    TDecoded<TMFVec3f> FTargets;
    std::map<std::pair<const TGltf::TMesh::TPrimitive*, TDisplacements>, TMFVec4f> FGeneratedTangents;
    struct TSharedNode {
        TNodePtr<TX3DNode> Node;
        /// The name it gets once it is shared.
        std::string Name;
    };
    std::map<std::tuple<std::string, TGltf::TIndex, TDisplacements>, TSharedNode> FShared;
    /// How many morphed nodes each accessor has had for each purpose.
    std::map<std::pair<std::string, TGltf::TIndex>, size_t> FMorphedCount;
    /// By primitive, once it was checked: none when its faces are all sound.
    std::unordered_map<const TGltf::TMesh::TPrimitive*, std::optional<TMFLong>> FSoundIndices;
    std::unordered_map<const TGltf::TMesh::TPrimitive*, TGltf::TMesh::TPrimitive::TMode> FSoundModes;
    struct TLeftOutFaces {
        size_t Count = 0;
        /// The primitive of the first.
        std::string First;
        int32_t Value = 0;
    };
    /// Of the triangle modes, and of the line modes, whose faces are segments.
    struct TLeftOutOfModes {
        TLeftOutFaces Restarting;
        TFaceCheck PastThePoints;
        /// The primitive of the first face past the points.
        std::string FirstPastThePoints;
    };
    std::array<TLeftOutOfModes, 2> FLeftOut;
    /// The points that name the restart value, which are told of in the words of the faces.
    TLeftOutFaces FRestartingPoints;
    /// Each is told of once, though a mesh is read for each of its uses.
    TSaidOnceEach<const void*> FToldOf;
    /// The vertex attributes that are not read, each told of once.
    TSaidOnceEach<std::string> FUnreadAttributes;
    /// That vertex colours replace the material's, in a file of standard X3D alone.
    TSaidOnce FColorsReplaceMaterial;
    /// Whether a skin deforms the use of the mesh being read.
    bool FSkinned = false;
    /// The weights of the morph targets for the use being read; none when they are not applied.
    std::span<const float> FWeights;
};

} // namespace tarn
