/*
 * Reads the skeleton's bones, computes where each lies, and builds one Transform for each. Parse
 * relies on parents standing before their children: a bone's world is computed from its parent's,
 * which is already final, and Posed repeats the same pass for the poses of an animation.
 * BuildNodes has to run before PlaceNodes, which hangs the bone and slot nodes into a tree.
 */
#include "formats/spine/Bones.h"

#include "base/json/JsonItem.h"
#include "formats/spine/Slots.h"
#include "formats/spine/SpineReadError.h"
#include "x3d/nodes/grouping/TransformNode.h"

#include <numbers>

namespace tarn::spine {
namespace {

constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180;

} // namespace

// The position goes through the parent's full mapping whatever the two flags say; they decide only
// whether the bone's own scale and rotation build on the parent's. With a parent at (10, 0),
// scaled by 2 and turned by 90 degrees, a child at (3, 0) lies at (10, 6).
TBoneWorld::TBoneWorld(const TBonePose& pose, const TBoneWorld* parent, bool inheritScale, bool inheritRotation)
    : FXY(pose.XY), FScale(pose.Scale), FRotation(pose.Rotation)
{
    if (parent) {
        FXY = parent->ToWorldSpace(pose.XY);
        if (inheritScale)
            FScale = {FScale.X * parent->FScale.X, FScale.Y * parent->FScale.Y};
        if (inheritRotation)
            FRotation += parent->FRotation;
    }
    // Taken once the rotation is final, as both conversions below use the stored sine and cosine
    // and not the angle.
    FCos = std::cos(FRotation * DegreesToRadians);
    FSin = std::sin(FRotation * DegreesToRadians);
}

// Scales first, then turns, then moves.
TVector2 TBoneWorld::ToWorldSpace(TVector2 local) const
{
    return FXY + TVector2(FCos * FScale.X * local.X - FSin * FScale.Y * local.Y,
                          FSin * FScale.X * local.X + FCos * FScale.Y * local.Y);
}

// Undoes ToWorldSpace in reverse order: moves back, turns the other way, and divides by the scale
// last.
TVector2 TBoneWorld::ToLocalSpace(TVector2 world) const
{
    const TVector2 d = world - FXY;
    return {(FCos * d.X + FSin * d.Y) / FScale.X, (-FSin * d.X + FCos * d.Y) / FScale.Y};
}

void TBone::BuildNodes(std::string_view baseUrl)
{
    Node = MakeNode<TTransformNode>("Bone_" + Name, baseUrl);
    Node->SetTranslation({Setup.XY.X, Setup.XY.Y, 0});
    Node->SetScale({Setup.Scale.X, Setup.Scale.Y, 1});
    Node->SetRotation({0, 0, 1, Setup.Rotation * DegreesToRadians});
}

void TBoneList::Parse(const TJsonItemObject& document, bool dragonBones)
{
    const std::string_view arrayName = dragonBones ? "bone" : "bones";
    const TJsonItemArray* bones = document.FindArray(arrayName);
    if (!bones)
        throw ESpineReadError("Spine / Dragon Bones JSON skeleton: Missing \"{}\" array", arrayName);

    for (const TJsonItem& item : *bones) {
        if (!item.IsObject())
            continue;
        const TJsonItemObject& json = item.AsObject();
        // What the editor shows of a bone.
        json.SetKind("a bone");
        json.Leave({"color", "icon", "visible"});
        // Each bone is allocated on its own so that the Parent and Root pointers of other bones
        // stay valid while the vector grows.
        TBone& bone = *FBones.emplace_back(std::make_unique<TBone>());
        bone.Index = FBones.size() - 1;
        bone.Name = json.StringOr("name", "");
        // A repeated name keeps pointing at its first bone. The name is entered before the parent
        // is looked up, so a bone that names itself is found and gets its own message below.
        FByName.try_emplace(bone.Name, bone.Index);
        bone.Length = float(json.NumberOr("length", 0));

        const TJsonItemObject* transform = &json;
        if (dragonBones) {
            transform = json.FindObject("transform");
            if (!transform)
                throw ESpineReadError("Missing \"transform\" of Dragon Bones bone \"{}\"", bone.Name);
        }
        bone.Setup.XY = {float(transform->NumberOr("x", 0)), float(transform->NumberOr("y", 0))};
        bone.Setup.Scale = {float(transform->NumberOr(dragonBones ? "scX" : "scaleX", 1)),
                            float(transform->NumberOr(dragonBones ? "scY" : "scaleY", 1))};
        bone.Setup.Rotation = float(json.NumberOr("rotation", 0));
        bone.InheritScale = json.BooleanOr("inheritScale", true);
        bone.InheritRotation = json.BooleanOr("inheritRotation", true);

        // Only bones read before this one can be found, so no bone is its own ancestor.
        const std::string parentName = json.StringOr("parent", "");
        if (!parentName.empty()) {
            bone.Parent = &Find(parentName);
            if (bone.Parent == &bone)
                throw ESpineReadError("Bone \"{}\" is its own parent", bone.Name);
            bone.Root = bone.Parent->Root;
        }
        if (FBones.size() == 1 && bone.Parent)
            throw ESpineReadError("Parent for bone \"{}\" not expected, but specified", bone.Name);
        // With every later bone bound to an earlier one, the bones form a single tree whose root
        // is the first, as Root() and the weighted meshes expect.
        if (FBones.size() > 1 && !bone.Parent)
            throw ESpineReadError("Parent for bone \"{}\" expected, but not specified", bone.Name);
        bone.World = TBoneWorld(bone.Setup, bone.Parent ? &bone.Parent->World : nullptr, bone.InheritScale,
                                bone.InheritRotation);
    }
    // Items that are not objects were skipped, so the list can be empty even when the array is
    // not.
    if (FBones.empty())
        throw ESpineReadError("Spine / Dragon Bones JSON skeleton: \"{}\" array has no bones", arrayName);
}

void TBoneList::BuildNodes(std::string_view baseUrl)
{
    for (const auto& bone : FBones)
        bone->BuildNodes(baseUrl);
}

// Reads the nodes of bones and slots, so both must have been built.
void TBoneList::PlaceNodes(const TSlotList& slots) const
{
    std::vector<std::vector<TTransformNode*>> children(FBones.size());
    for (const auto& bone : FBones)
        if (bone->Parent)
            children[bone->Parent->Index].push_back(bone->Node.Get());
    // Added after all the child bones, which puts the slots last among a bone's children.
    for (size_t i = 0; i < slots.Count(); ++i)
        children[slots[i].Bone->Index].push_back(slots[i].Node.Get());
    // A child comes later in the list than its parent.
    for (size_t i = FBones.size(); i-- > 0;)
        for (TTransformNode* child : children[i])
            FBones[i]->Node->FdChildren.Add(child);
}

const TBone& TBoneList::Find(std::string_view name) const
{
    if (const auto found = FByName.find(std::string(name)); found != FByName.end())
        return *FBones[found->second];
    throw ESpineReadError("Bone name \"{}\" not found", name);
}

// Parents precede children in the list, so the parent's entry in worlds is filled by the time a
// child reads it. The poses must follow the same order, as they are picked by bone index.
std::vector<TBoneWorld> TBoneList::Posed(std::span<const TBonePose> poses) const
{
    std::vector<TBoneWorld> worlds(FBones.size());
    for (const auto& bone : FBones)
        worlds[bone->Index] = TBoneWorld(poses[bone->Index], bone->Parent ? &worlds[bone->Parent->Index] : nullptr,
                                         bone->InheritScale, bone->InheritRotation);
    return worlds;
}

// The starting point to which bone timelines are applied before Posed is called.
std::vector<TBonePose> TBoneList::SetupPoses() const
{
    std::vector<TBonePose> poses;
    poses.reserve(FBones.size());
    for (const auto& bone : FBones)
        poses.push_back(bone->Setup);
    return poses;
}

} // namespace tarn::spine
