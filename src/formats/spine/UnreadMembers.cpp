/*
 * Walks a parsed skeleton document and counts the members that the lists of known names below do
 * not hold, then logs them. WarnOfUnreadMembers drives the walk: it picks the objects of one kind
 * and hands them with their TKind to a TUnreadMembers, which gathers the counts. Nothing is logged
 * until the walk has ended, so that a member met in a hundred bones gives one line. The walk has
 * to follow the differing layouts of skins and deformations, since a list applied at the wrong
 * depth would report the names of slots or skins as unread members.
 */
#include "formats/spine/UnreadMembers.h"

#include "base/Log.h"
#include "base/json/JsonItem.h"
#include "base/text/Format.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tarn::spine {
namespace {

/// What is taken of one kind of object, or known to change nothing that is shown. Any other member is unread.
struct TKind {
    // Worded to stand after "of" in the warning: "\"shear\" of the animation of a bone is not
    // read".
    std::string_view Name;
    std::vector<std::string_view> Read;
};

// The skeleton's bounds, frame rate and folders of images and sounds are the editor's; events draw nothing.
const TKind Document{"the skeleton", {"skeleton", "bones", "slots", "skins", "animations", "events"}};
const TKind Bone{"a bone",
                 {"name", "parent", "length", "x", "y", "rotation", "scaleX", "scaleY", "inheritScale",
                  "inheritRotation", "color", "icon", "visible"}};
const TKind Slot{"a slot", {"name", "bone", "color", "attachment", "visible"}};
const TKind Skin{"a skin", {"name", "attachments"}};
const TKind Region{"a region attachment",
                   {"type", "name", "path", "x", "y", "scaleX", "scaleY", "rotation", "width", "height"}};
const TKind Mesh{"a mesh attachment",
                 {"type", "name", "path", "x", "y", "scaleX", "scaleY", "rotation", "width", "height", "uvs",
                  "triangles", "vertices", "hull", "edges"}};
const TKind LinkedMesh{"a linked mesh attachment",
                       {"type", "name", "path", "width", "height", "parent", "skin", "deform", "timelines"}};
// These are not drawn: their shape alone is kept.
const TKind Path{"a path attachment",
                 {"type", "name", "vertexCount", "vertices", "lengths", "closed", "constantSpeed", "color"}};
const TKind Clipping{"a clipping attachment", {"type", "name", "vertexCount", "vertices", "end", "color"}};
// Names are compared exactly, so both spellings of the draw order have to be listed.
const TKind Animation{"an animation", {"bones", "slots", "drawOrder", "draworder", "deform", "attachments", "events"}};
const TKind BoneTimelines{"the animation of a bone", {"translate", "scale", "rotate"}};
const TKind SlotTimelines{"the animation of a slot", {"attachment", "color", "rgba"}};
const TKind AttachmentTimelines{"the animation of an attachment", {"deform"}};

// Collects the unknown members of one document; Say is called once, after the last Check.
class TUnreadMembers {
public:
    void Check(const TJsonItemObject& object, const TKind& kind)
    {
        // Just the names at this level are compared. What lies inside a known member needs a Check
        // of its own, with the list for its kind.
        for (const auto& [member, value] : object)
            if (std::find(kind.Read.begin(), kind.Read.end(), member) == kind.Read.end())
                Add(kind.Name, member);
    }

    /// Each object member of `object` that is an object.
    template <class TVisit>
    static void EachObject(const TJsonItemObject* object, TVisit visit)
    {
        // A null pointer counts as an empty object, so callers can pass on the result of
        // FindObject unchecked. Members that are not objects are skipped silently.
        if (object)
            for (const auto& [member, value] : *object)
                if (value.IsObject())
                    visit(value.AsObject());
    }

    // The map goes from slot name to attachment name to attachment, hence two nested visits before
    // there is an object with a type.
    void CheckAttachments(const TJsonItemObject* slotMap)
    {
        EachObject(slotMap, [&](const TJsonItemObject& attachments) {
            EachObject(&attachments, [&](const TJsonItemObject& attachment) {
                // An attachment without a type is a region, so it is checked against that list
                // rather than left out.
                const std::string type = attachment.StringOr("type", "region");
                if (type == "region" || type == "regionsequence")
                    Check(attachment, Region);
                else if (type == "mesh" || type == "skinnedmesh")
                    Check(attachment, Mesh);
                else if (type == "linkedmesh")
                    Check(attachment, LinkedMesh);
                else if (type == "path")
                    Check(attachment, Path);
                else if (type == "clipping")
                    Check(attachment, Clipping);
                // Other types are left out whole, and said so as they are met.
            });
        });
    }

    void Say() const
    {
        // Warnings come in the order in which the members were first met. The count is told from
        // two upward: three bones with "shearX" give "(3 times)", a single one gives no suffix.
        for (const TItem& item : FItems)
            WritelnWarning("Spine", "\"{}\" of {} is not read{}", item.Member, item.Kind,
                           item.Count > 1 ? FormatDot(" ({} times)", item.Count) : std::string());
    }

private:
    struct TItem {
        // A view suffices here, as it refers to a string literal in the constants above; the
        // member's name is copied and does not depend on the document.
        std::string_view Kind;
        std::string Member;
        size_t Count = 0;
    };

    void Add(std::string_view kind, std::string_view member)
    {
        // Kind and member together identify an entry: the same name in a bone and in a slot makes
        // two.
        const auto found = std::find_if(FItems.begin(), FItems.end(),
                                        [&](const TItem& item) { return item.Kind == kind && item.Member == member; });
        if (found != FItems.end())
            ++found->Count;
        else
            FItems.push_back({kind, std::string(member), 1});
    }

    std::vector<TItem> FItems;
};

void CheckArray(TUnreadMembers& unread, const TJsonItemArray* array, const TKind& kind)
{
    // Null, for an array that is absent, checks nothing; elements that are not objects are passed
    // over.
    if (array)
        for (const TJsonItem& item : *array)
            if (item.IsObject())
                unread.Check(item.AsObject(), kind);
}

} // namespace

void WarnOfUnreadMembers(const TJsonItemObject& document)
{
    TUnreadMembers unread;
    unread.Check(document, Document);
    CheckArray(unread, document.FindArray("bones"), Bone);
    CheckArray(unread, document.FindArray("slots"), Slot);

    // In this layout a skin is an object with its name and its attachments as members, so it has a
    // list of its own to be checked against.
    if (const TJsonItemArray* skins = document.FindArray("skins")) {
        for (const TJsonItem& item : *skins)
            if (item.IsObject()) {
                unread.Check(item.AsObject(), Skin);
                unread.CheckAttachments(item.AsObject().FindObject("attachments"));
            }
    } else {
        // Here the skin's name is the key and its value is the slot map itself. Checking that
        // value as a Skin would report the slots' names.
        TUnreadMembers::EachObject(document.FindObject("skins"),
                                   [&](const TJsonItemObject& slotMap) { unread.CheckAttachments(&slotMap); });
    }

    TUnreadMembers::EachObject(document.FindObject("animations"), [&](const TJsonItemObject& animation) {
        unread.Check(animation, Animation);
        // The keys at this level are names of bones, chosen by the file, so checking starts one
        // level further down, at the timelines.
        TUnreadMembers::EachObject(animation.FindObject("bones"),
                                   [&](const TJsonItemObject& timelines) { unread.Check(timelines, BoneTimelines); });
        TUnreadMembers::EachObject(animation.FindObject("slots"),
                                   [&](const TJsonItemObject& timelines) { unread.Check(timelines, SlotTimelines); });
        // Newer files keep the deformations with the other timelines of each attachment, by skin and slot.
        if (!animation.FindObject("deform"))
            TUnreadMembers::EachObject(animation.FindObject("attachments"), [&](const TJsonItemObject& slots) {
                // The nesting is skin, slot, attachment, timelines: the outer visit has entered
                // the skin, and two more lead to the object that can be checked.
                TUnreadMembers::EachObject(&slots, [&](const TJsonItemObject& attachments) {
                    TUnreadMembers::EachObject(&attachments, [&](const TJsonItemObject& timelines) {
                        unread.Check(timelines, AttachmentTimelines);
                    });
                });
            });
    });
    unread.Say();
}

} // namespace tarn::spine
