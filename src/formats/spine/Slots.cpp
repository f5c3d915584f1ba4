/*
 * Reads the slots and builds for each a transform with a Switch, whose child at an index belongs
 * to the attachment name at that index. Bones have to be read before Parse. Attachment timelines
 * add their names between Parse and BuildNodes, and the attachments need their own nodes by then.
 */
#include "formats/spine/Slots.h"

#include "base/Log.h"
#include "base/json/JsonItem.h"
#include "formats/spine/Bones.h"
#include "formats/spine/Skins.h"
#include "formats/spine/SpineReadError.h"
#include "math/Color.h"
#include "x3d/nodes/grouping/StaticGroupNode.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/shape/UnlitMaterialNode.h"

#include <algorithm>

namespace tarn::spine {
namespace {

/// Gives the material the slot's colour, and tells when another slot gave it another one before.
void ApplySlotColor(TUnlitMaterialNode& material, const TVector4& color)
{
    const TVector3 emissive(color.X, color.Y, color.Z);
    const float transparency = 1 - color.W;
    // Opaque white is taken as not yet coloured, so only a second, different colour over another
    // one is told of. The last slot's colour stays.
    const bool opaqueWhite = material.EmissiveColor() == TVector3(1, 1, 1) && material.Transparency() == 0;
    if (!opaqueWhite && (material.EmissiveColor() != emissive || material.Transparency() != transparency))
        WritelnWarning("Spine",
                       "Attachment \"{}\" used by multiple slots with different (not opaque white) colors. This is "
                       "not supported, instead make the slot colors to be applied during animations.",
                       material.X3DName());
    material.SetEmissiveColor(emissive);
    material.SetTransparency(transparency);
}

} // namespace

int TSlot::AttachmentIndex(std::string_view name) const
{
    const auto found = std::find(AttachmentNames.begin(), AttachmentNames.end(), name);
    return found != AttachmentNames.end() ? int(found - AttachmentNames.begin()) : -1;
}

void TSlot::BuildNodes(std::string_view baseUrl, const TSkin& preferred, const TSkin& defaults)
{
    Node = MakeNode<TTransformNode>("SlotTransform_" + Name, baseUrl);
    // The slot at index 3 lies at a depth of 0.03, in front of those listed before it.
    Node->SetTranslation({0, 0, float(DrawOrder) * DrawOrderDepth});
    SwitchNode = MakeNode<TSwitchNode>("SlotSwitch_" + Name, baseUrl);
    // Child 0 is the setup attachment, whose name Parse puts first.
    SwitchNode->SetWhichChoice(0);
    Node->FdChildren.Add(SwitchNode);

    Materials.clear();
    bool weightedMesh = false;
    bool otherKind = false;
    for (const std::string& attachmentName : AttachmentNames) {
        TAttachment* attachment = attachmentName.empty() ? nullptr : preferred.Find(Name, attachmentName, &defaults);
        if (!attachment) {
            // An empty group holds the place, so that the children after it keep the indices of
            // their names.
            SwitchNode->FdChildren.Add(MakeNode<TStaticGroupNode>("SlotEmptyAttachment_" + Name, baseUrl));
            continue;
        }

        const auto* mesh = dynamic_cast<const TMeshAttachment*>(attachment);
        if (mesh && mesh->HasWeights()) {
            weightedMesh = true;
            // The slot has one node and so one bone: an unweighted attachment beside the mesh
            // would follow the root too, hence the warning below.
            Bone = &Bone->ChainRoot();
        } else {
            otherKind = true;
        }
        SwitchNode->FdChildren.Add(attachment->Node);

        ApplySlotColor(*attachment->Material, Color);
        // A material listed twice would get two routes from each colour timeline.
        if (std::find(Materials.begin(), Materials.end(), attachment->Material.Get()) == Materials.end())
            Materials.push_back(attachment->Material.Get());
    }
    if (weightedMesh && otherKind)
        WritelnWarning("Spine", "Weighted mesh attachment alongside with other types of attachment in the same slot is "
                                "not supported");
}

void TSlotList::Parse(const TJsonItemObject& document, const TBoneList& bones, bool dragonBones)
{
    const std::string_view arrayName = dragonBones ? "slot" : "slots";
    const TJsonItemArray* slots = document.FindArray(arrayName);
    if (!slots)
        throw ESpineReadError("Spine / Dragon Bones JSON skeleton: Missing \"{}\" array", arrayName);

    for (const TJsonItem& item : *slots) {
        if (!item.IsObject())
            continue;
        const TJsonItemObject& json = item.AsObject();
        json.SetKind("a slot");
        json.Leave({"visible"});
        auto slot = std::make_unique<TSlot>();
        slot->Name = json.StringOr("name", "");
        // The size before the push is this slot's index. A later slot of the same name does not
        // replace the first.
        FByName.try_emplace(slot->Name, FSlots.size());
        slot->Bone = &bones.Find(json.StringOr(dragonBones ? "parent" : "bone", ""));
        // Pushed even when empty, so that index 0 is the setup pose in every slot.
        slot->AttachmentNames.push_back(json.StringOr("attachment", ""));
        slot->Color = HexToColor(json.StringOr("color", "ffffffff"));
        // Counts the slots kept, not the items of the array, so a skipped item leaves no gap in
        // depth.
        slot->DrawOrder = int(FSlots.size());
        FSlots.push_back(std::move(slot));
    }
}

void TSlotList::BuildNodes(std::string_view baseUrl, const TSkin& preferred, const TSkin& defaults)
{
    for (const auto& slot : FSlots)
        slot->BuildNodes(baseUrl, preferred, defaults);
}

TSlot& TSlotList::Find(std::string_view name) const
{
    if (const auto found = FByName.find(std::string(name)); found != FByName.end())
        return *FSlots[found->second];
    throw ESpineReadError("Slot name \"{}\" not found", name);
}

} // namespace tarn::spine
