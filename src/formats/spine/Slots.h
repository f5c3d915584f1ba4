#pragma once

#include "math/Vector.h"
#include "x3d/graph/NodePtr.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarn {

class TJsonItemObject;
class TSwitchNode;
class TTransformNode;
class TUnlitMaterialNode;

namespace spine {

struct TBone;
class TBoneList;
class TSkin;

/// Slots are drawn in list order, which the graph gives as depth.
constexpr float DrawOrderDepth = 0.01f;

/// A place on a bone that shows at most one attachment at a time.
struct TSlot {
    std::string Name;
    /// The root bone once the slot holds a weighted mesh.
    const TBone* Bone = nullptr;
    TVector4 Color{1, 1, 1, 1};
    /// The setup attachment first (perhaps empty), then those that attachment timelines show, in the order of the
    /// Switch's children. A name may come twice.
    std::vector<std::string> AttachmentNames;
    /// The index in the slots.
    int DrawOrder = 0;
    TNodePtr<TTransformNode> Node;
    TNodePtr<TSwitchNode> SwitchNode;
    /// Of the attachments placed here, each once; colour timelines drive them.
    std::vector<TUnlitMaterialNode*> Materials;

    /// The attachments come from the preferred skin, or else the default one. The bones place the node.
    void BuildNodes(std::string_view baseUrl, const TSkin& preferred, const TSkin& defaults);
    /// The index of the name among the Switch's children, or -1.
    int AttachmentIndex(std::string_view name) const;
};

class TSlotList {
public:
    /// From the "slots" (or Dragon Bones "slot") array. Raises ESpineReadError.
    void Parse(const TJsonItemObject& document, const TBoneList& bones, bool dragonBones);
    void BuildNodes(std::string_view baseUrl, const TSkin& preferred, const TSkin& defaults);

    /// Raises ESpineReadError when there is none.
    TSlot& Find(std::string_view name) const;

    size_t Count() const { return FSlots.size(); }
    TSlot& operator[](size_t index) const { return *FSlots[index]; }

private:
    std::vector<std::unique_ptr<TSlot>> FSlots;
    /// The first slot of each name, into FSlots.
    std::unordered_map<std::string, size_t> FByName;
};

} // namespace spine
} // namespace tarn
