#include "formats/gltf/export/Export.h"

#include "base/Log.h"
#include "formats/gltf/export/BufferBuilder.h"
#include "formats/gltf/export/Finite.h"
#include "formats/gltf/export/Materials.h"
#include "formats/gltf/export/Triangles.h"
#include "math/Quaternion.h"
#include "math/TransformMatrices.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/navigation/BillboardNode.h"
#include "x3d/nodes/networking/InlineNode.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"

namespace tarn {
namespace {

using TGltf::NoIndex;
using TGltf::TIndex;

/// A glTF node has no centre, which goes into the translation, and no shear, which is lost.
std::optional<TDecomposedMatrix> PlacementOf(TAbstractGroupingNode& group)
{
    const auto* transform = NodeCast<TTransformNode>(&group);
    if (transform && transform->Center().IsPerfectlyZero() && transform->ScaleOrientation().W == 0)
        return TDecomposedMatrix{transform->Translation(), transform->Rotation(), transform->Scale()};

    // How a billboard is turned depends on the camera, not on the model.
    if (!group.TransformFunctionality() || group.Is<TBillboardNode>())
        return std::nullopt;

    TTransformation transformation;
    group.TransformFunctionality()->ApplyTransform(transformation);
    return MatrixDecompose(transformation.Transform);
}

TGltf::TNode MakeGroupingNode(TAbstractGroupingNode& group)
{
    TGltf::TNode node;
    node.Name = group.X3DName();

    const std::optional<TDecomposedMatrix> placement = PlacementOf(group);
    if (placement && IsFinite(placement->Translation) && IsFinite(placement->Rotation) && IsFinite(placement->Scale)) {
        node.Translation = placement->Translation;
        node.Scale = placement->Scale;
        if (placement->Rotation.W != 0)
            node.Rotation = QuatFromAxisAngle(placement->Rotation, true).Vector4();
    }
    return node;
}

/// An Inline counts even while it is not loaded.
bool HoldsGeometry(TX3DNode& node)
{
    const auto isGeometry = [](TX3DNode& inner) {
        return inner.Is<TAbstractGeometryNode>() || inner.Is<TInlineNode>();
    };
    return SearchNodes(node, isGeometry, TChildren::Active);
}

/// The state of one export.
class TGltfSaveContext {
public:
    TGltf::TDocument Export(TX3DRootNode& root)
    {
        TGltf::TScene scene;
        scene.Name = "Scene";
        // Only a node can carry the unit of the file.
        scene.Nodes = root.Scale == 1 ? ProcessChildren(root) : std::vector{ProcessGroup(root)};
        FDocument.Scene = TGltf::Append(FDocument.Scenes, std::move(scene));
        return std::move(FDocument);
    }

private:
    std::vector<TIndex> ProcessChildren(TAbstractGroupingNode& parent)
    {
        std::vector<TIndex> nodes;
        for (TX3DNode* child : parent.FdChildren) {
            if (auto* shape = NodeCast<TShapeNode>(child))
                nodes.push_back(AddShapeNode(*shape));
            else if (auto* group = NodeCast<TAbstractGroupingNode>(child))
                nodes.push_back(ProcessGroup(*group));
            else
                WarnIfGeometryIsLost(*child);
        }
        return nodes;
    }

    TIndex ProcessGroup(TAbstractGroupingNode& group)
    {
        const TWalkLevel level;
        const TIndex index = AddGroupingNode(group);
        std::vector<TIndex> children = ProcessChildren(group);
        FDocument.Nodes[index].Children = std::move(children);
        return index;
    }

    // These two are kept apart from the recursion, so that deep trees take little stack.

    [[gnu::noinline]] TIndex AddGroupingNode(TAbstractGroupingNode& group)
    {
        return TGltf::Append(FDocument.Nodes, MakeGroupingNode(group));
    }

    [[gnu::noinline]] TIndex AddShapeNode(TShapeNode& shape)
    {
        const auto [mesh, isNew] = FMeshOfShape.try_emplace(&shape);
        if (isNew)
            mesh->second = ProcessShape(shape);

        TGltf::TNode node;
        node.Name = shape.X3DName();
        node.Mesh = mesh->second;
        return TGltf::Append(FDocument.Nodes, std::move(node));
    }

    void WarnIfGeometryIsLost(TX3DNode& node)
    {
        if (FWarnedTypes.contains(node.X3DType()) || !HoldsGeometry(node))
            return;
        FWarnedTypes.emplace(node.X3DType());
        WritelnWarning("glTF", "Geometry in {} nodes is not saved", node.X3DType());
    }

    /// The index of the mesh, or `NoIndex`.
    TIndex ProcessShape(TShapeNode& shape)
    {
        TAbstractGeometryNode* geometry = shape.Geometry();
        if (!geometry)
            return NoIndex;
        const TIndex material = GetOrCreateMaterial(shape.Appearance());

        TX3DGraphTraverseState state;
        state.ShapeNode = &shape;
        state.Appearance = shape.Appearance();
        const std::optional<TGltfTriangles> triangles = TrianglesOrThoseOfProxy(*geometry, state);
        return triangles && !triangles->Positions.empty() ? AddMesh(geometry->X3DName(), *triangles, material)
                                                          : NoIndex;
    }

    static std::optional<TGltfTriangles> TrianglesOrThoseOfProxy(TAbstractGeometryNode& geometry,
                                                                 const TX3DGraphTraverseState& state)
    {
        if (std::optional<TGltfTriangles> triangles = CollectGltfTriangles(geometry, state))
            return triangles;

        const TGeometryProxy proxy = geometry.Proxy(state);
        if (!proxy) {
            WritelnWarning("glTF", "Unsupported geometry: {}, no proxy", geometry.Class().ClassName);
            return std::nullopt;
        }

        std::optional<TGltfTriangles> triangles = CollectGltfTriangles(*proxy.Geometry, proxy.StateOr(state));
        if (!triangles)
            WritelnWarning("glTF", "Unsupported geometry: {}, proxy to {}", geometry.Class().ClassName,
                           proxy.Geometry->Class().ClassName);
        return triangles;
    }

    TIndex AddMesh(std::string_view name, const TGltfTriangles& triangles, TIndex material)
    {
        TGltf::TMesh mesh;
        mesh.Name = name;

        TGltf::TMesh::TPrimitive& primitive = mesh.Primitives.emplace_back();
        primitive.Material = material;
        primitive.Attributes = {{"POSITION", FBufferBuilder.AddAccessorVector3(triangles.Positions)},
                                {"NORMAL", FBufferBuilder.AddAccessorVector3(triangles.Normals)},
                                {"TEXCOORD_0", FBufferBuilder.AddAccessorVector2(triangles.TexCoords)}};
        std::erase_if(primitive.Attributes, [](const auto& attribute) { return attribute.Accessor == NoIndex; });
        primitive.Indices = FBufferBuilder.AddAccessorIndices(triangles.Indices);
        return TGltf::Append(FDocument.Meshes, std::move(mesh));
    }

    TIndex GetOrCreateMaterial(const TAppearanceNode* appearance)
    {
        if (!appearance)
            return NoIndex;

        const auto [material, isNew] = FMaterialCache.try_emplace(appearance);
        if (isNew)
            material->second = WriteGltfMaterial(*appearance, FDocument);
        return material->second;
    }

    TGltf::TDocument FDocument;
    TGltfBufferBuilder FBufferBuilder{FDocument};
    std::unordered_map<const TAppearanceNode*, TIndex> FMaterialCache;
    std::unordered_map<const TShapeNode*, TIndex> FMeshOfShape;
    TStringSet FWarnedTypes;
};

} // namespace

TGltf::TDocument ExportGltf(TX3DRootNode& root)
{
    return TGltfSaveContext().Export(root);
}

} // namespace tarn
