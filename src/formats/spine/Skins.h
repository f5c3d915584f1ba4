#pragma once

#include "formats/spine/Attachments.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

class TJsonItemObject;

namespace spine {

class TBoneList;
class TTextureLoader;

/// A named table of the attachment that a slot name and an attachment name stand for.
struct TSkin {
    std::string Name;
    std::vector<std::unique_ptr<TAttachment>> Attachments;

    /// The first with both names; without it, that of the fallback skin. Null, after a line in the log, for none.
    TAttachment* Find(std::string_view slotName, std::string_view attachmentName,
                      const TSkin* fallback = nullptr) const;
    /// Null when there is none, and no message.
    TAttachment* FindExact(std::string_view slotName, std::string_view attachmentName) const;

    void ParseSlotMap(const TJsonItemObject& slotMap, const TBoneList& bones);
};

class TSkinList {
public:
    /// From the Spine "skins" or the Dragon Bones "skin". Raises ESpineReadError.
    void Parse(const TJsonItemObject& document, const TBoneList& bones, bool dragonBones);
    /// Every attachment of every skin, also of those that are not shown.
    void BuildNodes(std::string_view baseUrl, TTextureLoader& textureLoader);

    /// With `noneOnError`, null after a warning when there is no skin of that name; else ESpineReadError.
    TSkin* Find(std::string_view name, bool noneOnError);

    /// The first of those that hold the most attachments; null when none holds any.
    TSkin* Fullest() const;

    size_t Count() const { return FSkins.size(); }
    const TSkin& operator[](size_t index) const { return *FSkins[index]; }

    /// Null when the file has none.
    TSkin* DefaultSkin = nullptr;

private:
    TSkin& Add(std::string name);
    /// Gives each linked mesh its parent's geometry.
    void LinkMeshes();
    /// False, after a warning, when the parent is not a mesh of the slot, or is linked to the mesh itself.
    bool Link(TLinkedMeshAttachment& mesh, std::vector<const TLinkedMeshAttachment*>& linking);
    TSkin* Named(std::string_view name) const;

    std::vector<std::unique_ptr<TSkin>> FSkins;
};

} // namespace spine
} // namespace tarn
