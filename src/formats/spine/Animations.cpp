/*
 * Reads the animations of a Spine document into timelines, then builds X3D nodes from them. Parse
 * fills the lists of timelines for bones, slots, draw order and deformations, and last those for
 * weighted meshes, which combine bones with a deformation. BuildNodes gives every animation a time
 * sensor, and hands that sensor to its timelines. Exported needs the sensors, so the order of
 * calls is Parse, BuildNodes, Exported. Attachments come from the current skin first, and from the
 * default skin where the current one has none of the same slot and name.
 */
#include "formats/spine/Animations.h"

#include "base/Log.h"
#include "formats/spine/Attachments.h"
#include "formats/spine/Bones.h"
#include "formats/spine/Skins.h"
#include "formats/spine/Slots.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

namespace tarn::spine {
namespace {

constexpr std::pair<std::string_view, TBoneTimelineKind> BoneTimelineKeys[] = {
    {"translate", TBoneTimelineKind::Translate},
    {"scale", TBoneTimelineKind::Scale},
    {"rotate", TBoneTimelineKind::Rotate}};

/// Marks what the deformations of an animation hold that changes nothing shown.
void LeaveDeformations(const TJsonItemObject& animation);

} // namespace

// The order of the steps matters: the weighted meshes at the end need the finished bone and deform
// timelines. Members of an unexpected type are passed over without an error.
void TAnimation::Parse(const TJsonItemObject& json, const TBoneList& bones, const TSlotList& slots,
                       const TSkin& currentSkin, const TSkin* defaultSkin, bool normalize)
{
    json.SetKind("an animation");
    // Events draw nothing.
    json.Leave({"events"});
    if (const TJsonItemObject* boneMap = json.FindObject("bones"))
        for (const auto& [boneName, timelines] : *boneMap) {
            if (!timelines.IsObject())
                continue;
            timelines.AsObject().SetKind("the animation of a bone");
            const TBone& bone = bones.Find(boneName);
            for (const auto& [key, kind] : BoneTimelineKeys)
                if (const TJsonItemArray* keyframes = timelines.AsObject().FindArray(key)) {
                    TBoneTimeline timeline(kind, bone);
                    timeline.Parse(*keyframes, normalize);
                    // Can be asked only after the keyframes are read. A timeline that does nothing
                    // is dropped here, so it gets no nodes and does not count in Length or for the
                    // weighted meshes.
                    if (timeline.DoingSomething())
                        BoneTimelines.push_back(std::move(timeline));
                }
        }

    if (const TJsonItemObject* slotMap = json.FindObject("slots"))
        for (const auto& [slotName, timelines] : *slotMap) {
            if (!timelines.IsObject())
                continue;
            TSlot& slot = slots.Find(slotName);
            const TJsonItemObject& members = timelines.AsObject();
            members.SetKind("the animation of a slot");
            if (const TJsonItemArray* keyframes = members.FindArray("attachment"))
                SlotTimelines.emplace_back(TSlotTimelineKind::Attachment, slot).Parse(*keyframes, normalize);
            // Both names are accepted for the colours of a slot. When a file has both, "color" is
            // used and "rgba" is not looked up.
            const TJsonItemArray* colors = members.FindArray("color");
            if (!colors)
                colors = members.FindArray("rgba");
            if (colors)
                SlotTimelines.emplace_back(TSlotTimelineKind::Color, slot).Parse(*colors, normalize);
        }

    // Two spellings here as well, the one in small letters first.
    const TJsonItemArray* drawOrder = json.FindArray("draworder");
    if (!drawOrder)
        drawOrder = json.FindArray("drawOrder");
    if (drawOrder)
        DrawOrderTimelines.Parse(*drawOrder, slots);

    // The default skin shows what the current one lacks, and its meshes move as the current skin's do.
    std::vector<const TSkin*> skins = {&currentSkin};
    if (defaultSkin && defaultSkin != &currentSkin)
        skins.push_back(defaultSkin);
    for (const TSkin* skin : skins)
        ParseDeform(json, slots, *skin, currentSkin, normalize);
    LeaveDeformations(json);

    // Deform timelines are read already, as a weighted mesh plays its own.
    for (const TSkin* skin : skins)
        for (size_t n = 0; n < skin->Attachments.size(); ++n) {
            auto* mesh = dynamic_cast<TMeshAttachment*>(skin->Attachments[n].get());
            // Passes over what is not a mesh, meshes without weights, and meshes of the default
            // skin that the current skin replaces under the same slot and name.
            if (!mesh || !mesh->HasWeights() ||
                (skin != &currentSkin && currentSkin.FindExact(mesh->SlotName, mesh->AttachmentName)))
                continue;
            // Looks for the deformation of this same mesh, by address. Both lists of timelines are
            // complete by now, and nothing below adds to them, so references into them can be
            // handed on.
            TDeformTimeline* deform = nullptr;
            for (TDeformTimeline& timeline : DeformTimelines)
                if (timeline.Attachment == mesh) {
                    deform = &timeline;
                    break;
                }
            // Marks the deform timeline as taken over, since the weighted mesh applies the
            // deformation together with the bones.
            if (deform)
                deform->IsHandledByWeightedMeshTimeline = true;
            // Without moving bones or a deformation the mesh keeps its shape, and needs no
            // timeline.
            if (BoneTimelines.empty() && !deform)
                continue;
            // The prefix keeps the names of the two skins apart: attachment 3 is "3" in the
            // current skin and "default_3" in another skin called "default".
            const std::string name = skin == &currentSkin ? std::to_string(n) : skin->Name + "_" + std::to_string(n);
            WeightedMeshTimelines.emplace_back(name, *mesh, BoneTimelines, deform).Parse(bones);
        }
}

namespace {

/// The deformations of one skin, by slot and attachment. Older files keep them in "deform"; newer ones keep, under
/// "attachments", an object for each attachment whose "deform" they are.
struct TDeformSection {
    // Looks for "deform" first, and for "attachments" only when that is missing. With neither,
    // Skins stays null and SkinMap finds nothing for any skin.
    explicit TDeformSection(const TJsonItemObject& animation)
    {
        if ((Skins = animation.FindObject("deform")))
            return;
        Skins = animation.FindObject("attachments");
        Wrapped = Skins != nullptr;
    }

    const TJsonItemObject* SkinMap(std::string_view skinName) const
    {
        return Skins ? Skins->FindObject(skinName) : nullptr;
    }

    /// Null when an attachment of a newer file has other timelines only.
    const TJsonItem* Keyframes(const TJsonItem& attachment) const
    {
        // In the older form the value under the attachment's name is itself the list of keyframes.
        if (!Wrapped)
            return &attachment;
        return attachment.IsObject() ? attachment.AsObject().GetProperty("deform") : nullptr;
    }

    const TJsonItemObject* Skins = nullptr;
    bool Wrapped = false;
};

void LeaveDeformations(const TJsonItemObject& animation)
{
    // They are looked up by skin, slot and attachment: those of skins that are not shown, or of attachments that
    // another skin shows, are not. Of an attachment of a newer file, the other timelines are said.
    const TDeformSection section(animation);
    if (!section.Skins)
        return;
    // In the older form the whole member holds nothing but deformations, so it is marked at once.
    // The newer form has to be walked down to each attachment, to mark "deform" alone.
    if (!section.Wrapped) {
        animation.Leave({"deform"});
        return;
    }
    for (const auto& [skinName, slots] : *section.Skins) {
        if (!slots.IsObject())
            continue;
        for (const auto& [slotName, attachments] : slots.AsObject()) {
            if (!attachments.IsObject())
                continue;
            for (const auto& [attachmentName, timelines] : attachments.AsObject())
                if (timelines.IsObject()) {
                    timelines.AsObject().SetKind("the animation of an attachment");
                    timelines.AsObject().Leave({"deform"});
                }
        }
    }
}

// Tells ParseDeform which attachments to leave to its second loop. A null attachment gives false,
// as dynamic_cast of null is null, so a missing one still reaches the warning there.
bool TakesParentTimelines(const TAttachment* attachment)
{
    const auto* linked = dynamic_cast<const TLinkedMeshAttachment*>(attachment);
    return linked && linked->TakesParentTimelines;
}

} // namespace

// Works in two passes. The first goes through the deformations listed under this skin and finds
// the attachment for each; the second goes through the skin's linked meshes and finds the
// deformations listed for their parents.
void TAnimation::ParseDeform(const TJsonItemObject& json, const TSlotList& slots, const TSkin& skin,
                             const TSkin& currentSkin, bool normalize)
{
    const TDeformSection section(json);
    if (const TJsonItemObject* skinMap = section.SkinMap(skin.Name))
        for (const auto& [slotName, attachments] : *skinMap) {
            if (!attachments.IsObject())
                continue;
            for (const auto& [attachmentName, value] : attachments.AsObject()) {
                // The current skin has an attachment of this slot and name, which is shown instead
                // of this one.
                if (&skin != &currentSkin && currentSkin.FindExact(slotName, attachmentName))
                    continue;
                const TJsonItem* keyframes = section.Keyframes(value);
                TAttachment* attachment = skin.FindExact(slotName, attachmentName);
                auto* mesh = dynamic_cast<TMeshAttachment*>(attachment);
                // Comes before the warnings: an attachment with other timelines only is no
                // mistake, and a linked mesh that follows its parent is served by the loop below.
                if (!keyframes || TakesParentTimelines(attachment))
                    continue;
                if (!attachment)
                    WritelnWarning("", "Cannot find attachment \"{}\" in slot \"{}\" to animate using deformation",
                                   attachmentName, slotName);
                else if (!mesh)
                    WritelnWarning("",
                                   "Attachment \"{}\" in slot \"{}\" cannot be animated using deformation, as it is "
                                   "not a mesh attachment, it is {}",
                                   attachmentName, slotName, attachment->ClassName());
                else if (!keyframes->IsArray())
                    WritelnWarning("",
                                   "Attachment \"{}\" in slot \"{}\" cannot be animated: JSON error, expected array",
                                   attachmentName, slotName);
                else
                    DeformTimelines.emplace_back(slots.Find(slotName), *mesh).Parse(keyframes->AsArray(), normalize);
            }
        }

    // A linked mesh plays the deformations of its parent, listed under the parent's skin.
    for (const auto& attachment : skin.Attachments) {
        auto* linked = dynamic_cast<TLinkedMeshAttachment*>(attachment.get());
        if (!linked || !linked->TakesParentTimelines ||
            (&skin != &currentSkin && currentSkin.FindExact(linked->SlotName, linked->AttachmentName)))
            continue;
        // An empty parent skin name means "default". The slot is that of the linked mesh, but the
        // attachment is looked up by the parent's name, so Parent has to be set before the
        // animations are parsed. Each step gives null when the one before found nothing.
        const TJsonItemObject* skinMap =
            section.SkinMap(linked->ParentSkinName.empty() ? "default" : linked->ParentSkinName);
        const TJsonItemObject* attachments = skinMap ? skinMap->FindObject(linked->SlotName) : nullptr;
        const TJsonItem* value = attachments ? attachments->GetProperty(linked->Parent->AttachmentName) : nullptr;
        const TJsonItem* keyframes = value ? section.Keyframes(*value) : nullptr;
        if (keyframes && keyframes->IsArray())
            DeformTimelines.emplace_back(slots.Find(linked->SlotName), *linked).Parse(keyframes->AsArray(), normalize);
    }
}

// The latest time of any timeline. Weighted meshes are not asked, as they play the bone and deform
// timelines that are counted here. An animation whose keyframes are all at time 0 gets a length of
// 1, since X3D requires a cycle interval above 0.
float TAnimation::Length() const
{
    float length = DrawOrderTimelines.MaxTime();
    for (const TBoneTimeline& timeline : BoneTimelines)
        length = std::max(length, timeline.MaxTime());
    for (const TSlotTimeline& timeline : SlotTimelines)
        length = std::max(length, timeline.MaxTime());
    for (const TDeformTimeline& timeline : DeformTimelines)
        length = std::max(length, timeline.MaxTime());
    return length > 0 ? length : 1;
}

void TAnimation::BuildNodes(std::string_view baseUrl, TX3DRootNode& container)
{
    // The sensor is made before the timelines build their nodes, because the target passes it to
    // each of them. Name must be set by then, which TAnimationList::Parse does.
    Node = MakeNode<TTimeSensorNode>(Name, baseUrl);
    const float length = Length();
    Node->SetCycleInterval(length);
    container.FdChildren.Add(Node);

    // All timelines get the same length as the sensor's cycle, even those that end earlier: with
    // bones up to 2 and slots up to 3, both are given 3.
    const TTimelineTarget target{container, *Node, baseUrl, length};
    for (TBoneTimeline& timeline : BoneTimelines)
        timeline.BuildNodes(target);
    for (const TSlotTimeline& timeline : SlotTimelines)
        timeline.BuildNodes(target);
    DrawOrderTimelines.BuildNodes(target);
    for (const TDeformTimeline& timeline : DeformTimelines)
        timeline.BuildNodes(target);
    for (const TWeightedMeshTimeline& timeline : WeightedMeshTimelines)
        timeline.BuildNodes(target);
}

void TAnimationList::Parse(const TJsonItemObject& document, const TBoneList& bones, const TSlotList& slots,
                           const TSkin& currentSkin, const TSkin* defaultSkin, bool normalize)
{
    const TJsonItemObject* animations = document.FindObject("animations");
    if (!animations)
        return;
    // An entry that is not an object is passed over, and adds no animation to the list.
    for (const auto& [name, json] : *animations) {
        if (!json.IsObject())
            continue;
        TAnimation& animation = Animations.emplace_back();
        animation.Name = name;
        animation.Parse(json.AsObject(), bones, slots, currentSkin, defaultSkin, normalize);
    }
}

void TAnimationList::BuildNodes(std::string_view baseUrl, TX3DRootNode& container)
{
    for (TAnimation& animation : Animations)
        animation.BuildNodes(baseUrl, container);
}

// Uses the Node of each animation without a test for null, so BuildNodes has to come first.
void TAnimationList::Exported(TX3DRootNode& root) const
{
    for (const TAnimation& animation : Animations)
        root.ExportNode(*animation.Node);
}

} // namespace tarn::spine
