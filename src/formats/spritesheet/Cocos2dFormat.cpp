/*
 * Turns a Cocos2d property list, an XML sprite sheet, into an X3D graph with a single textured
 * quad and, for each animation, a time sensor and two interpolators that rewrite the quad's
 * coordinates and texture coordinates. The dictionaries are split into pairs of key and value; one
 * of three parsers, chosen by the format version, brings a frame into a common form, and from that
 * come six vertices with their texture coordinates. The image's size and the format have to be
 * known before the first frame is read. Unknown keys and non-finite numbers are counted on the way
 * and reported at the end.
 */
#include "formats/spritesheet/Cocos2dFormat.h"

#include "base/Log.h"
#include "base/text/Format.h"
#include "base/text/Numbers.h"
#include "base/text/Paths.h"
#include "base/text/Strings.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"
#include "base/xml/XMLDocument.h"
#include "base/xml/XMLUnread.h"
#include "formats/ImportedGraph.h"
#include "formats/spritesheet/FramesPerSecond.h"
#include "formats/spritesheet/SpriteAppearance.h"
#include "images/ImageFiles.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/interpolation/ListInterpolators.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tarn {
namespace {

// Raised for a list whose structure cannot be used. A malformed number surfaces as EConvertError
// instead, with its key and line added by ReadValue.
struct EInvalidCocos2dPlist : EError {
    using EError::EError;
};

using TFrameVertices = std::array<TVector3, 6>;
using TFrameTexCoords = std::array<TVector2, 6>;

// Integers are converted strictly as integers. Floats may come out infinite or not a number, which
// the callers turn to 0 through Finite. Trimming lets "{1, 2}" be read like "{1,2}".
template <class T>
T ReadNumber(std::string_view text)
{
    text = Trim(text);
    if constexpr (std::is_integral_v<T>)
        return StrToInt(text);
    else
        return static_cast<float>(StrToFloatDotOrNonFinite(text));
}

/// "{a,b}"; the numbers are integers or floats by T.
template <class T>
std::optional<TVector<T, 2>> ReadDual(std::string_view text)
{
    const size_t open = text.find('{');
    const size_t close = open == std::string_view::npos ? open : text.find('}', open);
    const size_t comma = open == std::string_view::npos ? open : text.find(',', open);
    // The comma has to lie inside the first pair of braces: in "{3},{4,5}" it comes after the
    // closing brace, so the text is refused. A refusal is a warning and an empty result, and the
    // caller decides whether it can go on without the value.
    if (close == std::string_view::npos || comma == std::string_view::npos || comma > close) {
        WritelnWarning("Cocos2d", "Invalid dual value \"{}\".", text);
        return std::nullopt;
    }
    // For "{12,34}" the brace, comma and closing brace are at 0, 3 and 6, which gives the parts
    // "12" and "34".
    return TVector<T, 2>(ReadNumber<T>(text.substr(open + 1, comma - open - 1)),
                         ReadNumber<T>(text.substr(comma + 1, close - comma - 1)));
}

/// "{x,y},{w,h}", maybe in one more pair of braces.
std::optional<TVector4Integer> ReadQuad(std::string_view text)
{
    // Counting the braces tells the two accepted forms apart: two pairs for the plain one, three
    // with the enclosing pair.
    const size_t opening = static_cast<size_t>(std::count(text.begin(), text.end(), '{'));
    const size_t closing = static_cast<size_t>(std::count(text.begin(), text.end(), '}'));
    std::string_view inner = text;
    bool valid = opening == closing && (opening == 2 || opening == 3);
    if (valid && opening == 3) {
        // The enclosing braces must be the first and last characters of the text, because exactly
        // one character is cut from either end.
        valid = text.starts_with('{') && text.ends_with('}');
        inner = text.substr(1, text.size() - 2);
    }
    const size_t firstEnd = inner.find('}');
    // The search starts at the first closing brace to skip the comma within the first pair. In
    // "{1,2},{3,4}" that brace is at 4 and the separator at 5, so the halves are "{1,2}" and
    // "{3,4}".
    const size_t separator = firstEnd == std::string_view::npos ? firstEnd : inner.find(',', firstEnd);
    if (!valid || separator == std::string_view::npos) {
        WritelnWarning("Cocos2d", "Invalid quad value \"{}\".", text);
        return std::nullopt;
    }
    const auto position = ReadDual<int32_t>(inner.substr(0, firstEnd + 1));
    const auto size = ReadDual<int32_t>(inner.substr(separator + 1));
    if (!position || !size)
        return std::nullopt;
    // X and Y hold the position, Z and W the width and height; SetRectangle relies on this order.
    return TVector4Integer(position->X, position->Y, size->X, size->Y);
}

/// The version of the property list format, which the reader does not need.
constexpr std::string_view CocosKnownNames[] = {"plist@version"};

// A tag that is neither of the two gives a warning and counts as false, so loading goes on.
bool ReadBool(TDOMElement element)
{
    // The tag is the value.
    element.MarkRead();
    if (SameText(element.TagName(), "true"))
        return true;
    if (!SameText(element.TagName(), "false"))
        WritelnWarning("Cocos2d", "Invalid boolean value \"{}\".", element.TagName());
    return false;
}

/// One frame as the file describes it, in image pixels from the top-left corner.
struct TCocosFrame {
    // The top-left corner of the area that the frame takes up in the image, also when it is stored
    // rotated.
    TVector2Integer Origin;
    // Width and height are those of the upright sprite. A rotated frame covers Height by Width
    // pixels in the image.
    int32_t Width = 0;
    int32_t Height = 0;
    // The place of the sprite's origin as a fraction of the width from the left and of the height
    // from the top: {0.5, 0.5} is the middle, {0, 0} the top-left corner. It may lie outside 0 to
    // 1 when the kept pixels are off the centre of the untrimmed frame.
    TVector2 Anchor;
    bool Rotated = false;
};

// Serves for loading one file: Load fills the members step by step and hands out the root that the
// constructor made.
class TCocos2dLoader {
public:
    // Lines are kept in the XML document because ReadValue names them in its messages. The base
    // URL is held by reference, so the string must outlive the loader.
    TCocos2dLoader(std::string bytes, const std::string& baseUrl)
        : FBaseUrl(baseUrl), FDisplayUrl(UrlInMessage(baseUrl)),
          FDocument(ReadXMLFile(std::move(bytes), TXMLLines::Keep)), FRoot(MakeImportedRoot(UriDeleteAnchor(baseUrl)))
    {}

    TNodePtr<TX3DRootNode> Load()
    {
        ReadAnchorSettings();
        const TDOMElement plist = FDocument.DocumentElement();
        if (plist.TagName() != "plist")
            Fail("plist node not found");
        const auto top = plist.TryChild("dict");
        if (!top)
            Fail("plist dictionary node not found");

        // The dictionaries are only noted in the loop and read after it, as a file may put the
        // frames before the metadata. If a key stands twice, the later one counts.
        std::optional<TDOMElement> frames;
        std::optional<TDOMElement> metadata;
        std::optional<TDOMElement> texture;
        for (const auto& [key, value] : Pairs(*top, true)) {
            if (key == "frames")
                frames = value;
            else if (key == "metadata")
                metadata = value;
            else if (key == "texture")
                texture = value;
            else if (key == "textures")
                throw EInvalidCocos2dPlist("Cocos2d plist file \"{}\" - file version 1 is unsupported.", FDisplayUrl);
            else
                PassOver("the file", key, value);
        }
        // The oldest format has the image's size in "texture", and no metadata.
        if (metadata)
            ReadMetadata(*metadata);
        else if (texture)
            ReadFormat0Texture(*texture);
        else
            Fail("metadata dict node not found");
        if (!frames)
            Fail("frames dict node not found");
        // FrameGeometry divides by the image's size, and the choice of parser rests on FFormat;
        // both are set by now.
        ReadFrames(*frames);
        // The tallies are complete only after the frames, where most calls of Finite and
        // PassOverInFrame take place.
        WarnOfNonFinite("Cocos2d", FNonFinite);
        for (const TUnreadKey& unread : FUnreadKeys)
            WritelnWarning("Cocos2d", "Key \"{}\" of {} is not read{}", unread.Key, unread.Owner,
                           unread.Count > 1 ? FormatDot(" ({} times)", unread.Count) : std::string());
        WarnOfUnreadContent(FDocument, "Cocos2d", CocosKnownNames);
        return FRoot;
    }

private:
    /// A number that is infinite, not a number or past the range of a float is read as 0, and counted.
    template <class T>
    T Finite(T value) const
    {
        // The call replaces the bad numbers in place and returns how many there were. The counter
        // is mutable, as the parsers that lead here are const.
        FNonFinite += ZeroNonFiniteNumbers(value);
        return value;
    }

    // An absent or refused pair stays empty and is not counted, so the parsers can still tell it
    // from {0, 0}.
    std::optional<TVector2> Finite(std::optional<TVector2> value) const
    {
        if (value)
            *value = Finite(*value);
        return value;
    }

    // Does not return, so code after a check may use the optional that was checked.
    [[noreturn]] void Fail(std::string_view what) const
    {
        throw EInvalidCocos2dPlist("Invalid Cocos2d plist file \"{}\" - {}.", FDisplayUrl, what);
    }

    // Must run before the frames are read, as FinishAnimation derives the cycle's length from the
    // rate. An anchor "#fps:10" makes five frames last half a second.
    void ReadAnchorSettings()
    {
        for (const auto& [key, value] : UriGetSettingsFromAnchor(FBaseUrl)) {
            if (LowerCase(key) == "fps")
                FFramesPerSecond = CheckedFramesPerSecond(static_cast<float>(StrToFloatDotOrNonFinite(value)),
                                                          FFramesPerSecond, "Cocos2d", FDisplayUrl);
            else
                WritelnWarning("Starling", "Unknown setting ({}) in \"{}\" anchor.", key, FDisplayUrl);
        }
    }

    /// The keys of a dictionary with their values; those of the top and of the frames must be dictionaries.
    std::vector<std::pair<std::string, TDOMElement>> Pairs(TDOMElement dictionary, bool valuesAreDictionaries) const
    {
        std::vector<std::pair<std::string, TDOMElement>> pairs;
        // Holds the key that waits for its value; while it is empty, the next child has to be a
        // key. Keys and values are siblings in a property list, so their alternation is all that
        // links them.
        std::optional<std::string> key;
        for (const TDOMElement child : dictionary.ChildrenIterator()) {
            if (!key) {
                if (child.TagName() != "key")
                    Fail("key node expected");
                key = std::string(child.TextData());
                continue;
            }
            if (valuesAreDictionaries && child.TagName() != "dict")
                Fail("dict node expected");
            pairs.emplace_back(std::move(*key), child);
            // Moving out of the string leaves the optional filled, so without this the next key
            // would be taken for a value.
            key.reset();
        }
        // A key at the end with nothing after it is an error, whereas an empty dictionary gives no
        // pairs and passes.
        if (key)
            Fail(valuesAreDictionaries ? "dict node expected" : "value node expected");
        return pairs;
    }

    /// Runs `read(key, value)` for each pair of a dictionary; a number there that is none is said to be of that key,
    /// `where`, and on its line, as the number alone does not tell where it stands.
    template <class TRead>
    void ReadPairs(TDOMElement dictionary, std::string_view where, TRead read) const
    {
        // Values may have differing tags here, so Pairs checks just the keys and the callback
        // interprets the value.
        for (const auto& [key, value] : Pairs(dictionary, false))
            ReadValue(key, value, where, read);
    }

    template <class TRead>
    void ReadValue(const std::string& key, TDOMElement value, std::string_view where, TRead& read) const
    {
        try {
            read(key, value);
        } catch (EConvertError& error) {
            error.SetMessage(FormatDot("Invalid value of key \"{}\" {} at line {}: {}", key, where,
                                       FDocument.LineOf(value), error.Message()));
            throw;
        }
    }

    void ReadMetadata(TDOMElement metadata)
    {
        // Both names are gathered first, since the preferred one may come after the other.
        std::string realTextureName;
        std::string textureName;
        int32_t format = 0;
        ReadPairs(metadata, "in metadata", [&](std::string_view key, TDOMElement value) {
            if (key == "realTextureFileName") {
                realTextureName = value.TextData();
            } else if (key == "textureFileName") {
                textureName = value.TextData();
            } else if (key == "size") {
                // Leaving the size out is allowed, as SetImage then takes it from the image; a
                // size that is there but malformed ends the loading.
                const auto size = ReadDual<int32_t>(value.TextData());
                if (!size)
                    Fail("invalid size");
                FImageSize = *size;
            } else if (key == "format") {
                format = StrToInt(Trim(value.TextData()));
            } else if (key == "premultiplyAlpha") {
                if (ReadBool(value))
                    WritelnWarning(
                        "Cocos2d",
                        "premultiplyAlpha is specified as \"true\", but is not supported in \"{}\". You must "
                        "use premultiplyAlpha=false.",
                        FDisplayUrl);
            } else if (key != "smartupdate" && key != "pixelFormat") {
                PassOver("the metadata", key, value);
            }
        });

        // Has to wait for the end of the loop: with a size from the metadata the image need not be
        // opened here.
        SetImage(realTextureName.empty() ? textureName : realTextureName);

        FFormat = format;
        // A missing format is still 0 at this point and is treated like an unknown one. Metadata
        // can therefore never select the parser of format 0; that happens only through
        // ReadFormat0Texture.
        if (format != 2 && format != 3) {
            WritelnWarning("Cocos2d",
                           "Unsupported format version {} in \"{}\", trying to load with the latest importer "
                           "(format = 3).",
                           format, FDisplayUrl);
            FFormat = 3;
        }
    }

    void ReadFormat0Texture(TDOMElement texture)
    {
        ReadPairs(texture, "in texture", [&](std::string_view key, TDOMElement value) {
            // A width or height that is absent stays 0, which makes SetImage measure the image.
            if (key == "width")
                FImageSize.X = StrToInt(Trim(value.TextData()));
            else if (key == "height")
                FImageSize.Y = StrToInt(Trim(value.TextData()));
            else
                PassOver("the texture", key, value);
        });
        // This layout takes no file name from the dictionary, so "hero.plist" leads to "hero.png".
        SetImage({});
        FFormat = 0;
    }

    /// The image beside the plist; without a name, that of the plist's own name. Learns its size unless given.
    void SetImage(std::string_view name)
    {
        const std::string_view plist = UriDeleteAnchor(FBaseUrl);
        // A given name is taken relative to the folder of the plist: "sheets/hero.plist#fps:10"
        // with "a.png" becomes "sheets/a.png".
        FImagePath =
            name.empty() ? ChangeUriExt(plist, ".png") : std::string(ExtractUriPath(plist)) + std::string(name);
        // One missing dimension is enough for both to be replaced by the image's own.
        // FrameGeometry divides by them, so neither may remain 0.
        if (FImageSize.X == 0 || FImageSize.Y == 0) {
            const auto image = LoadEncodedImage(FImagePath);
            FImageSize = {static_cast<int32_t>(image->Width()), static_cast<int32_t>(image->Height())};
        }
    }

    /// The oldest format: the frame's place and size, and its centre's offset from that of the untrimmed frame, as
    /// numbers of their own. The untrimmed size is not needed for that.
    TCocosFrame ParseFormat0(TDOMElement dictionary, std::string_view where) const
    {
        // Optionals tell a missing key from a 0, which is a valid position.
        std::optional<float> x, y, width, height;
        TVector2 offset(0, 0);
        ReadPairs(dictionary, where, [&](std::string_view key, TDOMElement value) {
            // Converts on demand, within the branch of a known key; the text of an unknown key is
            // never treated as a number.
            const auto number = [&] { return Finite(ReadNumber<float>(value.TextData())); };
            if (key == "x")
                x = number();
            else if (key == "y")
                y = number();
            else if (key == "width")
                width = number();
            else if (key == "height")
                height = number();
            else if (key == "offsetX")
                offset.X = number();
            else if (key == "offsetY")
                offset.Y = number();
            else if (key != "originalWidth" && key != "originalHeight")
                PassOver("a frame", key, value);
        });
        if (!x || !y || !width || !height)
            Fail("frame data incomplete");
        TCocosFrame frame;
        // Fractions are rounded to whole pixels, halves away from zero, so 10.5 becomes 11. The
        // rectangle has to be set before the anchor, which uses the rounded size: a width of 40
        // with an offsetX of 4 gives (20 - 4) / 40 = 0.4, and a height of 20 with an offsetY of 2
        // gives (10 + 2) / 20 = 0.6.
        SetRectangle(frame, {static_cast<int32_t>(std::lround(*x)), static_cast<int32_t>(std::lround(*y)),
                             static_cast<int32_t>(std::lround(*width)), static_cast<int32_t>(std::lround(*height))});
        // The untrimmed frame's centre, from the left and the top of the kept pixels; the offset counts y upward.
        frame.Anchor = {(static_cast<float>(frame.Width) / 2 - offset.X) / static_cast<float>(frame.Width),
                        (static_cast<float>(frame.Height) / 2 + offset.Y) / static_cast<float>(frame.Height)};
        return frame;
    }

    // The anchor comes from the explicit key if there is one, else from the trimmed rectangle,
    // else it is the middle. The source size is required even where the anchor does not use it.
    TCocosFrame ParseFormat2(TDOMElement dictionary, std::string_view where) const
    {
        TCocosFrame frame;
        std::optional<TVector4Integer> rectangle;
        std::optional<TVector4Integer> colorRect;
        std::optional<TVector2> anchor;
        std::optional<TVector2Integer> sourceSize;
        ReadPairs(dictionary, where, [&](std::string_view key, TDOMElement value) {
            if (key == "frame") {
                // A malformed rectangle leaves this empty, so after its warning the frame fails as
                // incomplete, just as if the key were absent.
                rectangle = ReadQuad(value.TextData());
            } else if (key == "sourceColorRect") {
                colorRect = ReadQuad(value.TextData());
            } else if (key == "anchor") {
                anchor = Finite(ReadDual<float>(value.TextData()));
            } else if (key == "sourceSize") {
                sourceSize = ReadDual<int32_t>(value.TextData());
            } else if (key == "rotated") {
                frame.Rotated = ReadBool(value);
            } else if (key == "offset") {
                // The offset is read solely to warn when it is not zero; it does not move the
                // frame.
                if (const auto offset = Finite(ReadDual<float>(value.TextData())); offset && !offset->IsZero())
                    WritelnWarning("Cocos2d", "Offset (non-zero) is not supported in \"{}\".", FDisplayUrl);
            } else {
                PassOverInFrame(key, value);
            }
        });
        if (!rectangle || !sourceSize)
            Fail("frame data incomplete");
        // Comes before the anchor, whose computation divides by the frame's width and height.
        SetRectangle(frame, *rectangle);
        if (anchor) {
            frame.Anchor = *anchor;
        } else if (colorRect) {
            // The centre of the untrimmed frame is taken in whole pixels.
            const TVector2Integer centre = {sourceSize->X / 2, sourceSize->Y / 2};
            // With a source size of {100,80}, a colour rectangle starting at {10,20} and a frame
            // of 60 by 40 pixels, this is (50 - 10) / 60, about 0.67, and (40 - 20) / 40 = 0.5.
            frame.Anchor = {static_cast<float>(centre.X - colorRect->X) / static_cast<float>(frame.Width),
                            static_cast<float>(centre.Y - colorRect->Y) / static_cast<float>(frame.Height)};
        } else {
            frame.Anchor = {0.5f, 0.5f};
        }
        return frame;
    }

    // Fills the same structure as the parser of format 2, from keys of other names. An explicit
    // anchor wins over the sprite offset, and with neither the middle is taken.
    TCocosFrame ParseFormat3(TDOMElement dictionary, std::string_view where) const
    {
        TCocosFrame frame;
        std::optional<TVector4Integer> rectangle;
        std::optional<TVector2> offset;
        std::optional<TVector2> anchor;
        std::optional<TVector2Integer> sourceSize;
        ReadPairs(dictionary, where, [&](std::string_view key, TDOMElement value) {
            if (key == "textureRect")
                rectangle = ReadQuad(value.TextData());
            else if (key == "spriteOffset")
                offset = Finite(ReadDual<float>(value.TextData()));
            else if (key == "anchor")
                anchor = Finite(ReadDual<float>(value.TextData()));
            else if (key == "spriteSourceSize")
                sourceSize = ReadDual<int32_t>(value.TextData());
            else if (key == "textureRotated")
                frame.Rotated = ReadBool(value);
            else
                PassOverInFrame(key, value);
        });
        if (!rectangle || !sourceSize)
            Fail("frame data incomplete");
        SetRectangle(frame, *rectangle);
        if (anchor)
            frame.Anchor = *anchor;
        else if (offset)
            frame.Anchor = {(static_cast<float>(sourceSize->X) / 2 - offset->X) / static_cast<float>(frame.Width),
                            (static_cast<float>(sourceSize->Y) / 2 - offset->Y) / static_cast<float>(frame.Height)};
        else
            frame.Anchor = {0.5f, 0.5f};
        return frame;
    }

    /// A key that is not read is told of by its name, rather than by the tag of its value, once for the file with
    /// how often it stands in `owner`.
    void PassOver(std::string_view owner, std::string_view key, TDOMElement value) const
    {
        // Marks the whole subtree, so that the general report of unread content does not name the
        // same value again by its tag.
        value.MarkAllRead();
        // The index offered is the one the next entry will get, and it is stored only if the key
        // is new. The map thus finds repeats quickly while the vector keeps the order for the
        // report.
        const auto [found, added] = FUnreadKeyIndex.try_emplace(FormatDot("{}\n{}", owner, key), FUnreadKeys.size());
        if (added)
            FUnreadKeys.push_back({owner, std::string(key), 1});
        else
            ++FUnreadKeys[found->second].Count;
    }

    /// The size of the trimmed sprite is that of its rectangle, whether it was trimmed its offset and source size
    /// tell, and an empty list of other names gives none.
    void PassOverInFrame(std::string_view key, TDOMElement value) const
    {
        const bool noAliases = key == "aliases" && value.ChildrenIterator().IsEmpty();
        if (key == "spriteSize" || key == "spriteTrimmed" || noAliases)
            value.MarkAllRead();
        else
            PassOver("a frame", key, value);
    }

    static void SetRectangle(TCocosFrame& frame, const TVector4Integer& rectangle)
    {
        frame.Origin = {rectangle.X, rectangle.Y};
        frame.Width = rectangle.Z;
        frame.Height = rectangle.W;
    }

    /// The frame's name without its number, which makes it a frame of that animation.
    static std::string AnimationName(std::string_view key)
    {
        // "walk_01.png" becomes "walk_01", then "walk_" and at last "walk".
        std::string_view name = DeleteFileExt(key);
        // If the name is digits alone, the search finds nothing and adding 1 wraps round to 0:
        // "0001.png" leaves an empty name, which becomes "unknown" below.
        name = name.substr(0, name.find_last_not_of("0123456789") + 1);
        // One separator is dropped, and never the last character that is left: "walk__01" gives
        // "walk_", and "_1" gives "_".
        if (name.size() > 1 && std::string_view("_-/\\").find(name.back()) != std::string_view::npos)
            name.remove_suffix(1);
        if (name.empty()) {
            WritelnWarning("Cocos2d", "Incorrect animation name ({}), setting the name to \"unknown\"", key);
            return "unknown";
        }
        return std::string(name);
    }

    std::pair<TFrameVertices, TFrameTexCoords> FrameGeometry(const TCocosFrame& frame) const
    {
        const auto x0 = static_cast<float>(frame.Origin.X);
        const auto y0 = static_cast<float>(frame.Origin.Y);
        const auto width = static_cast<float>(frame.Width);
        const auto height = static_cast<float>(frame.Height);
        // The corners run clockwise as seen on the sprite: top left, top right, bottom right,
        // bottom left. The rotated variant keeps that order, so what follows needs no distinction.
        std::array<TVector2, 4> corners = {TVector2(x0, y0), TVector2(x0 + width, y0),
                                           TVector2(x0 + width, y0 + height), TVector2(x0, y0 + height)};
        // A rotated frame lies in the image turned a quarter clockwise: the sprite's top-left
        // corner is at the top right of the area, which is height wide and width tall.
        if (frame.Rotated)
            corners = {TVector2(x0 + height, y0), TVector2(x0 + height, y0 + width), TVector2(x0, y0 + width),
                       TVector2(x0, y0)};
        // Pixels count downward from the top while texture coordinates count upward from the
        // bottom, hence the subtraction. In an image of 256 by 256, the corner (64, 64) becomes
        // (0.25, 0.75).
        for (TVector2& corner : corners)
            corner = {corner.X / static_cast<float>(FImageSize.X), 1 - corner.Y / static_cast<float>(FImageSize.Y)};

        // The quad is placed so that the anchor falls on the origin: a width of 40 with an anchor
        // of 0.25 reaches from -10 to 30.
        const float left = -width * frame.Anchor.X;
        const float right = width * (1 - frame.Anchor.X);
        const float top = height * frame.Anchor.Y;
        const float bottom = -height * (1 - frame.Anchor.Y);
        // Two triangles made of corners 0, 1, 2 and 0, 2, 3. Both arrays must list them in the
        // same order, since a vertex is matched to its texture coordinate by position.
        return {{TVector3(left, top, 0), TVector3(right, top, 0), TVector3(right, bottom, 0), TVector3(left, top, 0),
                 TVector3(right, bottom, 0), TVector3(left, bottom, 0)},
                {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]}};
    }

    // Called for the first frame alone, which therefore is what the shape shows until an animation
    // runs. The two coordinate nodes are kept as the targets of the routes of all animations.
    void AddShape(const TFrameVertices& vertices, const TFrameTexCoords& texCoords)
    {
        auto texture = MakeNode<TImageTextureNode>({}, BaseUrl());
        texture->SetUrl({UrlFromModel(BaseUrl(), FImagePath)});
        const auto appearance = MakeSpriteAppearance(*texture);

        FCoord = MakeNode<TCoordinateNode>("coord", BaseUrl());
        FCoord->FdPoint.SetValue(std::vector<TVector3>(vertices.begin(), vertices.end()));
        FTexCoord = MakeNode<TTextureCoordinateNode>("texcoord", BaseUrl());
        FTexCoord->FdPoint.SetValue(std::vector<TVector2>(texCoords.begin(), texCoords.end()));
        auto triangles = MakeNode<TTriangleSetNode>();
        // A sprite has no inside; it is to be seen from behind as well.
        triangles->SetSolid(false);
        triangles->SetCoord(FCoord);
        triangles->SetTexCoord(FTexCoord);
        FRoot->FdChildren.Add(MakeShape(*triangles, *appearance));
    }

    /// The animation being built: every frame is there twice, so that linear interpolation holds it.
    struct TAnimation {
        std::string Name;
        // Counts a frame once, although its six vertices are appended twice; the keys in
        // FinishAnimation are built from this number.
        size_t Frames = 0;
        std::vector<TVector3> Vertices;
        std::vector<TVector2> TexCoords;
    };

    void ReadFrames(TDOMElement frames)
    {
        std::optional<TAnimation> current;
        std::vector<std::string> usedNames;
        // Frames play in the order of the file. The numbers in their names are cut off and do not
        // sort them.
        for (const auto& [key, dictionary] : Pairs(frames, true)) {
            const std::string name = AnimationName(key);
            const std::string where = FormatDot("in frame \"{}\"", key);
            const TCocosFrame frame = FFormat == 0   ? ParseFormat0(dictionary, where)
                                      : FFormat == 2 ? ParseFormat2(dictionary, where)
                                                     : ParseFormat3(dictionary, where);
            const auto [vertices, texCoords] = FrameGeometry(frame);
            // FinishAnimation routes to these nodes, so they have to exist before the first
            // animation is closed.
            if (!FCoord)
                AddShape(vertices, texCoords);

            // An animation is a run of neighbouring frames with the same name; a change of name
            // closes the one before.
            if (!current || current->Name != name) {
                if (current)
                    FinishAnimation(*current);
                current.reset();
                // A name that comes back after another animation is not resumed: of walk1, run1,
                // walk2 the last is left out. The reset above makes the frame after it go through
                // this test again.
                if (std::find(usedNames.begin(), usedNames.end(), name) != usedNames.end()) {
                    WritelnWarning("Starling", "Mixed animations tags (animation: {}) in \"{}\".", name, FDisplayUrl);
                    continue;
                }
                usedNames.push_back(name);
                current = TAnimation{.Name = name};
            }
            ++current->Frames;
            for (int twice = 0; twice < 2; ++twice) {
                current->Vertices.insert(current->Vertices.end(), vertices.begin(), vertices.end());
                current->TexCoords.insert(current->TexCoords.end(), texCoords.begin(), texCoords.end());
            }
        }
        // No change of name follows the last animation, so it is closed here. An empty dictionary
        // of frames gets this far with none and adds no shape.
        if (current)
            FinishAnimation(*current);
    }

    // Moves the collected arrays out of the animation, so it must not be added to afterwards.
    void FinishAnimation(TAnimation& animation)
    {
        const size_t frames = animation.Frames;
        std::vector<float> keys{0};
        // Inner borders are there twice, as the end of one frame and the start of the next, so the
        // picture jumps instead of gliding. Two frames give 0, 0.5, 0.5, 1, and a single frame
        // gives 0, 1: two keys per frame, matching the doubled vertices.
        for (size_t i = 1; i < frames; ++i)
            keys.insert(keys.end(), 2, static_cast<float>(i) / static_cast<float>(frames));
        keys.push_back(1);

        auto timeSensor = MakeNode<TTimeSensorNode>(animation.Name, BaseUrl());
        // Six frames at the default rate of 8 last 0.75 seconds.
        timeSensor->SetCycleInterval(static_cast<double>(frames) / FFramesPerSecond);
        auto coordInterpolator = MakeNode<TCoordinateInterpolatorNode>(animation.Name + "_Coord", BaseUrl());
        coordInterpolator->FdKey.SetValue(std::move(keys));
        coordInterpolator->FdKeyValue.SetValue(std::move(animation.Vertices));
        auto texCoordInterpolator = MakeNode<TCoordinateInterpolator2DNode>(animation.Name + "_TexCoord", BaseUrl());
        // The keys were moved into the first interpolator, so they are shared from there, and this
        // has to come after its SetValue.
        texCoordInterpolator->FdKey.ShareValue(coordInterpolator->FdKey);
        texCoordInterpolator->FdKeyValue.SetValue(std::move(animation.TexCoords));

        FRoot->FdChildren.Add(timeSensor);
        FRoot->FdChildren.Add(coordInterpolator);
        FRoot->FdChildren.Add(texCoordInterpolator);
        // One sensor drives both interpolators, which keeps position and picture in step. Their
        // results go to the same two fields whichever animation runs.
        AddRoute(*FRoot, timeSensor->EventFraction_changed, coordInterpolator->EventSet_fraction);
        AddRoute(*FRoot, timeSensor->EventFraction_changed, texCoordInterpolator->EventSet_fraction);
        AddRoute(*FRoot, coordInterpolator->EventValue_changed, FCoord->FdPoint);
        AddRoute(*FRoot, texCoordInterpolator->EventValue_changed, FTexCoord->FdPoint);
    }

    const std::string& BaseUrl() const { return FRoot->BaseUrl(); }

    const std::string& FBaseUrl;
    std::string FDisplayUrl;
    TXMLDocument FDocument;
    TNodePtr<TX3DRootNode> FRoot;
    float FFramesPerSecond = 8;
    /// Numbers that were infinite, not a number or past the range of a float.
    mutable size_t FNonFinite = 0;
    struct TUnreadKey {
        // Views the literals that are passed to PassOver; a temporary string as owner would dangle
        // by the time of the report.
        std::string_view Owner;
        std::string Key;
        size_t Count = 0;
    };
    /// In the order in which each first stands.
    mutable std::vector<TUnreadKey> FUnreadKeys;
    /// Into FUnreadKeys, by owner and key; an owner holds no line break.
    mutable std::unordered_map<std::string, size_t> FUnreadKeyIndex;
    // Zero in either part means not known yet, the sign on which SetImage opens the image.
    TVector2Integer FImageSize;
    std::string FImagePath;
    // Once the metadata or the old texture dictionary is read, this is 0, 2 or 3, and ReadFrames
    // picks the parser by it.
    int32_t FFormat = 3;
    // Null until AddShape has run, which ReadFrames uses to recognise the first frame.
    TNodePtr<TCoordinateNode> FCoord;
    TNodePtr<TTextureCoordinateNode> FTexCoord;
};

TNodePtr<TX3DRootNode> LoadCocos2d(std::string bytes, const std::string& baseUrl, const TTarnSceneLoadOptions*)
{
    // The loader lives within this expression, so its reference to the base URL holds throughout;
    // the root outlasts it through the returned pointer.
    return TCocos2dLoader(std::move(bytes), baseUrl).Load();
}

} // namespace

TModelFormat Cocos2dFormat()
{
    return {.MimeTypes = {"application/x-plist", "application/x-cocos2d-sprite-sheet"},
            .FileFilterName = "Cocos2d Sprite Sheet (*.cocos2d-plist, *.plist)",
            .Extensions = {".cocos2d-plist", ".plist"},
            .OnLoad = LoadCocos2d};
}

} // namespace tarn
