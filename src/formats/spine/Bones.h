#pragma once

#include "math/Vector.h"
#include "x3d/graph/NodePtr.h"

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarn {

class TJsonItemObject;
class TTransformNode;

namespace spine {

class TSlotList;

/// A bone's place in its parent's space: in pixels, and degrees counter-clockwise.
struct TBonePose {
    TVector2 XY{0, 0};
    TVector2 Scale{1, 1};
    float Rotation = 0;
};

/// How a posed bone maps its own space onto the skeleton's.
class TBoneWorld {
public:
    TBoneWorld() = default;
    /// The parent is posed already, or null for the root.
    TBoneWorld(const TBonePose& pose, const TBoneWorld* parent, bool inheritScale, bool inheritRotation);

    TVector2 ToWorldSpace(TVector2 local) const;
    TVector2 ToLocalSpace(TVector2 world) const;

private:
    TVector2 FXY{0, 0};
    TVector2 FScale{1, 1};
    /// In degrees.
    float FRotation = 0;
    float FCos = 1;
    float FSin = 0;
};

struct TBone {
    std::string Name;
    float Length = 0;
    /// The setup pose.
    TBonePose Setup;
    bool InheritScale = true;
    bool InheritRotation = true;
    /// Null for the root. It comes before its children in the list.
    const TBone* Parent = nullptr;
    /// The root of its chain, the first bone of the list.
    const TBone* Root = this;
    /// In the list.
    size_t Index = 0;
    /// Where the setup pose puts its points.
    TBoneWorld World;
    TNodePtr<TTransformNode> Node;

    TVector2 ToWorldSpace(TVector2 local) const { return World.ToWorldSpace(local); }
    TVector2 ToLocalSpace(TVector2 world) const { return World.ToLocalSpace(world); }
    const TBone& ChainRoot() const { return *Root; }

    /// The node alone: the list places it in its parent's.
    void BuildNodes(std::string_view baseUrl);
};

/// The bones in file order; the first is the root.
class TBoneList {
public:
    /// From the "bones" (or Dragon Bones "bone") array. Raises ESpineReadError.
    void Parse(const TJsonItemObject& document, bool dragonBones);
    void BuildNodes(std::string_view baseUrl);
    /// Puts in each bone's node its child bones, in list order, and then the nodes of the slots that hang on it, in
    /// theirs. Each node is filled before it is placed in its parent's, so that no placement walks up a deep chain of
    /// bones to learn whether it closes a cycle.
    void PlaceNodes(const TSlotList& slots) const;

    /// Raises ESpineReadError when there is none.
    const TBone& Find(std::string_view name) const;

    size_t Count() const { return FBones.size(); }
    const TBone& operator[](size_t index) const { return *FBones[index]; }
    const TBone& Root() const { return *FBones.front(); }

    /// Where each bone lies with these poses, one for each bone in list order.
    std::vector<TBoneWorld> Posed(std::span<const TBonePose> poses) const;
    std::vector<TBonePose> SetupPoses() const;

private:
    std::vector<std::unique_ptr<TBone>> FBones;
    /// The first bone of each name, into FBones.
    std::unordered_map<std::string, size_t> FByName;
};

} // namespace spine
} // namespace tarn
