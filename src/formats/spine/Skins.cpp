/*
 * Reads the skins of a skeleton file into lists of attachments, looked up by slot name and
 * attachment name, and gives linked meshes the geometry of their parents. Parse takes one of three
 * layouts, then links the meshes once all skins are read, as a parent may stand in a later skin.
 * BuildNodes makes the nodes that the slots place afterwards, so it has to run before theirs. The
 * lists own skins and attachments, while the maps hold plain pointers into them and have to change
 * along with them.
 */
#include "formats/spine/Skins.h"

#include "base/Log.h"
#include "base/json/JsonItem.h"
#include "base/text/Format.h"
#include "formats/ImportedGraph.h"
#include "formats/spine/Slots.h"
#include "formats/spine/SpineReadError.h"

#include <algorithm>
#include <optional>

namespace tarn::spine {

namespace {

/// One key for a slot name and an attachment name, whatever characters they hold.
std::string NamesKey(std::string_view slotName, std::string_view attachmentName)
{
    // The length in front marks where the slot name ends: "ab" with "c" gives "2:abc", and "a"
    // with "bc" gives "1:abc", which would be equal without it.
    std::string key = std::to_string(slotName.size());
    key += ':';
    key += slotName;
    key += attachmentName;
    return key;
}

} // namespace

TAttachment* TSkin::FindExact(std::string_view slotName, std::string_view attachmentName) const
{
    const auto found = FByNames.find(NamesKey(slotName, attachmentName));
    return found != FByNames.end() ? found->second : nullptr;
}

void TSkin::Index(TAttachment& attachment)
{
    // emplace leaves a key that is there alone, so of two attachments with the same names the
    // first stays the one found, though both stay in the list.
    FByNames.emplace(NamesKey(attachment.SlotName, attachment.AttachmentName), &attachment);
}

void TSkin::EraseIf(const std::function<bool(const TAttachment&)>& leftOut)
{
    if (std::erase_if(Attachments,
                      [&](const std::unique_ptr<TAttachment>& attachment) { return leftOut(*attachment); }) == 0)
        return;
    // The map is built anew, not just thinned out: its pointers to dropped attachments dangle, and
    // a later attachment of the same names may now be the first.
    FByNames.clear();
    for (const auto& attachment : Attachments)
        Index(*attachment);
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
        // A Dragon Bones skin comes here as a whole, so its "name" string is met among the slots
        // and passed over.
        if (!slot.IsObject())
            continue;
        for (const auto& [attachmentName, json] : slot.AsObject())
            if (json.IsObject())
                if (auto attachment = TAttachment::CreateAndParse(json.AsObject(), slotName, attachmentName, bones)) {
                    // Before the move, which leaves `attachment` null. The attachment itself stays
                    // at its address, so the pointer in the map holds.
                    Index(*attachment);
                    Attachments.push_back(std::move(attachment));
                }
    }
}

TSkin& TSkinList::Add(std::string name)
{
    // Each skin is allocated on its own, so this reference, FByName and DefaultSkin stay valid
    // when FSkins grows.
    TSkin& skin = *FSkins.emplace_back(std::make_unique<TSkin>(std::move(name)));
    FByName.emplace(skin.Name, &skin);
    return skin;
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
            // Dragon Bones takes its first skin as the default, whatever its name; the other
            // layouts go by the name "default" below.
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
            item.AsObject().SetKind("a skin");
            TSkin& skin = Add(item.AsObject().StringOr("name", ""));
            if (const TJsonItemObject* slotMap = item.AsObject().FindObject("attachments"))
                skin.ParseSlotMap(*slotMap, bones);
            else
                WritelnWarning(Category, "No \"attachments\" within skin \"{}\"", skin.Name);
        }
    } else {
        WritelnWarning(Category, "\"skins\" data is neither object nor array, not supported");
    }

    // Has to come before LinkMeshes, which looks in the default skin for the parent of a mesh that
    // names no skin. Null when no skin has that name.
    if (!dragonBones)
        DefaultSkin = Named("default");
    LinkMeshes();
}

namespace {

/// Why a linked mesh is left out: the first mesh met whose parent is wanting, and how many are left out with it.
struct TLinkFailure {
    // Points into a skin's attachments, so it is good only until the meshes are erased.
    const TLinkedMeshAttachment* Mesh;
    /// Else its parent is not a mesh of its slot.
    bool Ring;
    size_t LeftOut = 0;
};

void WarnOfLinkFailures(const std::vector<TLinkFailure>& failures, bool ring)
{
    const TLinkFailure* first = nullptr;
    // Two failures of one kind that leave out 1 and 3 meshes give reasons 2 and leftOut 4: the
    // message names the first mesh, adds "as have 1 more" and tells of 4 linked meshes.
    size_t reasons = 0, leftOut = 0;
    for (const TLinkFailure& failure : failures)
        if (failure.Ring == ring) {
            if (!first)
                first = &failure;
            ++reasons;
            leftOut += failure.LeftOut;
        }
    if (!first)
        return;

    const TLinkedMeshAttachment& mesh = *first->Mesh;
    const std::string reason =
        ring ? FormatDot("Linked mesh \"{}\" in slot \"{}\" is its own parent, through other linked meshes",
                         mesh.AttachmentName, mesh.SlotName)
             : FormatDot("Linked mesh \"{}\" in slot \"{}\" has no parent mesh \"{}\" in the skin \"{}\"",
                         mesh.AttachmentName, mesh.SlotName, mesh.ParentName,
                         mesh.ParentSkinName.empty() ? "default" : mesh.ParentSkinName);
    // Each failure counts at least the mesh it names, so a sum of 1 also means a single reason.
    if (leftOut == 1) {
        WritelnWarning("Spine", "{}, and is left out", reason);
        return;
    }
    const std::string others =
        reasons > 1 ? FormatDot(", as {} {} more", ring ? "are" : "have", reasons - 1) : std::string();
    WritelnWarning("Spine", "{}{}: {} linked meshes are left out, with those that link to them", reason, others,
                   leftOut);
}

} // namespace

void TSkinList::LinkMeshes()
{
    // Each linked mesh is walked once: a chain stops at a mesh that is already decided.
    struct TState {
        // False with no Failure either means that the mesh is on the walk under way, which is how
        // a ring is noticed.
        bool Linked = false;
        /// Into `failures`, when left out.
        std::optional<size_t> Failure;
    };
    std::unordered_map<const TLinkedMeshAttachment*, TState> states;
    std::vector<TLinkFailure> failures;

    const auto parentOf = [this](const TLinkedMeshAttachment& mesh) -> TAttachment* {
        // Only the one skin is searched, with no fallback to the default skin when the mesh names
        // another.
        const TSkin* skin = mesh.ParentSkinName.empty() ? DefaultSkin : Named(mesh.ParentSkinName);
        return skin ? skin->FindExact(mesh.SlotName, mesh.ParentName) : nullptr;
    };

    for (const auto& skin : FSkins)
        for (const auto& attachment : skin->Attachments) {
            auto* mesh = dynamic_cast<TLinkedMeshAttachment*>(attachment.get());
            if (!mesh || states.contains(mesh))
                continue;

            // The meshes of the chain with their parents, from `mesh` up to a mesh that is decided or not linked.
            std::vector<std::pair<TLinkedMeshAttachment*, const TMeshAttachment*>> chain;
            std::optional<size_t> failure;
            for (TLinkedMeshAttachment* current = mesh;;) {
                // Entered before its parent is looked up, so that a mesh that names itself as
                // parent is found here undecided and counts as a ring.
                states.try_emplace(current);
                TAttachment* found = parentOf(*current);
                // Null both when nothing was found and when the attachment found is not a mesh;
                // either ends the chain as a failure.
                const auto* parent = dynamic_cast<const TMeshAttachment*>(found);
                chain.emplace_back(current, parent);
                if (!parent) {
                    failure = failures.size();
                    failures.push_back({current, false});
                    break;
                }
                auto* linkedParent = dynamic_cast<TLinkedMeshAttachment*>(found);
                if (!linkedParent)
                    break;
                const auto known = states.find(linkedParent);
                if (known == states.end()) {
                    current = linkedParent;
                    continue;
                }
                if (known->second.Failure) {
                    // Joins the earlier failure instead of adding one. If B lacks its parent and
                    // was walked first, a later C linked to B raises LeftOut from 1 to 2, and one
                    // warning covers both.
                    failure = known->second.Failure;
                } else if (!known->second.Linked) {
                    // Met again on this walk.
                    failure = failures.size();
                    // With C linked to A, A to B and B to A, a walk from C stops at B, whose
                    // parent A is known but undecided. B is named, and all three are left out,
                    // also C, which only leads into the ring.
                    failures.push_back({current, true});
                }
                break;
            }

            // A parent that is linked itself takes its geometry first.
            for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
                TState& state = states[link->first];
                if (failure) {
                    state.Failure = failure;
                    ++failures[*failure].LeftOut;
                } else {
                    // The parent is not null here, since a missing one sets `failure` for the
                    // whole chain. For A linked to B and B to a plain mesh M, this links B to M,
                    // then A to B.
                    link->first->Link(*link->second);
                    state.Linked = true;
                }
            }
        }

    if (failures.empty())
        return;
    // Both warnings read names from the meshes, so they come before the meshes are erased.
    WarnOfLinkFailures(failures, false);
    WarnOfLinkFailures(failures, true);
    for (const auto& skin : FSkins)
        skin->EraseIf([&](const TAttachment& attachment) {
            const auto* mesh = dynamic_cast<const TLinkedMeshAttachment*>(&attachment);
            // The walk above gave each linked mesh a state. Those linked to a mesh that is dropped
            // share its failure, so they go with it.
            return mesh && states[mesh].Failure.has_value();
        });
}

void TSkinList::BuildNodes(std::string_view baseUrl, TTextureLoader& textureLoader)
{
    // Summed over all skins, so that the file gets one warning and not one for each attachment.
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
        // TSlotList::Parse gives each slot a setup name, perhaps empty, so front() exists;
        // timelines only append behind it.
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
    // The strict comparison keeps the earlier skin on a tie and passes over skins that show
    // nothing: counts of 0, 3 and 3 choose the second skin.
    for (const auto& skin : FSkins)
        if (const size_t shown = ShownAttachments(*skin, slots); shown > most) {
            fullest = skin.get();
            most = shown;
        }
    return fullest;
}

TSkin* TSkinList::Named(std::string_view name) const
{
    const auto found = FByName.find(std::string(name));
    return found != FByName.end() ? found->second : nullptr;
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
