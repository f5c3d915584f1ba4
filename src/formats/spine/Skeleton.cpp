/*
 * Reads a Spine or Dragon Bones JSON document into bones, slots, skins and animations, then builds
 * the X3D nodes that show and animate it. Parsing tells the two layouts apart, chooses the skin to
 * show, and hands each part the ones parsed before it. Building comes after parsing and does
 * nothing when no skin was found. Both stages end with the animations, which refer to the other
 * parts.
 */
#include "formats/spine/Skeleton.h"

#include "base/Log.h"
#include "base/text/Format.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "formats/spine/SpineReadError.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"

#include <algorithm>

namespace tarn::spine {
namespace {

/// The major number of a version such as "3.8.99"; 0 when it is not a number.
int MajorVersion(const TJsonItemObject& document)
{
    const TJsonItemObject* skeleton = document.FindObject("skeleton");
    // A missing "skeleton" or "spine" member counts as version 0, and so as older than 4.
    const std::string version = skeleton ? skeleton->StringOr("spine", "0.0.0") : "0.0.0";
    std::string_view rest = version;
    return TryStrToInt(NextToken(rest, TCharSet('.'))).value_or(0);
}

/// What a JSON document holds that has none of the members by which a Spine or a Dragon Bones skeleton begins.
std::string NeitherSkeleton(const TJsonItemObject& document)
{
    if (document.GetProperty("tiledversion") ||
        (document.StringOr("type", "") == "map" && document.GetProperty("layers")))
        return "The JSON file holds a Tiled map, not a Spine or Dragon Bones skeleton; a Tiled map is read from its "
               "TMX "
               "file";
    std::string found;
    constexpr size_t Named = 4;
    for (size_t i = 0; i < std::min(document.Count(), Named); ++i)
        found += FormatDot("{}\"{}\"", i == 0 ? "" : ", ", document[i].Key);
    // Five members give the names of the first four, then "and 1 more".
    if (document.Count() > Named)
        found += FormatDot(" and {} more", document.Count() - Named);
    return FormatDot("The JSON file is not a Spine or Dragon Bones skeleton, which begins with \"skeleton\", "
                     "\"bones\" or \"armature\": {}",
                     found.empty() ? std::string("its object is empty") : "its object holds " + found);
}

} // namespace

void TSkeleton::Parse(std::string_view url, const TJsonItem& json, std::string_view skinName)
{
    if (!json.IsObject())
        throw ESpineReadError("Spine JSON skeleton: Expected JSONObject at root");
    const TJsonItemObject* document = &json.AsObject();
    if (!document->GetProperty("skeleton") && !document->GetProperty("bones") && !document->GetProperty("armature"))
        throw ESpineReadError(NeitherSkeleton(*document));
    // Taken from the root, before the document may be switched to an armature.
    const int majorVersion = MajorVersion(*document);

    const TJsonItemArray* armatures = document->FindArray("armature");
    // A "skeleton" object wins over an "armature" array, so a document with both is read as Spine.
    // Of several armatures, the first is the one read.
    const bool dragonBones = !document->FindObject("skeleton") && armatures;
    if (dragonBones) {
        if (armatures->empty())
            throw ESpineReadError("Dragon Bones JSON skeleton: no armatures");
        document = &armatures->front().AsObject();
    }

    ParseSkeleton(url, *document, skinName, dragonBones, majorVersion);
    // What the reader did not take is said of the Spine layout alone.
    if (!dragonBones)
        WarnOfUntakenMembers("Spine", json, {});
}

void TSkeleton::ParseSkeleton(std::string_view url, const TJsonItemObject& document, std::string_view skinName,
                              bool dragonBones, int majorVersion)
{
    // The skeleton's bounds, frame rate and folders of images and sounds are the editor's; events draw nothing.
    document.SetKind("the skeleton");
    document.Leave({"skeleton", "events"});
    // Slots refer to bones and skins to both, so this order has to stay.
    Bones.Parse(document, dragonBones);
    Slots.Parse(document, Bones, dragonBones);
    Skins.Parse(document, Bones, dragonBones);

    if (!skinName.empty())
        CurrentSkin = Skins.Find(skinName, true);
    // A skin found by the requested name is kept even if it shows nothing. A name that finds no
    // skin leads to the default one, and the search for the fullest may then replace that.
    const bool chosen = CurrentSkin != nullptr;
    if (!CurrentSkin)
        CurrentSkin = Skins.DefaultSkin;
    // Files whose skins are all meant to be mixed may have no default skin, or one that shows nothing: show the
    // fullest.
    if (!chosen && (!CurrentSkin || TSkinList::ShownAttachments(*CurrentSkin, Slots) == 0))
        if (TSkin* fullest = Skins.Fullest(Slots)) {
            CurrentSkin = fullest;
            WritelnWarning("Spine",
                           "{}: it shows the skin \"{}\", which shows the most attachments (choose another with the "
                           "anchor \"#skin:NAME\")",
                           Skins.DefaultSkin ? "The default skin shows nothing" : "The skeleton has no default skin",
                           CurrentSkin->Name);
        }
    if (!CurrentSkin) {
        WritelnWarning("Spine JSON skeleton", "Missing \"default\" skin definition, Spine JSON is empty");
        // This path returns before the animations are parsed, so their member is left here by
        // name. The skin stays null, which is what makes BuildNodes stop at once.
        document.Leave({"animations"});
        return;
    }

    // With a single skin there is no choice to report.
    if (Skins.Count() != 1) {
        std::string list = FormatDot("{} available skins: {}\r\n", url, Skins.Count());
        for (size_t i = 0; i < Skins.Count(); ++i)
            list += FormatDot("  Available skin {}: {}\r\n", i, Skins[i].Name);
        WritelnLogMultiline("Spine", list + "Using skin: " + CurrentSkin->Name);
    }
    // From version 4 on, curves are in seconds and value units and have to be normalized: "3.8.99"
    // gives false here, "4.1" true. Dragon Bones documents have no "skeleton" object, so they
    // count as version 0.
    Animations.Parse(document, Bones, Slots, *CurrentSkin, Skins.DefaultSkin, majorVersion >= 4);
}

void TSkeleton::BuildNodes(std::string_view baseUrl, TTextureLoader& textureLoader, TX3DRootNode& container)
{
    if (!CurrentSkin)
        return;
    auto navigationInfo = MakeNode<TNavigationInfoNode>({}, baseUrl);
    // Draw order is expressed as depth along z, so blended shapes are sorted for 2D.
    navigationInfo->SetBlendingSort(TShapeSort::sort2D);
    container.FdChildren.Add(navigationInfo);

    Bones.BuildNodes(baseUrl);
    Skins.BuildNodes(baseUrl, textureLoader);
    // Without a default skin, the current one stands in for it, since the pointer must not be
    // dereferenced when null.
    Slots.BuildNodes(baseUrl, *CurrentSkin, Skins.DefaultSkin ? *Skins.DefaultSkin : *CurrentSkin);
    Bones.PlaceNodes(Slots);
    container.FdChildren.Add(Bones.Root().Node);
    // Has to come last: the draw order timelines read the translation of the slots' Transforms and
    // route to them, so those nodes must be built already.
    Animations.BuildNodes(baseUrl, container);
}

} // namespace tarn::spine
