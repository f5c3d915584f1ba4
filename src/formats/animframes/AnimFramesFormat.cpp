/*
 * Reads an XML file of animations whose key frames are whole models, and has TNodeInterpolator
 * make one X3D graph of them. LoadAnimFrames is the entry point; below it the work goes down from
 * the root element to animations, then to frames, then to the model of each frame. One
 * TNonFiniteCount is passed by reference all the way, so that numbers that are not finite end in a
 * single warning for the file. Errors of structure throw and end the whole load.
 */
#include "formats/animframes/AnimFramesFormat.h"

#include "base/Log.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/url/Uri.h"
#include "base/xml/XMLDocument.h"
#include "math/Box.h"
#include "math/NonFinite.h"
#include "x3d/baking/NodeInterpolator.h"
#include "x3d/cache/InlinedModels.h"
#include "x3d/load/LoadSave.h"
#include "x3d/xml/XmlReader.h"

#include <cmath>

namespace tarn {
namespace {

using TAnimation = TNodeInterpolator::TAnimation;

/// A number of the file as a float; nothing for one that is infinite, not a number or past the range of a float.
/// Raises EConvertError for text that is no number.
std::optional<float> FiniteNumber(std::string_view text)
{
    // The test is made on the float, after the narrowing, so 1e39 is refused although a double
    // could hold it.
    const auto number = static_cast<float>(StrToFloatDotOrNonFinite(Trim(text)));
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

/// Three numbers; one that is not finite is read as 0.
TVector3 ReadVector(std::string_view text, TNonFiniteCount& nonFinite)
{
    // Each NextToken takes its word off the front of `text`, so anything left after three words is
    // an error. "1 nan 3" gives (1, 0, 3) and one count; "1 2 3 4" throws.
    const TVector3 result = TVector3::Generate([&](int) {
        if (const auto number = FiniteNumber(NextToken(text)))
            return *number;
        ++nonFinite.ReadAsZero;
        return 0.0f;
    });
    if (!NextToken(text).empty())
        throw EConvertError("Expected end of data when reading vector from string");
    return result;
}

// A number is tried before a word: "0" is false, "2" is true, and other text must be a word that
// TryStrToBoolean knows.
bool ParseBoolean(std::string_view text)
{
    if (const auto number = TryStrToFloatDot(text))
        return *number != 0;
    if (const auto word = TryStrToBoolean(text))
        return *word;
    throw EConvertError("'{}' is not a valid boolean value", text);
}

// Fails on an unknown name, but accepts "optimization" and ignores its value. A negative
// "scenes_per_time" becomes 0 before the cast, which would otherwise wrap it to a huge unsigned
// number.
void ApplyAttribute(TAnimation& animation, std::string_view name, std::string_view value, TNonFiniteCount& nonFinite)
{
    if (name == "name")
        animation.Name = value;
    else if (name == "scenes_per_time")
        animation.ScenesPerTime = static_cast<uint32_t>(std::max(0, StrToInt(value)));
    else if (name == "loop")
        animation.Loop = ParseBoolean(value);
    else if (name == "backwards")
        animation.Backwards = ParseBoolean(value);
    else if (name == "equality_epsilon") {
        // Only checked: baking compares frames without a tolerance.
        if (!FiniteNumber(value))
            ++nonFinite.KeptDefault;
    } else if (name != "optimization")
        throw EError("Unknown attribute of <animation> element: \"{}\"", name);
}

TNodePtr<TX3DRootNode> LoadKeyNode(TDOMElement frame, const std::string& baseUrl)
{
    // "url" wins where both attributes are given.
    for (const char* attribute : {"url", "file_name"})
        if (const auto url = frame.TryAttributeString(attribute)) {
            // Only a warning: the named file is still loaded, and the content written inside is
            // passed over.
            if (!frame.ChildrenIterator().IsEmpty() || !Trim(frame.TextData()).empty())
                WritelnWarning("tarn-anim-frames",
                               "The model written inside a <frame> that names the file \"{}\" is "
                               "not read",
                               *url);
            return LoadInlinedModel(CombineUri(baseUrl, *url));
        }

    // Reached only by a frame that names no file, so "mime_type" has no effect beside "url" or
    // "file_name". A missing type and an empty one both mean X3D in XML.
    const std::string_view mimeType = frame.AttributeStringDef("mime_type");
    if (mimeType.empty() || mimeType == "model/x3d+xml")
        return LoadX3DXmlInternalFromElement(frame.Child("X3D"), baseUrl);
    if (mimeType == "model/gltf+json")
        return LoadNode(std::string(frame.TextData()), baseUrl, mimeType);
    throw EError("Cannot use mime_type \"{}\" for a frame in tarn-anim-frames", mimeType);
}

/// A frame whose time is infinite or not a number has no place among the others: it is left out, and counted.
void AddFrame(TAnimation& animation, TDOMElement frame, const std::string& baseUrl, TNonFiniteCount& nonFinite)
{
    Check(frame.TagName() == "frame", "Each child of <animation> element must be a <frame> element");

    const auto timeText = frame.TryAttributeString("time");
    if (!timeText)
        throw EError("<frame> element must have a \"time\" attribute");
    const auto time = FiniteNumber(*timeText);
    // Leaves before the order is checked and the model is loaded, so the next frame is compared
    // with the last one kept: times 0, inf, 1 keep 0 and 1.
    if (!time) {
        ++nonFinite.LeftOut;
        return;
    }
    // Equal times are refused as well, so the kept times strictly increase.
    if (!animation.KeyTimes.empty() && *time <= animation.KeyTimes.back())
        throw EError("Frames within <animation> element must be specified in an increasing time order");
    // `KeyTimes` and `KeyNodes` run in parallel, one entry each for a kept frame. If loading the
    // model throws, the animation with the unmatched time is dropped along with the exception.
    animation.KeyTimes.push_back(*time);
    animation.KeyNodes.push_back(LoadKeyNode(frame, baseUrl));

    const auto center = frame.TryAttributeString("bounding_box_center");
    const auto size = frame.TryAttributeString("bounding_box_size");
    // One attribute without the other is ignored. The boxes of several frames join into one box
    // for the animation.
    if (center && size)
        animation.BoundingBox.Include(
            TBox3D::FromCenterSize(ReadVector(*center, nonFinite), ReadVector(*size, nonFinite)));
}

TAnimation LoadOneAnimation(TDOMElement element, const std::string& baseUrl, TNonFiniteCount& nonFinite)
{
    Check(element.TagName() == "animation", "Expected an <animation> XML node");

    TAnimation animation;
    // Stays where the element has no "name" attribute.
    animation.Name = "animation";
    for (const auto [name, value] : element.Attributes())
        ApplyAttribute(animation, name, value, nonFinite);

    for (const TDOMElement frame : element.ChildrenIterator())
        AddFrame(animation, frame, baseUrl, nonFinite);
    // Tests the frames that were kept, not those written, so an animation whose frames all had
    // times that are not finite fails here too.
    if (animation.KeyNodes.empty())
        throw EError("At least one <frame> is required within <animation> element");
    return animation;
}

TNodeInterpolator::TAnimationList ReadAnimations(TDOMElement root, const std::string& baseUrl,
                                                 TNonFiniteCount& nonFinite)
{
    // A single animation may stand at the root without the outer element; it gives a list of one,
    // so callers see the same shape either way.
    if (root.TagName() == "animation")
        return {LoadOneAnimation(root, baseUrl, nonFinite)};

    Check(root.TagName() == "animations", "Expected an <animations> XML node at the root of tarn-anim-frames, "
                                          "eventually an <animation> node for single-animation files.");
    TNodeInterpolator::TAnimationList animations;
    for (const TDOMElement child : root.ChildrenIterator())
        animations.push_back(LoadOneAnimation(child, baseUrl, nonFinite));
    if (animations.empty())
        throw EError("No animations (no <animation> elements) inside the tarn-anim-frames file");
    return animations;
}

TNodeInterpolator::TAnimationList LoadAnimFramesToKeyNodes(std::string bytes, const std::string& baseUrl)
{
    // Parsed outside the `try`: if the XML itself is broken, no number has been read yet and there
    // is nothing to warn of.
    const TXMLDocument document = ReadXMLFile(std::move(bytes));
    TNonFiniteCount nonFinite;
    try {
        auto animations = ReadAnimations(document.DocumentElement(), baseUrl, nonFinite);
        WarnOfNonFinite("tarn-anim-frames", nonFinite, "the file", "frame");
        return animations;
    } catch (...) {
        // An animation whose every frame was left out fails: the warning says why.
        WarnOfNonFinite("tarn-anim-frames", nonFinite, "the file", "frame");
        // Passes the same exception on, so the caller still learns the actual error after the
        // warning.
        throw;
    }
}

// Has the signature that `OnLoad` expects; the load options are left unnamed because nothing here
// depends on them.
TNodePtr<TX3DRootNode> LoadAnimFrames(std::string bytes, const std::string& baseUrl, const TTarnSceneLoadOptions*)
{
    return TNodeInterpolator::LoadToX3D(LoadAnimFramesToKeyNodes(std::move(bytes), baseUrl));
}

} // namespace

TModelFormat AnimFramesFormat()
{
    // The extensions stand both in the filter text and in `Extensions`, so a change to one must be
    // made in the other.
    return {.MimeTypes = {"application/x-tarn-anim-frames"},
            .FileFilterName = "Tarn Animation Frames (*.tarn-anim-frames, *.qanim)",
            .Extensions = {".tarn-anim-frames", ".qanim"},
            .OnLoad = LoadAnimFrames};
}

} // namespace tarn
