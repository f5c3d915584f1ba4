#include "formats/gltf/import/Skins.h"

#include "base/Log.h"
#include "base/stream/ByteOrder.h"
#include "formats/gltf/import/SkinnedBoxes.h"
#include "formats/gltf/import/Values.h"
#include "x3d/Version.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/tarnengine/SkinNode.h"

#include <unordered_set>

namespace tarn {
namespace {

const TSkinNode* HasParentSkin(const TX3DNode& node)
{
    for (const TNodeField* field : node.ParentFields())
        if (const auto* skin = NodeCast<TSkinNode>(field->ParentNode()))
            return skin;
    return nullptr;
}

/// Null, with a warning, when it is not in the scene or another skin has taken it.
TAbstractGroupingNode* FindFreeSkeleton(const TGltf::TSkin& skin, const TGltfImportedScene& scene)
{
    TAbstractGroupingNode* root = &scene.SceneGroup;
    if (skin.Skeleton != TGltf::NoIndex)
        root = scene.Transform(skin.Skeleton);
    if (!root) {
        WritelnWarning("", "Skin \"{}\" specifies invalid skeleton root node index {}", skin.Name, skin.Skeleton);
        return nullptr;
    }

    if (const TSkinNode* other = HasParentSkin(*root)) {
        WritelnWarning("glTF",
                       "Skeleton \"{}\" is a root of more than one skin (named: \"{}\" and \"{}\"). This is not "
                       "supported (see KHR_skin_strict discussion).",
                       root->NiceName(), other->X3DName(), skin.Name);
        return nullptr;
    }
    return root;
}

void AddSkinToHierarchy(TSkinNode& skin, TAbstractGroupingNode& skeleton)
{
    skin.SetSkeleton(&skeleton);
    for (const TNodeField* field : skeleton.ParentFields())
        if (auto* parent = NodeCast<TAbstractGroupingNode>(field->ParentNode()))
            parent->FdChildren.Replace(parent->FdChildren.IndexOf(&skeleton).value(), &skin);
}

std::unordered_set<const TX3DNode*> NodesAbove(TX3DNode& node)
{
    std::unordered_set<const TX3DNode*> nodes;
    SearchUpwards(node, [&](TX3DNode& above) {
        nodes.insert(&above);
        return false;
    });
    return nodes;
}

/// Stops, with a warning, at the first joint that is not in the scene, or that would make the skin contain itself.
bool AddJoints(TSkinNode& skin, const TGltf::TSkin& source, const TGltfImportedScene& scene)
{
    const std::unordered_set<const TX3DNode*> aboveSkin = NodesAbove(skin);
    for (const TGltf::TIndex index : source.Joints) {
        TTransformNode* joint = scene.Transform(index);
        if (!joint || aboveSkin.contains(joint)) {
            WritelnWarning("", "Skin \"{}\" specifies invalid joint index {}", source.Name, index);
            return false;
        }
        skin.FdJoints.Add(joint);
    }
    return true;
}

void MoveShapes(TGroupNode& meshGroup, TSkinNode& skin)
{
    for (TX3DNode* shape : meshGroup.FdChildren) {
        // The triangles move with every frame, which no octree could follow.
        auto* moved = NodeCast<TShapeNode>(shape);
        moved->SetCollision(TShapeCollision::scBox);
        // The box of the accessor holds the bind pose, which the joints rarely keep: the shape measures its pose.
        moved->SetBBox(TBox3D());
        skin.FdShapes.Add(shape);
    }
    meshGroup.FdChildren.Clear();
}

} // namespace

void TGltfSkins::ApplySkin(const TGltf::TSkin& skin, TGroupNode* meshGroup)
{
    const auto [entry, isNew] = FBySource.try_emplace(&skin);
    if (isNew)
        entry->second = FindOrAddEquivalent(skin);
    if (meshGroup)
        FSkins[entry->second].ParentsOfShapes.push_back(meshGroup);
}

size_t TGltfSkins::FindOrAddEquivalent(const TGltf::TSkin& skin)
{
    // Without them, each is the identity.
    std::vector<TMatrix4> matrices(skin.Joints.size(), TMatrix4::Identity());
    try {
        if (skin.InverseBindMatrices != TGltf::NoIndex)
            matrices = ReadAccessor<TMatrix4>(FDocument, skin.InverseBindMatrices);
    } catch (const EGltfMissingData& error) {
        WritelnWarning("glTF", "{}/inverseBindMatrices are left out, as if they were all the identity: {}",
                       TGltf::PathOf("skins", FDocument.Skins, skin), error.Message());
    }
    const auto [entry, isNew] =
        FByContent.try_emplace({skin.Skeleton, skin.Joints, std::string(BytesOf(matrices))}, FSkins.size());
    if (isNew)
        FSkins.push_back({&skin, std::move(matrices)});
    return entry->second;
}

void TGltfSkins::ReadSkins(const TGltfImportedScene& scene, std::span<const TGltfAnimation> animations) const
{
    // Standard X3D skins only a humanoid, whose joints are not Transforms and have no inverse bind matrices. The shapes
    // then stay with their meshes, undeformed, as for a skin that cannot be completed.
    if (!X3DExtensions) {
        for (const TSkinToInitialize& skin : FSkins)
            WritelnWarning("glTF", "Skin \"{}\" is left out of standard X3D: its meshes are not deformed by its joints",
                           skin.GltfSkin->Name);
        return;
    }

    for (const TSkinToInitialize& skin : FSkins)
        if (TSkinNode* node = ReadSkin(skin, scene))
            CalculateSkinnedShapesBoundingBoxes(*node, *skin.GltfSkin, scene, animations);
}

TSkinNode* TGltfSkins::ReadSkin(const TSkinToInitialize& skin, const TGltfImportedScene& scene)
{
    const TGltf::TSkin& source = *skin.GltfSkin;
    TAbstractGroupingNode* skeleton = FindFreeSkeleton(source, scene);
    if (!skeleton)
        return nullptr;

    const auto node = MakeNode<TSkinNode>(source.Name, scene.Document.RootPath);
    AddSkinToHierarchy(*node, *skeleton);
    if (!AddJoints(*node, source, scene))
        return nullptr;

    node->FdInverseBindMatrices.SetValue(skin.InverseBindMatrices);
    if (source.Joints.size() != skin.InverseBindMatrices.size()) {
        WritelnWarning("", "Joints and InverseBindMatrices counts differ for skin \"{}\": {} and {}", source.Name,
                       source.Joints.size(), skin.InverseBindMatrices.size());
        return nullptr;
    }

    for (TGroupNode* meshGroup : skin.ParentsOfShapes)
        MoveShapes(*meshGroup, *node);
    return node.Get();
}

} // namespace tarn
