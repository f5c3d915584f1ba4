#include "formats/spine/Skins.h"

#include "base/Log.h"
#include "base/json/JsonItem.h"
#include "formats/ImportedGraph.h"
#include "formats/spine/Slots.h"
#include "formats/spine/SpineReadError.h"

#include <algorithm>

namespace tarn::spine {

TAttachment* TSkin::FindExact(std::string_view slotName, std::string_view attachmentName) const
{
    for (const auto& attachment : Attachments)
        if (attachment->SlotName == slotName && attachment->AttachmentName == attachmentName)
            return attachment.get();
    return nullptr;
}

TAttachment* TSkin::Find(std::string_view slotName, std::string_view attachmentName, const TSkin* fallback) const
{
    TAttachment* attachment = FindExact(slotName, attachmentName);
    if (!attachment && fallback && fallback != this)
        attachment = fallback->FindExact(slotName, attachmentName);
    if (!attachment)
        WritelnLog("Spine", "Attachment values for slot \"{}\" and attachment name \"{}\" not found", slotName,
                   attachmentName);
    return attachment;
}

void TSkin::ParseSlotMap(const TJsonItemObject& slotMap, const TBoneList& bones)
{
    for (const auto& [slotName, slot] : slotMap) {
        if (!slot.IsObject())
            continue;
        for (const auto& [attachmentName, json] : slot.AsObject())
            if (json.IsObject())
                if (auto attachment = TAttachment::CreateAndParse(json.AsObject(), slotName, attachmentName, bones))
                    Attachments.push_back(std::move(attachment));
    }
}

TSkin& TSkinList::Add(std::string name)
{
    return *FSkins.emplace_back(std::make_unique<TSkin>(TSkin{std::move(name), {}}));
}

void TSkinList::Parse(const TJsonItemObject& document, const TBoneList& bones, bool dragonBones)
{
    constexpr std::string_view Category = "Spine JSON skeleton";
    if (dragonBones) {
        const TJsonItemArray* skins = document.FindArray("skin");
        if (!skins)
            throw ESpineReadError("Dragon Bones JSON skeleton: Missing \"skin\" array");
        for (const TJsonItem& item : *skins) {
            if (!item.IsObject())
                continue;
            TSkin& skin = Add(item.AsObject().StringOr("name", ""));
            skin.ParseSlotMap(item.AsObject(), bones);
            if (!DefaultSkin)
                DefaultSkin = &skin;
        }
    } else if (const TJsonItem* skins = document.GetProperty("skins"); !skins) {
        WritelnWarning(Category, "Missing \"skins\" data, Spine JSON is empty");
    } else if (skins->IsObject()) {
        for (const auto& [name, slotMap] : skins->AsObject())
            if (slotMap.IsObject())
                Add(name).ParseSlotMap(slotMap.AsObject(), bones);
    } else if (skins->IsArray()) {
        for (const TJsonItem& item : skins->AsArray()) {
            if (!item.IsObject())
                continue;
            TSkin& skin = Add(item.AsObject().StringOr("name", ""));
            if (const TJsonItemObject* slotMap = item.AsObject().FindObject("attachments"))
                skin.ParseSlotMap(*slotMap, bones);
            else
                WritelnWarning(Category, "No \"attachments\" within skin \"{}\"", skin.Name);
        }
    } else {
        WritelnWarning(Category, "\"skins\" data is neither object nor array, not supported");
    }

    if (!dragonBones)
        DefaultSkin = Named("default");
    LinkMeshes();
}

void TSkinList::LinkMeshes()
{
    for (const auto& skin : FSkins) {
        auto& attachments = skin->Attachments;
        std::erase_if(attachments, [this](const std::unique_ptr<TAttachment>& attachment) {
            auto* linked = dynamic_cast<TLinkedMeshAttachment*>(attachment.get());
            std::vector<const TLinkedMeshAttachment*> linking;
            return linked && !Link(*linked, linking);
        });
    }
}

bool TSkinList::Link(TLinkedMeshAttachment& mesh, std::vector<const TLinkedMeshAttachment*>& linking)
{
    if (mesh.Parent)
        return true;
    if (std::find(linking.begin(), linking.end(), &mesh) != linking.end()) {
        WritelnWarning(
            "Spine",
            "Linked mesh \"{}\" in slot \"{}\" is its own parent, through other linked meshes, and is left out",
            mesh.AttachmentName, mesh.SlotName);
        return false;
    }
    const TSkin* skin = mesh.ParentSkinName.empty() ? DefaultSkin : Named(mesh.ParentSkinName);
    TAttachment* found = skin ? skin->FindExact(mesh.SlotName, mesh.ParentName) : nullptr;
    const auto* parent = dynamic_cast<TMeshAttachment*>(found);
    if (!parent) {
        WritelnWarning("Spine",
                       "Linked mesh \"{}\" in slot \"{}\" has no parent mesh \"{}\" in the skin \"{}\", and "
                       "is left out",
                       mesh.AttachmentName, mesh.SlotName, mesh.ParentName,
                       mesh.ParentSkinName.empty() ? "default" : mesh.ParentSkinName);
        return false;
    }
    // A parent that is linked itself takes its geometry first.
    if (auto* linkedParent = dynamic_cast<TLinkedMeshAttachment*>(found)) {
        linking.push_back(&mesh);
        if (!Link(*linkedParent, linking))
            return false;
    }
    mesh.Link(*parent);
    return true;
}

void TSkinList::BuildNodes(std::string_view baseUrl, TTextureLoader& textureLoader)
{
    TFaceCheck check;
    for (const auto& skin : FSkins)
        for (const auto& attachment : skin->Attachments) {
            attachment->BuildNodes(baseUrl, textureLoader);
            check += attachment->TriangleCheck();
        }
    WarnOfFacesLeftOut("Spine", check, {.Face = "triangle"});
}

size_t TSkinList::ShownAttachments(const TSkin& skin, const TSlotList& slots)
{
    size_t count = 0;
    for (size_t i = 0; i < slots.Count(); ++i) {
        const TSlot& slot = slots[i];
        const std::string& name = slot.AttachmentNames.front();
        if (!name.empty() && dynamic_cast<const TRegionAttachment*>(skin.FindExact(slot.Name, name)))
            ++count;
    }
    return count;
}

TSkin* TSkinList::Fullest(const TSlotList& slots) const
{
    TSkin* fullest = nullptr;
    size_t most = 0;
    for (const auto& skin : FSkins)
        if (const size_t shown = ShownAttachments(*skin, slots); shown > most) {
            fullest = skin.get();
            most = shown;
        }
    return fullest;
}

TSkin* TSkinList::Named(std::string_view name) const
{
    for (const auto& skin : FSkins)
        if (skin->Name == name)
            return skin.get();
    return nullptr;
}

TSkin* TSkinList::Find(std::string_view name, bool noneOnError)
{
    if (TSkin* skin = Named(name))
        return skin;
    if (!noneOnError)
        throw ESpineReadError("Skin name \"{}\" not found", name);
    WritelnWarning("Spine", "Skin name \"{}\" not found", name);
    return nullptr;
}

} // namespace tarn::spine
