/*
 * Reads the text of a texture atlas into pages and their regions, makes one texture node for each
 * page, and tells attachments by name which node and texture coordinates to use. Parse has to come
 * first, then BuildNodes, because UseNode hands out the page's node and the coordinates that
 * BuildNodes works out. Key lines pass through small readers that either fill a field, raise
 * ESpineReadError, or return false to leave the decision to Parse. The simple loader needs neither
 * step: it makes a node when a name is first asked for. Both kinds of texture get their edge mode
 * and filtering from AddSpineTextureProperties.
 */
#include "formats/spine/Atlas.h"

#include "base/Log.h"
#include "base/stream/TextReader.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "formats/spine/SpineReadError.h"
#include "images/EncodedImage.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"

#include <algorithm>

namespace tarn::spine {
namespace {

/// The trimmed value when the line is "key: value" with exactly that key.
std::optional<std::string_view> KeyValue(std::string_view line, std::string_view key)
{
    // Only the first colon splits, so a value may hold colons itself. "  size: 64, 32" gives the
    // key "size" and the value "64, 32".
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || Trim(line.substr(0, colon)) != key)
        return std::nullopt;
    return Trim(line.substr(colon + 1));
}

/// The conversion's own message, for ours.
std::string IntegerError(std::string_view text)
{
    // Callers come here after TryStrToInt has failed, so the conversion is repeated just for the
    // text of its exception.
    try {
        StrToInt(text);
        return {};
    } catch (const EConvertError& e) {
        return e.Message();
    }
}

int ReadInteger(std::string_view value)
{
    if (const auto number = TryStrToInt(value))
        return *number;
    throw ESpineReadError("Invalid integer value \"{}\": {}", value, IntegerError(value));
}

TVector2Integer ReadTwoIntegers(std::string_view value)
{
    // Splits at the first comma only: "1,2,3" leaves "2,3" to be read as the second number.
    const size_t comma = value.find(',');
    if (comma == std::string_view::npos || Trim(value.substr(0, comma)).empty())
        throw ESpineReadError("Cannot split a vector of 2 integers \"{}\" by a comma", value);
    TVector2Integer result;
    for (const int i : {0, 1}) {
        const std::string_view part = Trim(i == 0 ? value.substr(0, comma) : value.substr(comma + 1));
        const auto number = TryStrToInt(part);
        if (!number)
            throw ESpineReadError("Invalid integer value in vector of 2 integers \"{}\": {}", value,
                                  IntegerError(part));
        result[i] = *number;
    }
    return result;
}

/// Nothing, after a warning, when the value is not four integers.
std::optional<std::array<int, 4>> ReadFourIntegers(std::string_view key, std::string_view value)
{
    // Blanks separate as well as commas, so "0, 0, 64, 32" and "0 0 64 32" are both meant to be
    // read.
    const std::vector<std::string_view> tokens = CreateTokens(value, TCharSet("\t\n\r ,"));
    if (tokens.size() != 4) {
        WritelnWarning("", "Expected 4 values for \"{}\", got {} values", key, tokens.size());
        return std::nullopt;
    }
    // Not initialised: it is returned only after the loop has filled all four places.
    std::array<int, 4> result;
    for (size_t i = 0; i < 4; ++i) {
        const auto number = TryStrToInt(tokens[i]);
        if (!number) {
            WritelnWarning("", "Invalid integer value in vector of 4 integers \"{}\": {}", value,
                           IntegerError(tokens[i]));
            return std::nullopt;
        }
        result[i] = *number;
    }
    return result;
}

/// Whether the line was a page key.
bool ReadPageKey(std::string_view line, TAtlasPage& page)
{
    // A false result does not always mean an unknown key: a known one whose value was refused ends
    // the same way. Parse then looks for a colon to tell an error from the name of the first
    // region.
    if (const auto value = KeyValue(line, "format")) {
        page.Format = *value;
    } else if (const auto value = KeyValue(line, "filter")) {
        // The minifying and magnifying filters; exporters may write a space after the comma. What a magnified page
        // looks like is its magnifying filter's: mipmaps, which only minifying filters name, are the texture's own.
        constexpr std::string_view Known[] = {"Nearest",
                                              "Linear",
                                              "MipMap",
                                              "MipMapNearestNearest",
                                              "MipMapLinearNearest",
                                              "MipMapNearestLinear",
                                              "MipMapLinearLinear"};
        // Without a comma the whole value is the minifying filter and the magnifying one is empty,
        // which the test below refuses. "MipMapLinearLinear, Linear" becomes AVG_PIXEL, and
        // "Linear, Nearest" becomes NEAREST_PIXEL.
        const size_t comma = value->find(',');
        const std::string_view minifying = Trim(value->substr(0, comma));
        const std::string_view magnifying = comma == std::string_view::npos ? "" : Trim(value->substr(comma + 1));
        if (std::ranges::find(Known, minifying) == std::end(Known) ||
            (magnifying != "Nearest" && magnifying != "Linear"))
            throw ESpineReadError("Unsupported filter mode \"{}\"", *value);
        page.Filter = magnifying == "Nearest" ? "NEAREST_PIXEL" : "AVG_PIXEL";
    } else if (const auto value = KeyValue(line, "repeat")) {
        if (*value != "none")
            throw ESpineReadError("Unsupported repeat mode \"{}\"", *value);
        page.IsRepeat = false;
    } else if (const auto value = KeyValue(line, "scale")) {
        const auto scale = TryStrToFloatDot(*value);
        if (!scale) {
            WritelnWarning("", "Invalid float value in atlas \"{}\"", *value);
            // The line has a colon, so Parse raises ESpineReadError after this warning.
            return false;
        }
        page.Scale = float(*scale);
    } else if (const auto value = KeyValue(line, "pma")) {
        // Kept as text; BuildNodes compares it with "true".
        page.PMA = *value;
    } else if (const auto value = KeyValue(line, "size")) {
        page.Size = ReadTwoIntegers(*value);
    } else {
        return false;
    }
    return true;
}

// Takes both spellings of a quarter turn: "true" and "90" set Rotate, "false" and "0" clear it.
// Other values give a warning and false, on which Parse raises because the line has a colon.
bool ReadRotate(std::string_view value, TAtlasRegion& region)
{
    if (value == "false" || value == "true") {
        region.Rotate = value == "true";
        return true;
    }
    const auto angle = TryStrToInt(value);
    if (!angle) {
        WritelnWarning("", "Unsupported \"rotate\" value in atlas \"{}\"", value);
        return false;
    }
    if (*angle != 0 && *angle != 90) {
        WritelnWarning("", "Unsupported \"rotate\" integer value in atlas \"{}\"", *angle);
        return false;
    }
    region.Rotate = *angle == 90;
    return true;
}

/// Whether the line was a region key.
bool ReadRegionKey(std::string_view line, TAtlasRegion& region)
{
    if (const auto value = KeyValue(line, "rotate"))
        return ReadRotate(*value, region);
    if (const auto value = KeyValue(line, "xy"))
        region.XY = ReadTwoIntegers(*value);
    else if (const auto value = KeyValue(line, "size"))
        region.Size = ReadTwoIntegers(*value);
    else if (const auto value = KeyValue(line, "orig"))
        region.Orig = ReadTwoIntegers(*value);
    else if (const auto value = KeyValue(line, "offset"))
        region.Offset = ReadTwoIntegers(*value);
    else if (const auto value = KeyValue(line, "index"))
        region.Index = ReadInteger(*value);
    else if (const auto value = KeyValue(line, "bounds")) {
        // One line that stands for "xy" and "size" together: "bounds: 2, 4, 64, 32" sets XY to (2,
        // 4) and Size to (64, 32).
        const auto bounds = ReadFourIntegers("bounds", *value);
        if (!bounds)
            return false;
        region.XY = {(*bounds)[0], (*bounds)[1]};
        region.Size = {(*bounds)[2], (*bounds)[3]};
    } else if (const auto value = KeyValue(line, "offsets")) {
        const auto offsets = ReadFourIntegers("offsets", *value);
        if (!offsets)
            return false;
        // The offset comes first and the untrimmed size second, the reverse of the "bounds"
        // pattern only in what the pairs mean for Size.
        region.Offset = {(*offsets)[0], (*offsets)[1]};
        region.Orig = {(*offsets)[2], (*offsets)[3]};
    } else {
        return false;
    }
    return true;
}

} // namespace

void TAtlasRegion::CalculateTexCoord(int pageWidth, int pageHeight)
{
    // Doubles, so that the divisions below are not integer divisions.
    const double w = pageWidth;
    const double h = pageHeight;
    TVector2 position(float(XY.X / w), float(XY.Y / h));

    // An untrimmed region has no "orig", and its own size then gives a TexRect from (0, 0) to (1,
    // 1). With Orig (40, 20), Size (32, 16) and Offset (4, 2) the rectangle runs from (0.1, 0.1)
    // to (0.9, 0.9).
    const double origW = Orig.X != 0 ? Orig.X : Size.X;
    const double origH = Orig.Y != 0 ? Orig.Y : Size.Y;
    TexRect = {{float(Offset.X / origW), float(Offset.Y / origH)},
               {float((Offset.X + Size.X) / origW), float((Offset.Y + Size.Y) / origH)}};

    if (Rotate) {
        // A turned region lies on its side in the page: its width runs along the page's height, so
        // X is divided by h and Y by w. Size (32, 16) at XY (64, 32) in a 256 by 128 page gives
        // size (0.25, 0.0625) and position (0.25, 0.5). The bottom-left corner becomes (0.3125,
        // 0.5) and the bottom-right one (0.3125, 0.75).
        const TVector2 size(float(Size.X / h), float(Size.Y / w));
        position.Y = 1 - position.Y - size.X;
        TexCoord = {TVector2(size.Y, 0), TVector2(size.Y, size.X), TVector2(0, size.X), TVector2(0, 0)};
    } else {
        const TVector2 size(float(Size.X / w), float(Size.Y / h));
        // The atlas counts y down from the top and texture coordinates count it up, so the lower
        // edge is at 1 minus the top minus the height. Size (32, 16) at XY (64, 32) in a 256 by
        // 128 page has its lower edge at 1 - 0.25 - 0.125 = 0.625.
        position.Y = 1 - position.Y - size.Y;
        TexCoord = {TVector2(0, 0), TVector2(size.X, 0), size, TVector2(0, size.Y)};
    }
    // Until here the corners are relative to the region's lower-left corner in the page.
    for (TVector2& corner : TexCoord)
        corner += position;
}

void TAtlasPage::BuildNodes(std::string_view baseUrl)
{
    Node = MakeNode<TImageTextureNode>("Page_" + TextureUrl, baseUrl);
    Node->FdUrl.SetValue({TextureUrl});
    AddSpineTextureProperties(*Node, IsRepeat, Filter);
    // Colours multiplied by their alpha are blended as if they were not: the edges of their images come out dark.
    if (PMA == "true")
        WritelnWarning("Spine",
                       "The premultiplied alpha of the atlas page \"{}\" is not read: its colours are blended "
                       "as they are",
                       TextureUrl);

    // The size written in the atlas wins. The image is loaded here only when either number is
    // missing or not positive, since regions cannot be turned into fractions without it.
    TVector2Integer imageSize = Size;
    if (imageSize.X <= 0 || imageSize.Y <= 0) {
        Node->SetIsTextureLoaded(true);
        if (const TEncodedImage* image = Node->TextureImage())
            imageSize = TVector2Integer(int(image->Width()), int(image->Height()));
    }
    if (imageSize.X <= 0 || imageSize.Y <= 0)
        return WritelnWarning("Spine",
                              "Cannot load texture \"{}\", texture coordinates cannot be correctly calculated based on "
                              "Spine atlas information",
                              TextureUrl);
    // Reached only with a positive width and height, which CalculateTexCoord divides by.
    for (TAtlasRegion& region : Regions)
        region.CalculateTexCoord(imageSize.X, imageSize.Y);
}

void TAtlas::Parse(std::string_view text)
{
    // Both point into vectors that grow. A blank line clears `page` before another page can be
    // added, and `region` is replaced whenever its vector grows, so neither is used after its
    // element may have moved.
    TAtlasPage* page = nullptr;
    TAtlasRegion* region = nullptr;
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        const std::string_view trimmed = Trim(line);
        if (!page) {
            if (!trimmed.empty()) {
                // The first line that is not blank, at the start or after a blank line, names the
                // image of a new page.
                page = &Pages.emplace_back(TAtlasPage{.TextureUrl = std::string(trimmed)});
                region = nullptr;
            }
        } else if (trimmed.empty()) {
            page = nullptr;
            region = nullptr;
        } else if (region ? !ReadRegionKey(line, *region) : !ReadPageKey(line, *page)) {
            // No reader took the line. With a colon it is an unknown key or a refused value;
            // without one it is the name of the next region. Once a region is open, "size" means
            // the region's size and no longer the page's.
            if (line.find(':') != std::string_view::npos && region)
                throw ESpineReadError("Unhandled name:value pair (inside region) \"{}\"", line);
            if (line.find(':') != std::string_view::npos)
                throw ESpineReadError("Unhandled name:value pair (outside region) \"{}\"", line);
            region = &page->Regions.emplace_back(TAtlasRegion{.Name = std::string(line)});
        }
    }
}

void TAtlas::BuildNodes(std::string_view baseUrl)
{
    for (TAtlasPage& page : Pages)
        page.BuildNodes(baseUrl);
}

std::optional<std::pair<TAtlasPage*, const TAtlasRegion*>> TAtlas::Find(std::string_view name)
{
    // The pointers returned lead into the vectors, so they hold only while no page or region is
    // added or removed.
    for (TAtlasPage& page : Pages)
        for (const TAtlasRegion& region : page.Regions)
            if (region.Name == name)
                return std::pair(&page, &region);
    return std::nullopt;
}

std::optional<TTextureUse> TAtlas::UseNode(const std::string& name)
{
    const auto found = Find(name);
    if (!found) {
        WritelnWarning("Spine", "Region name \"{}\" not found in atlas", name);
        return std::nullopt;
    }
    const auto [page, region] = *found;
    // The node is a plain pointer that the page keeps alive, while the coordinates are copies.
    // Asked before BuildNodes, this would give a null node and zero coordinates.
    return TTextureUse{page->Node.Get(), region->TexCoord, region->TexRect};
}

std::optional<TTextureUse> TSimpleTextureLoader::UseNode(const std::string& name)
{
    // Looking up a new name adds an empty entry, which is filled below. Later requests for that
    // name share the node, and the map keeps it alive for the plain pointers given out.
    TNodePtr<TImageTextureNode>& node = FNodes[name];
    if (!node) {
        node = MakeNode<TImageTextureNode>("SimpleTexture_" + name, BaseUrl);
        node->FdUrl.SetValue({"images/" + name + ".png"});
        AddSpineTextureProperties(*node, false);
    }
    // The whole image, with TexRect left at its default from (0, 0) to (1, 1). A result is given
    // for every name; whether the image exists is not looked at here.
    return TTextureUse{node.Get(), {TVector2(0, 0), TVector2(1, 0), TVector2(1, 1), TVector2(0, 1)}};
}

void AddSpineTextureProperties(TImageTextureNode& texture, bool repeat, std::string_view filter)
{
    const TBoundaryMode mode = repeat ? TBoundaryMode::bmRepeat : TBoundaryMode::bmClampToEdge;
    auto properties = MakeNode<TTexturePropertiesNode>();
    properties->SetBoundaryModeS(mode);
    properties->SetBoundaryModeT(mode);
    // "AVG_PIXEL" and the empty default both pass by here, which leaves the filters of the new
    // node unset.
    if (filter == "NEAREST_PIXEL") {
        properties->FdMinificationFilter.SetValue(std::string(filter));
        properties->FdMagnificationFilter.SetValue(std::string(filter));
    }
    properties->SetGuiTexture(true);
    texture.SetTextureProperties(properties);
}

} // namespace tarn::spine
