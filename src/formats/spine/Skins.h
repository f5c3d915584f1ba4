#pragma once

#include "formats/spine/Attachments.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarn {

class TJsonItemObject;

namespace spine {

class TBoneList;
class TSlotList;
class TTextureLoader;

/// A named table of the attachment that a slot name and an attachment name stand for.
class TSkin {
public:
    explicit TSkin(std::string name) : Name(std::move(name)) {}

    std::string Name;
    /// In the order of the file. Changed only through `ParseSlotMap` and `EraseIf`, which keep the lookup by names.
    std::vector<std::unique_ptr<TAttachment>> Attachments;

    /// The first with both names; without it, that of the fallback skin. Null, after a line in the log, for none.
    TAttachment* Find(std::string_view slotName, std::string_view attachmentName,
                      const TSkin* fallback = nullptr) const;
    /// Null when there is none, and no message.
    TAttachment* FindExact(std::string_view slotName, std::string_view attachmentName) const;

    void ParseSlotMap(const TJsonItemObject& slotMap, const TBoneList& bones);
    /// Drops the attachments for which `leftOut` is true, each seen alone.
    void EraseIf(const std::function<bool(const TAttachment&)>& leftOut);

private:
    void Index(TAttachment& attachment);

    /// The first attachment of each slot name and attachment name, by `NamesKey`.
    std::unordered_map<std::string, TAttachment*> FByNames;
};

class TSkinList {
public:
    /// From the Spine "skins" or the Dragon Bones "skin". Raises ESpineReadError.
    void Parse(const TJsonItemObject& document, const TBoneList& bones, bool dragonBones);
    /// Every attachment of every skin, also of those that are not shown.
    void BuildNodes(std::string_view baseUrl, TTextureLoader& textureLoader);

    /// With `noneOnError`, null after a warning when there is no skin of that name; else ESpineReadError.
    TSkin* Find(std::string_view name, bool noneOnError);

    /// The first of the skins that show a region or a mesh in the most slots at the setup pose; null when none shows
    /// any.
    TSkin* Fullest(const TSlotList& slots) const;
    /// In how many slots the skin shows a region or a mesh at the setup pose.
    static size_t ShownAttachments(const TSkin& skin, const TSlotList& slots);

    size_t Count() const { return FSkins.size(); }
    const TSkin& operator[](size_t index) const { return *FSkins[index]; }

    /// Null when the file has none.
    TSkin* DefaultSkin = nullptr;

private:
    TSkin& Add(std::string name);
    /// Gives each linked mesh its parent's geometry, walking each chain of linked meshes once. Leaves out, with one
    /// warning for each reason, those whose parent is not a mesh of the slot, or is linked to the mesh itself.
    void LinkMeshes();
    TSkin* Named(std::string_view name) const;

    std::vector<std::unique_ptr<TSkin>> FSkins;
    /// The first skin of each name.
    std::unordered_map<std::string, TSkin*> FByName;
};

} // namespace spine
} // namespace tarn
