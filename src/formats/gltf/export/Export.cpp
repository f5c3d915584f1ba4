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
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/navigation/BillboardNode.h"
#include "x3d/nodes/networking/InlineNode.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"

#include <unordered_set>

namespace tarn {
namespace {

using TGltf::NoIndex;
using TGltf::TIndex;

/// Leaves the node as it is for numbers that are not finite.
void Place(TGltf::TNode& node, const TVector3& translation, const TQuaternion& rotation, const TVector3& scale)
{
    if (!IsFinite(translation) || !IsFinite(rotation.Vector4()) || !IsFinite(scale))
        return;

    node.Translation = translation;
    node.Scale = scale;
    if (rotation != TQuaternion::ZeroRotation())
        node.Rotation = rotation.Normalize().Vector4();
}

/// A glTF node scales along its own axes only, so a scaling along others takes two: `inner` turns them back.
void PlaceTransform(const TTransformNode& transform, TGltf::TNode& outer, std::optional<TGltf::TNode>& inner)
{
    const TQuaternion rotation = QuatFromAxisAngle(transform.Rotation(), true);
    const TQuaternion scaleAxes = QuatFromAxisAngle(transform.ScaleOrientation(), true);
    const TVector3 scale = transform.Scale(), center = transform.Center();

    if (scaleAxes == TQuaternion::ZeroRotation() || (scale.X == scale.Y && scale.Y == scale.Z)) {
        Place(outer, transform.Translation() + (center - rotation.Rotate(center * scale)), rotation, scale);
    } else {
        Place(outer, transform.Translation() + center, rotation * scaleAxes, scale);
        Place(inner.emplace(), scaleAxes.Conjugate().Rotate(-center), scaleAxes.Conjugate(), {1, 1, 1});
    }
}

/// The shear of a matrix is lost.
void PlaceGroup(TAbstractGroupingNode& group, TGltf::TNode& node)
{
    // How a billboard is turned depends on the camera, not on the model.
    if (!group.TransformFunctionality() || group.Is<TBillboardNode>())
        return;

    TTransformation transformation;
    group.TransformFunctionality()->ApplyTransform(transformation);
    const auto [translation, rotation, scale] = MatrixDecompose(transformation.Transform);
    Place(node, translation, QuatFromAxisAngle(rotation, true), scale);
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
    explicit TGltfSaveContext(TX3DRootNode& root) : FRoot(root) {}

    TGltf::TDocument Export()
    {
        TGltf::TScene scene;
        scene.Name = "Scene";
        // Only a node can carry the unit of the file.
        scene.Nodes = FRoot.Scale == 1 ? ProcessChildren(FRoot) : std::vector{ProcessGroup(FRoot)};
        FDocument.Scene = TGltf::Append(FDocument.Scenes, std::move(scene));
        return std::move(FDocument);
    }

private:
    std::vector<TIndex> ProcessChildren(TAbstractGroupingNode& parent)
    {
        // A switch that shows nothing often only stores what is instanced elsewhere, which must not appear once more.
        const auto* switchNode = NodeCast<TSwitchNode>(&parent);
        const bool isStore = switchNode && !switchNode->CurrentChoice();

        std::vector<TIndex> nodes;
        // A node that the list names weakly encloses it, and is saved where it stands.
        for (TX3DNode* child : parent.FdChildren.Children()) {
            if (isStore && IsShown(*child))
                continue;
            if (auto* shape = NodeCast<TShapeNode>(child))
                nodes.push_back(AddShapeNode(*shape));
            else if (auto* group = NodeCast<TAbstractGroupingNode>(child))
                nodes.push_back(ProcessGroup(*group));
            else
                WarnIfGeometryIsLost(*child);
        }
        return nodes;
    }

    bool IsShown(const TX3DNode& node)
    {
        const auto collect = [&](TX3DNode& shown) {
            FShownNodes.insert(&shown);
            return false;
        };
        if (FShownNodes.empty())
            SearchNodes(FRoot, collect, TChildren::Active);
        return FShownNodes.contains(&node);
    }

    TIndex ProcessGroup(TAbstractGroupingNode& group)
    {
        const TWalkLevel level;
        const TIndex outer = std::ssize(FDocument.Nodes);
        const TIndex inner = AddGroupingNodes(group);
        std::vector<TIndex> children = ProcessChildren(group);
        FDocument.Nodes[inner].Children = std::move(children);
        return outer;
    }

    // These two are kept apart from the recursion, so that deep trees take little stack.

    /// Answers the node that takes the children.
    [[gnu::noinline]] TIndex AddGroupingNodes(TAbstractGroupingNode& group)
    {
        TGltf::TNode outer;
        outer.Name = group.X3DName();
        std::optional<TGltf::TNode> inner;
        if (const auto* transform = NodeCast<TTransformNode>(&group))
            PlaceTransform(*transform, outer, inner);
        else
            PlaceGroup(group, outer);

        const TIndex index = TGltf::Append(FDocument.Nodes, std::move(outer));
        if (!inner)
            return index;
        FDocument.Nodes[index].Children = {index + 1};
        return TGltf::Append(FDocument.Nodes, std::move(*inner));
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
        if (HoldsGeometry(node) && FWarnedTypes.First(node.X3DType()))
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

    TX3DRootNode& FRoot;
    /// Filled on first use.
    std::unordered_set<const TX3DNode*> FShownNodes;
    TGltf::TDocument FDocument;
    TGltfBufferBuilder FBufferBuilder{FDocument};
    std::unordered_map<const TAppearanceNode*, TIndex> FMaterialCache;
    std::unordered_map<const TShapeNode*, TIndex> FMeshOfShape;
    TSaidOnceEach<std::string_view> FWarnedTypes;
};

} // namespace

TGltf::TDocument ExportGltf(TX3DRootNode& root)
{
    return TGltfSaveContext(root).Export();
}

} // namespace tarn
