#include "formats/gltf/export/Export.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "formats/gltf/export/BufferBuilder.h"
#include "formats/gltf/export/Finite.h"
#include "formats/gltf/export/Materials.h"
#include "formats/gltf/export/Triangles.h"
#include "math/Quaternion.h"
#include "math/TransformMatrices.h"
#include "scene/building/ShapesCap.h"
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

#include <cstring>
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

/// A glTF node scales along its own axes only, so a scaling along others takes two nodes.
bool ScalesAlongOtherAxes(const TTransformNode& transform)
{
    const TVector3 scale = transform.Scale();
    return QuatFromAxisAngle(transform.ScaleOrientation(), true) != TQuaternion::ZeroRotation() &&
           (scale.X != scale.Y || scale.Y != scale.Z);
}

/// `inner` turns the axes of the scaling back, where it takes two nodes.
void PlaceTransform(const TTransformNode& transform, TGltf::TNode& outer, std::optional<TGltf::TNode>& inner)
{
    const TQuaternion rotation = QuatFromAxisAngle(transform.Rotation(), true);
    const TQuaternion scaleAxes = QuatFromAxisAngle(transform.ScaleOrientation(), true);
    const TVector3 scale = transform.Scale(), center = transform.Center();

    if (!ScalesAlongOtherAxes(transform)) {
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

/// What writing a node adds to the file, counted by multiplying: the counts of a node used in several places are
/// added once for each use.
struct TWrittenCounts {
    /// Of the nodes that show a mesh.
    uint64_t Shapes = 0;
    uint64_t Nodes = 0;

    /// Far above either cap, and far from overflowing when added.
    static constexpr uint64_t Many = uint64_t(1) << 40;

    void Add(const TWrittenCounts& other)
    {
        Shapes = std::min(Shapes + other.Shapes, Many);
        Nodes = std::min(Nodes + other.Nodes, Many);
    }

    bool FitsIn(const TWrittenCounts& room) const { return Shapes <= room.Shapes && Nodes <= room.Nodes; }

    void TakeFrom(TWrittenCounts& room) const
    {
        room.Shapes -= Shapes;
        room.Nodes -= Nodes;
    }
};

constexpr TWrittenCounts OneShape = {.Shapes = 1, .Nodes = 1};

/// The nodes that a file may take for each shape that the scene's cap allows: a shape's own, and that of the transform
/// that places it. Real models take fewer, as most of their groups hold several shapes; each node costs the writer
/// some hundred bytes, far more than what a scene's walk pays for each path.
constexpr uint64_t NodesPerShape = 2;

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SameTriangles(const TGltfTriangles& a, const TGltfTriangles& b)
{
    return SameBytes(a.Positions, b.Positions) && SameBytes(a.Normals, b.Normals) &&
           SameBytes(a.TexCoords, b.TexCoords) && SameBytes(a.Indices, b.Indices);
}

/// The state of one export.
class TGltfSaveContext {
public:
    explicit TGltfSaveContext(TX3DRootNode& root) : FRoot(root) {}

    TGltf::TDocument Export()
    {
        ForeseeCaps();
        TGltf::TScene scene;
        scene.Name = "Scene";
        // Only a node can carry the unit of the file.
        scene.Nodes = FRoot.Scale == 1 ? ProcessChildren(FRoot) : std::vector{ProcessGroup(FRoot)};
        FDocument.Scene = TGltf::Append(FDocument.Scenes, std::move(scene));
        return std::move(FDocument);
    }

private:
    /// How much of a node and of what it holds goes into the file.
    enum class TWriting {
        /// All of it, each node along each of its paths.
        Whole,
        /// Past a cap, the node met for the first time, and of what it holds what is left room for or new.
        Entered,
        /// Past a cap, a node already written.
        Left,
    };

    /// A file of glTF nodes cannot share them between parents, so each path of the model takes nodes of its own: as
    /// the scene, the file takes at most as many shapes and nodes as the caps of the model's size allow. Past them, it
    /// goes on only through the nodes that it meets for the first time, so that each is written at least once, at no
    /// more cost than the size of the model.
    void ForeseeCaps()
    {
        const TWrittenCounts all = FRoot.Scale == 1 ? CountChildren(FRoot) : CountGroup(FRoot);
        uint64_t nodes = 0;
        SearchNodes(FRoot, [&nodes](TX3DNode&) {
            ++nodes;
            return false;
        });
        FRoom = {.Shapes = ShapesCapOf(nodes), .Nodes = NodesPerShape * ShapesCapOf(nodes)};
        if (all.FitsIn(FRoom))
            return;
        FCapped = true;
        WritelnWarning("glTF",
                       "Saving the model as glTF would make more than {} shapes or more than {} nodes, as it uses its "
                       "nodes again and again; the file holds the first ones, and each of its other shapes and groups "
                       "once",
                       FRoom.Shapes, FRoom.Nodes);
    }

    TWriting WritingOf(const TX3DNode& node, const TWrittenCounts& counts)
    {
        if (!FCapped)
            return TWriting::Whole;
        const bool first = FWritten.insert(&node).second;
        if (FInWhole)
            return TWriting::Whole;
        if (counts.FitsIn(FRoom)) {
            counts.TakeFrom(FRoom);
            return TWriting::Whole;
        }
        return first ? TWriting::Entered : TWriting::Left;
    }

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
            if (auto* shape = NodeCast<TShapeNode>(child)) {
                if (WritingOf(*shape, OneShape) != TWriting::Left)
                    nodes.push_back(AddShapeNode(*shape));
            } else if (auto* group = NodeCast<TAbstractGroupingNode>(child)) {
                const TWriting writing = FCapped ? WritingOf(*group, CountGroup(*group)) : TWriting::Whole;
                const TScopedValue whole(FInWhole, FInWhole || (FCapped && writing == TWriting::Whole));
                if (writing != TWriting::Left)
                    nodes.push_back(ProcessGroup(*group));
            } else {
                WarnIfGeometryIsLost(*child);
            }
        }
        return nodes;
    }

    /// Of the nodes that ProcessGroup writes.
    TWrittenCounts CountGroup(TAbstractGroupingNode& group)
    {
        if (const auto known = FCounts.find(&group); known != FCounts.end())
            return known->second;
        const TWalkLevel level;
        const auto* transform = NodeCast<TTransformNode>(&group);
        TWrittenCounts counts = {.Nodes = transform && ScalesAlongOtherAxes(*transform) ? 2u : 1u};
        counts.Add(CountChildren(group));
        FCounts.emplace(&group, counts);
        return counts;
    }

    /// Of the nodes that ProcessChildren writes.
    TWrittenCounts CountChildren(TAbstractGroupingNode& parent)
    {
        const auto* switchNode = NodeCast<TSwitchNode>(&parent);
        const bool isStore = switchNode && !switchNode->CurrentChoice();
        TWrittenCounts counts;
        for (TX3DNode* child : parent.FdChildren.Children()) {
            if (isStore && IsShown(*child))
                continue;
            if (child->Is<TShapeNode>())
                counts.Add(OneShape);
            else if (auto* group = NodeCast<TAbstractGroupingNode>(child))
                counts.Add(CountGroup(*group));
        }
        return counts;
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
        std::optional<TGltfTriangles> triangles = TrianglesOrThoseOfProxy(*geometry, state);
        return triangles && !triangles->Positions.empty() ? AddMesh(*geometry, std::move(*triangles), material)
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

    /// What the primitive of a mesh takes from the buffer.
    struct TArrays {
        TGltf::TMesh::TAttributes Attributes;
        TIndex Indices = NoIndex;
    };

    /// A geometry that several shapes hold, with its meshes.
    struct TSharedGeometry {
        TGltfTriangles Triangles;
        TArrays Arrays;
        /// The mesh of each material.
        std::unordered_map<TIndex, TIndex> Meshes;
    };

    /// Shapes that hold one geometry share its arrays, and those with one material its mesh, where it gives them the
    /// same triangles.
    TIndex AddMesh(TAbstractGeometryNode& geometry, TGltfTriangles triangles, TIndex material)
    {
        if (geometry.UseCount() <= 1)
            return AddMesh(geometry.X3DName(), AddArrays(triangles), material);
        const auto [known, isNew] = FSharedGeometry.try_emplace(&geometry);
        TSharedGeometry& shared = known->second;
        if (isNew) {
            shared.Triangles = std::move(triangles);
            shared.Arrays = AddArrays(shared.Triangles);
        } else if (!SameTriangles(shared.Triangles, triangles)) {
            return AddMesh(geometry.X3DName(), AddArrays(triangles), material);
        }
        const auto [mesh, isNewMesh] = shared.Meshes.try_emplace(material);
        if (isNewMesh)
            mesh->second = AddMesh(geometry.X3DName(), shared.Arrays, material);
        return mesh->second;
    }

    TArrays AddArrays(const TGltfTriangles& triangles)
    {
        TArrays arrays = {.Attributes = {{"POSITION", FBufferBuilder.AddAccessorVector3(triangles.Positions)},
                                         {"NORMAL", FBufferBuilder.AddAccessorVector3(triangles.Normals)},
                                         {"TEXCOORD_0", FBufferBuilder.AddAccessorVector2(triangles.TexCoords)}}};
        std::erase_if(arrays.Attributes, [](const auto& attribute) { return attribute.Accessor == NoIndex; });
        arrays.Indices = FBufferBuilder.AddAccessorIndices(triangles.Indices);
        return arrays;
    }

    TIndex AddMesh(std::string_view name, const TArrays& arrays, TIndex material)
    {
        TGltf::TMesh mesh;
        mesh.Name = name;

        TGltf::TMesh::TPrimitive& primitive = mesh.Primitives.emplace_back();
        primitive.Material = material;
        primitive.Attributes = arrays.Attributes;
        primitive.Indices = arrays.Indices;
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
    std::unordered_map<const TAbstractGeometryNode*, TSharedGeometry> FSharedGeometry;
    TSaidOnceEach<std::string_view> FWarnedTypes;
    /// What CountGroup said of each group.
    std::unordered_map<const TAbstractGroupingNode*, TWrittenCounts> FCounts;
    /// Set where the model makes more than the caps allow: then the file takes what is left room for, and the nodes
    /// not yet written.
    bool FCapped = false;
    TWrittenCounts FRoom;
    /// Inside a node that is written whole.
    bool FInWhole = false;
    /// Where capped, the nodes written so far.
    std::unordered_set<const TX3DNode*> FWritten;
};

} // namespace

TGltf::TDocument ExportGltf(TX3DRootNode& root)
{
    return TGltfSaveContext(root).Export();
}

} // namespace tarn
