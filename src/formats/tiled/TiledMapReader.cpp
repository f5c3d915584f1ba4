#include "base/Guards.h"
#include "base/Log.h"
#include "base/WarningSource.h"
#include "base/stream/Base64.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/url/Download.h"
#include "base/url/LoadFailure.h"
#include "base/url/MimeTypes.h"
#include "base/url/Uri.h"
#include "base/xml/XMLDocument.h"
#include "base/xml/XMLUnread.h"
#include "formats/tiled/LayerData.h"
#include "formats/tiled/TiledMapData.h"
#include "images/ImageFiles.h"
#include "math/NonFinite.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace tarn {
namespace {

using TMap = TTarnTiledMapData;

/// A tileset may name another file; a chain longer than this is surely a cycle.
constexpr size_t MaxTilesetNesting = 16;
/// A tile is made for every id below the greatest of an image collection; one past this is surely a broken file.
constexpr uint32_t MaxCollectionTileId = 1u << 20;

/// What maps and tilesets hold for the editor alone: its settings, the versions that wrote the file, the ids that it
/// gives next and how hard it packs layer data, the terrains of its brushes, the flips that it may make of a tileset's
/// tiles, and the grid that it draws over the tiles; the size of a layer, which is that of the map; and what names a
/// group or locks it in the editor, as for other layers.
constexpr std::string_view TiledKnownNames[] = {
    "editorsettings",       "@version",     "@tiledversion",     "map@nextobjectid",   "map@nextlayerid",
    "map@compressionlevel", "terraintypes", "wangsets",          "transformations",    "grid",
    "layer@width",          "layer@height", "objectgroup@width", "objectgroup@height", "group@id",
    "group@name",           "group@class",  "group@locked"};

bool TagIs(TDOMElement element, std::string_view lowerCaseName)
{
    return LowerCase(element.TagName()) == lowerCaseName;
}

/// The index of the value among the words, or none after a warning.
template <class TEnum, size_t N>
void ReadEnum(TDOMElement element, std::string_view attribute, const std::array<std::string_view, N>& words,
              TEnum& value, std::string_view warning)
{
    const auto text = element.TryAttributeString(attribute);
    if (!text)
        return;
    const auto found = std::find(words.begin(), words.end(), *text);
    if (found == words.end())
        WritelnWarning("Tiled", fmt::runtime(warning), *text);
    else
        value = static_cast<TEnum>(found - words.begin());
}

/// Tiled writes "#RRGGBB", or "#AARRGGBB" with the alpha first.
TTarnColor ReadColor(std::string_view text)
{
    if (text.starts_with('#'))
        text.remove_prefix(1);
    if (text.size() == 8)
        return Vector4(HexToColorRGB(text.substr(2)), static_cast<float>(StrHexToInt(text.substr(0, 2))) / 255);
    return Vector4(HexToColorRGB(text), 1);
}

std::optional<TTarnColor> TryAttributeColor(TDOMElement element, std::string_view name)
{
    if (const auto text = element.TryAttributeString(name))
        return ReadColor(*text);
    return std::nullopt;
}

TMap::TProperties ReadProperties(TDOMElement element)
{
    TMap::TProperties properties;
    for (const TDOMElement property : element.ChildrenIterator())
        if (TagIs(property, "property"))
            properties.push_back({.Name = std::string(property.AttributeStringDef("name")),
                                  .Value = std::string(property.AttributeStringDef("value")),
                                  .Type = std::string(property.AttributeStringDef("type"))});
    return properties;
}

bool HasExtension(std::string_view url)
{
    return ExtractUriName(url).find('.') != std::string_view::npos;
}

class TTiledMapReader {
public:
    explicit TTiledMapReader(TMap& map) : FMap(map) {}

    /// The numbers of the map and its tilesets that were infinite, not a number or past the range of a float.
    const TNonFiniteCount& NonFiniteNumbers() const { return FNonFinite; }

    void ReadMap(TDOMElement element)
    {
        Check(TagIs(element, "map"), "Root element of TMX file must be <map>");
        FMap.Version = element.AttributeStringDef("version");
        ReadEnum(element, "orientation",
                 std::array<std::string_view, 4>{"orthogonal", "isometric", "staggered", "hexagonal"}, FMap.Orientation,
                 "Invalid orientation \"{}\" in Tiled map file (TMX)");
        FMap.Width = element.AttributeCardinalDef("width", 0);
        FMap.Height = element.AttributeCardinalDef("height", 0);
        FMap.TileWidth = element.AttributeCardinalDef("tilewidth", 0);
        FMap.TileHeight = element.AttributeCardinalDef("tileheight", 0);
        FMap.HexSideLength = element.AttributeCardinalDef("hexsidelength", 0);
        ReadEnum(element, "staggeraxis", std::array<std::string_view, 2>{"x", "y"}, FMap.StaggerAxis,
                 "Invalid staggeraxis \"{}\" in Tiled map file (TMX)");
        ReadEnum(element, "staggerindex", std::array<std::string_view, 2>{"odd", "even"}, FMap.StaggerIndex,
                 "Invalid staggerindex \"{}\" in Tiled map file (TMX)");
        if (const auto color = TryAttributeColor(element, "backgroundcolor"))
            FMap.BackgroundColor = *color;
        ReadEnum(element, "renderorder",
                 std::array<std::string_view, 4>{"right-down", "right-up", "left-down", "left-up"}, FMap.RenderOrder,
                 "Invalid renderOrder \"{}\" in Tiled map file (TMX)");

        FMap.Infinite = element.AttributeStringDef("infinite") == "1";

        for (const TDOMElement child : element.ChildrenIterator()) {
            if (TagIs(child, "tileset"))
                FMap.Tilesets.push_back(ReadTileset(child, FMap.BaseUrl));
            else if (TagIs(child, "properties"))
                FMap.Properties = ReadProperties(child);
            else
                ReadLayers(child, {});
        }
    }

private:
    /// What a group gives the layers inside it, composed from the groups around it.
    struct TGroupLook {
        TVector2 Offset;
        float Opacity = 1;
        TTarnColor Tint{1, 1, 1, 1};
        bool Visible = true;
    };

    /// A layer, or the layers of a group, of the map or of another group.
    void ReadLayers(TDOMElement element, const TGroupLook& group)
    {
        std::optional<TMap::TLayerKind> kind;
        if (TagIs(element, "layer"))
            kind = TMap::TLayerKind::Tiles;
        else if (TagIs(element, "objectgroup"))
            kind = TMap::TLayerKind::Objects;
        else if (TagIs(element, "imagelayer"))
            kind = TMap::TLayerKind::Image;
        if (kind) {
            TMap::TLayer layer = ReadLayer(element, *kind);
            layer.Offset += group.Offset;
            layer.Opacity *= group.Opacity;
            layer.Tint = layer.Tint * group.Tint;
            layer.Visible = layer.Visible && group.Visible;
            FMap.Layers.push_back(std::move(layer));
            return;
        }
        if (!TagIs(element, "group"))
            return;
        const TGroupLook inner{.Offset = group.Offset + ReadOffset(element),
                               .Opacity = group.Opacity * Number(element, "opacity", 1),
                               .Tint = group.Tint * ReadTint(element),
                               .Visible = group.Visible && element.AttributeStringDef("visible") != "0"};
        for (const TDOMElement child : element.ChildrenIterator()) {
            // Of a group as of a layer, they mean nothing to the picture.
            if (TagIs(child, "properties"))
                ReadProperties(child);
            else
                ReadLayers(child, inner);
        }
    }

    TVector2 ReadOffset(TDOMElement element)
    {
        ReadUnmovedParallax(element);
        return {Number(element, "offsetx", 0), Number(element, "offsety", 0)};
    }

    /// A layer of a parallax factor of 1 moves with the view, as every layer is drawn here: that factor is read. The
    /// view does not move another, which stays unread, so that the warning of what is not read names it.
    static void ReadUnmovedParallax(TDOMElement element)
    {
        for (const std::string_view name : {"parallaxx", "parallaxy"}) {
            std::optional<std::string_view> value;
            {
                const TXMLUncountedReads looking(element);
                value = element.TryAttributeString(name);
            }
            if (value && TryStrToFloatDot(*value) == 1.0)
                element.TryAttributeString(name);
        }
    }

    static TTarnColor ReadTint(TDOMElement element)
    {
        return TryAttributeColor(element, "tintcolor").value_or(TTarnColor(1, 1, 1, 1));
    }

    TMap::TTileset ReadTileset(TDOMElement element, const std::string& baseUrl)
    {
        TMap::TTileset tileset;
        tileset.FirstGid = element.AttributeCardinalDef("firstgid", tileset.FirstGid);
        if (const auto source = element.TryAttributeUrl("source", baseUrl)) {
            ReadTilesetFile(tileset, *source);
            return tileset;
        }
        ReadTilesetElement(tileset, element, baseUrl);
        return tileset;
    }

    void ReadTilesetFile(TMap::TTileset& tileset, const std::string& url)
    {
        if (std::find(FTilesetFiles.begin(), FTilesetFiles.end(), url) != FTilesetFiles.end() ||
            FTilesetFiles.size() >= MaxTilesetNesting)
            throw EError("Tileset \"{}\" refers to itself through its \"source\"", UrlInMessage(url));
        FTilesetFiles.push_back(url);
        const TScopeExit done([this] { FTilesetFiles.pop_back(); });
        // What the tileset's own file warns of is in that file.
        const TWarningSourceScope source(url);
        const TXMLDocument document = UrlReadXML(url);
        const TDOMElement root = document.DocumentElement();
        Check(TagIs(root, "tileset"), "Root element of TSX file must be <tileset>");
        tileset.Url = url;
        tileset.FirstGid = root.AttributeCardinalDef("firstgid", tileset.FirstGid);
        if (const auto source = root.TryAttributeUrl("source", url))
            ReadTilesetFile(tileset, *source);
        else
            ReadTilesetElement(tileset, root, url);
        WarnOfUnreadContent(document, "Tiled", TiledKnownNames);
    }

    void ReadTilesetElement(TMap::TTileset& tileset, TDOMElement element, const std::string& baseUrl)
    {
        tileset.Name = element.AttributeStringDef("name");
        tileset.TileWidth = element.AttributeCardinalDef("tilewidth", 0);
        tileset.TileHeight = element.AttributeCardinalDef("tileheight", 0);
        tileset.Spacing = element.AttributeCardinalDef("spacing", 0);
        tileset.Margin = element.AttributeCardinalDef("margin", 0);
        tileset.TileCount = element.AttributeCardinalDef("tilecount", 0);
        tileset.Columns = element.AttributeCardinalDef("columns", 0);
        ReadEnum(element, "objectalignment",
                 std::array<std::string_view, 10>{"unspecified", "topleft", "top", "topright", "left", "center",
                                                  "right", "bottomleft", "bottom", "bottomright"},
                 tileset.ObjectAlignment, "Invalid objectalignment \"{}\" in Tiled map file (TMX)");
        ReadEnum(element, "tilerendersize", std::array<std::string_view, 2>{"tile", "grid"}, tileset.TileRenderSize,
                 "Invalid tilerendersize \"{}\" in Tiled map file (TMX)");
        ReadEnum(element, "fillmode", std::array<std::string_view, 2>{"stretch", "preserve-aspect-fit"},
                 tileset.FillMode, "Invalid fillmode \"{}\" in Tiled map file (TMX)");

        std::vector<TMap::TTile> tiles;
        for (const TDOMElement child : element.ChildrenIterator()) {
            if (TagIs(child, "tileoffset"))
                tileset.TileOffset = {child.AttributeIntegerDef("x", 0), child.AttributeIntegerDef("y", 0)};
            else if (TagIs(child, "properties"))
                tileset.Properties = ReadProperties(child);
            else if (TagIs(child, "image"))
                tileset.Image = ReadImage(child, baseUrl);
            else if (TagIs(child, "tile"))
                tiles.push_back(ReadTile(child, baseUrl));
        }

        LoadImageSize(tileset.Image);
        if (tileset.Columns == 0 && tileset.Image.Url.empty()) {
            ReadImageCollection(tileset, tiles);
            LimitTileCount(tileset, tiles);
            IndexTiles(tileset, std::move(tiles));
            return;
        }
        if (tileset.Columns == 0 && tileset.TileWidth != 0)
            tileset.Columns = tileset.Image.Width / tileset.TileWidth;
        if (tileset.TileCount == 0 && tileset.TileHeight != 0)
            tileset.TileCount = tileset.Image.Height / tileset.TileHeight * tileset.Columns;
        LimitTileCount(tileset, tiles);
        IndexTiles(tileset, std::move(tiles));
    }

    /// Tiled counts the tiles of a collection, whose ids may leave gaps where tiles were removed: the ids decide.
    static void ReadImageCollection(TMap::TTileset& tileset, std::vector<TMap::TTile>& tiles)
    {
        for (TMap::TTile& tile : tiles) {
            LoadImageSize(tile.Image);
            if (tile.Id < MaxCollectionTileId)
                tileset.TileCount = std::max(tileset.TileCount, tile.Id + 1);
        }
    }

    /// A tile is made for every id below the count, which comes from the file: believe it only as far as the image
    /// and the tile elements can back it.
    static void LimitTileCount(TMap::TTileset& tileset, const std::vector<TMap::TTile>& tiles)
    {
        uint64_t backed = 0;
        const auto along = [&](uint32_t imageSize, uint32_t tileSize) -> uint64_t {
            const int64_t room = int64_t{imageSize} + tileset.Spacing - 2 * int64_t{tileset.Margin};
            return room <= 0 || tileSize == 0 ? 0
                                              : static_cast<uint64_t>(room) / (uint64_t{tileSize} + tileset.Spacing);
        };
        backed = along(tileset.Image.Width, tileset.TileWidth) * along(tileset.Image.Height, tileset.TileHeight);
        for (const TMap::TTile& tile : tiles)
            if (tile.Id < tileset.TileCount)
                backed = std::max<uint64_t>(backed, uint64_t{tile.Id} + 1);
        if (tileset.TileCount <= backed)
            return;
        WritelnWarning("Tiled", "Tileset \"{}\" claims {} tiles, but its image and tiles hold only {}", tileset.Name,
                       tileset.TileCount, backed);
        tileset.TileCount = static_cast<uint32_t>(backed);
    }

    /// Puts each tile at the index of its id, and fills the gaps with default tiles.
    static void IndexTiles(TMap::TTileset& tileset, std::vector<TMap::TTile> tiles)
    {
        // The count comes from the file: a slot is made only for ids that are there, the rest when the bytes are.
        std::vector<std::optional<TMap::TTile>> slots;
        for (TMap::TTile& tile : tiles) {
            if (tile.Id >= tileset.TileCount) {
                WritelnWarning("Tiled", "Tile id {} is outside of allowed range 0..{}", tile.Id,
                               int64_t{tileset.TileCount} - 1);
                continue;
            }
            if (tile.Id >= slots.size())
                slots.resize(tile.Id + 1);
            Check(!slots[tile.Id], "Multiple tiles have the same id");
            slots[tile.Id] = std::move(tile);
        }
        tileset.Tiles.clear();
        tileset.Tiles.reserve(tileset.TileCount);
        for (uint32_t id = 0; id < tileset.TileCount; ++id) {
            if (id < slots.size() && slots[id])
                tileset.Tiles.push_back(std::move(*slots[id]));
            else
                tileset.Tiles.push_back({.Id = id});
        }
    }

    TMap::TTile ReadTile(TDOMElement element, const std::string& baseUrl)
    {
        TMap::TTile tile;
        tile.Id = element.AttributeCardinalDef("id", 0);
        // Tiled 1.9 wrote it as "class".
        tile.Type = element.AttributeStringDef("type", element.AttributeStringDef("class"));
        if (const auto terrain = element.TryAttributeString("terrain")) {
            const std::vector<std::string_view> parts = SplitString(*terrain, ',');
            // Tiled leaves out the number of a corner that has no terrain.
            for (size_t i = 0; i < tile.Terrain.size(); ++i)
                tile.Terrain[i] = i < parts.size() && !parts[i].empty() ? StrToInt(parts[i]) : TMap::NoTerrain;
        }
        tile.Probability = Number(element, "probability", tile.Probability);
        // Of a tile of a collection, the part of its image that it shows.
        if (const auto width = element.TryAttributeCardinal("width"))
            tile.ImageRect.Width = *width;
        if (const auto height = element.TryAttributeCardinal("height"))
            tile.ImageRect.Height = *height;
        tile.ImageRect.Left = element.AttributeCardinalDef("x", 0);
        tile.ImageRect.Top = element.AttributeCardinalDef("y", 0);
        for (const TDOMElement child : element.ChildrenIterator()) {
            if (TagIs(child, "properties"))
                tile.Properties = ReadProperties(child);
            else if (TagIs(child, "image"))
                tile.Image = ReadImage(child, baseUrl);
            else if (TagIs(child, "animation"))
                tile.Animation = ReadAnimation(child);
            else if (TagIs(child, "objectgroup"))
                tile.ObjectGroup = std::make_unique<TMap::TLayer>(ReadLayer(child, TMap::TLayerKind::Objects));
        }
        return tile;
    }

    static std::vector<TMap::TFrame> ReadAnimation(TDOMElement element)
    {
        std::vector<TMap::TFrame> frames;
        for (const TDOMElement frame : element.ChildrenIterator())
            if (TagIs(frame, "frame"))
                frames.push_back({.TileId = frame.AttributeCardinalDef("tileid", 0),
                                  .DurationMs = frame.AttributeCardinalDef("duration", 0)});
        return frames;
    }

    TMap::TImage ReadImage(TDOMElement element, const std::string& baseUrl)
    {
        TMap::TImage image;
        image.Format = element.AttributeStringDef("format");
        if (const auto source = element.TryAttributeString("source")) {
            image.Url = CombineUri(baseUrl, *source);
            if (!HasExtension(*source) && !UriFileExists(image.Url))
                image.Url += ".png";
        }
        if (const auto trans = TryAttributeColor(element, "trans")) {
            image.Trans = trans->RGB();
            image.Keyed = true;
        }
        image.Width = element.AttributeCardinalDef("width", 0);
        image.Height = element.AttributeCardinalDef("height", 0);
        if (const auto data = element.TryChild("data"))
            image.Data = ReadLayerData(*data, CellCount(), FCells);
        return image;
    }

    static void LoadImageSize(TMap::TImage& image, std::string_view what = "tileset image")
    {
        if (image.Width != 0 || image.Height != 0 || image.Url.empty())
            return;
        WritelnLog("Tiled",
                   "Determining image size by loading it. It is more efficient to store image size in TMX file.");
        try {
            const auto loaded = LoadEncodedImage(image.Url);
            image.Width = loaded->Width();
            image.Height = loaded->Height();
        } catch (const EError& error) {
            WritelnWarning("Tiled", LoadFailureText(what, image.Url, error));
        }
    }

    TMap::TLayer ReadLayer(TDOMElement element, TMap::TLayerKind kind)
    {
        TMap::TLayer layer{.Kind = kind};
        if (const auto color = TryAttributeColor(element, "color"))
            layer.Color = color->RGB();
        layer.Id = element.AttributeCardinalDef("id", 0);
        layer.Name = element.AttributeStringDef("name");
        layer.Class = element.AttributeStringDef("class");
        layer.Opacity = Number(element, "opacity", 1);
        layer.Visible = element.AttributeStringDef("visible") != "0";
        layer.Locked = element.AttributeStringDef("locked") == "1";
        layer.Offset = ReadOffset(element);
        layer.Tint = ReadTint(element);
        if (kind == TMap::TLayerKind::Image) {
            layer.RepeatX = element.AttributeStringDef("repeatx") == "1";
            layer.RepeatY = element.AttributeStringDef("repeaty") == "1";
        }
        if (kind == TMap::TLayerKind::Objects)
            ReadEnum(element, "draworder", std::array<std::string_view, 2>{"index", "topdown"}, layer.DrawOrder,
                     "Invalid draworder \"{}\" in Tiled map file (TMX)");

        for (const TDOMElement child : element.ChildrenIterator()) {
            if (TagIs(child, "properties"))
                layer.Properties = ReadProperties(child);
            else if (TagIs(child, "data"))
                layer.Data = ReadLayerData(child, CellCount(), FCells);
            else if (kind == TMap::TLayerKind::Objects && TagIs(child, "object"))
                layer.Objects.push_back(ReadObject(child));
            else if (kind == TMap::TLayerKind::Image && TagIs(child, "image")) {
                layer.Image = ReadImage(child, FMap.BaseUrl);
                LoadImageSize(*layer.Image, "image");
            }
        }
        return layer;
    }

    uint64_t CellCount() const { return uint64_t{FMap.Width} * FMap.Height; }

    /// An object that names a template starts as the template's object, and what it gives itself overrides that.
    TMap::TObject ReadObject(TDOMElement element)
    {
        TMap::TObject object;
        if (const auto url = element.TryAttributeUrl("template", FMap.BaseUrl))
            if (const TMap::TObject* templateObject = Template(*url))
                object = *templateObject;
        object.Id = element.AttributeIntegerDef("id", object.Id);
        object.Name = element.AttributeStringDef("name", object.Name);
        object.Type = element.AttributeStringDef("type", element.AttributeStringDef("class", object.Type));
        object.Position = {Number(element, "x", object.Position.X), Number(element, "y", object.Position.Y)};
        object.Width = Number(element, "width", object.Width);
        object.Height = Number(element, "height", object.Height);
        object.Rotation = Number(element, "rotation", object.Rotation);
        object.Gid = element.AttributeCardinalDef("gid", object.Gid);
        if (const auto visible = element.TryAttributeString("visible"))
            object.Visible = *visible != "0";
        for (const TDOMElement child : element.ChildrenIterator()) {
            if (TagIs(child, "properties"))
                MergeProperties(object.Properties, ReadProperties(child));
            else if (TagIs(child, "point") || TagIs(child, "ellipse")) {
                // Its tag is all that it says.
                child.MarkRead();
                object.Primitive = TagIs(child, "point") ? TMap::TPrimitive::Point : TMap::TPrimitive::Ellipse;
            } else if (TagIs(child, "polygon") || TagIs(child, "polyline")) {
                object.Primitive = TagIs(child, "polygon") ? TMap::TPrimitive::Polygon : TMap::TPrimitive::Polyline;
                object.Points = ReadPoints(child.AttributeStringDef("points"));
            } else if (TagIs(child, "image"))
                object.Image = ReadImage(child, FMap.BaseUrl);
            else if (TagIs(child, "text"))
                object.Text = ReadText(child);
        }
        return object;
    }

    /// The object of a template file, read once however many objects name it; its tile is given as a tile of the
    /// map, whose tilesets gain the template's when they lack it. None, after a warning, when the file cannot be read.
    const TMap::TObject* Template(const std::string& url)
    {
        const auto [found, added] = FTemplates.try_emplace(url);
        // A reference outlives the rehashing of the table, which a template naming another would cause.
        std::optional<TMap::TObject>& entry = found->second;
        if (!added)
            return entry ? &*entry : nullptr;
        try {
            const TWarningSourceScope source(url);
            const TXMLDocument document = UrlReadXML(url);
            const TDOMElement root = document.DocumentElement();
            Check(TagIs(root, "template"), "Root element of a Tiled template must be <template>");
            const auto objectElement = root.TryChild("object");
            Check(objectElement.has_value(), "A Tiled template holds no <object>");
            TMap::TObject object;
            {
                // What the template's object names is relative to the template, not to the map.
                const std::string mapBaseUrl = std::exchange(FMap.BaseUrl, url);
                const TScopeExit restore([&] { FMap.BaseUrl = mapBaseUrl; });
                object = ReadObject(*objectElement);
            }
            if (object.Gid != 0)
                object.Gid = MapGid(object.Gid, root.TryChild("tileset"), url);
            WarnOfUnreadContent(document, "Tiled", TiledKnownNames);
            entry = std::move(object);
        } catch (const EError& error) {
            WritelnWarning("Tiled", LoadFailureText("object template", url, error));
        }
        return entry ? &*entry : nullptr;
    }

    /// A tile id of the template's own tileset, as an id of the map's tileset of the same file; the map gains the
    /// tileset when it has none such.
    uint32_t MapGid(uint32_t gid, std::optional<TDOMElement> tilesetElement, const std::string& templateUrl)
    {
        Check(tilesetElement.has_value(), "A Tiled template shows a tile but names no tileset");
        const uint32_t templateFirstGid = tilesetElement->AttributeCardinalDef("firstgid", 1);
        const uint32_t tileNumber = gid & TMap::GidTileNumberMask;
        Check(tileNumber >= templateFirstGid, "A Tiled template shows a tile that its tileset does not hold");
        const uint32_t id = tileNumber - templateFirstGid;

        const std::optional<std::string> source = tilesetElement->TryAttributeUrl("source", templateUrl);
        const auto same = std::find_if(FMap.Tilesets.begin(), FMap.Tilesets.end(),
                                       [&](const TMap::TTileset& mine) { return source && mine.Url == *source; });
        if (same != FMap.Tilesets.end())
            return (gid & ~TMap::GidTileNumberMask) | (same->FirstGid + id);

        TMap::TTileset tileset = ReadTileset(*tilesetElement, templateUrl);
        uint64_t next = 1;
        for (const TMap::TTileset& mine : FMap.Tilesets)
            next = std::max(next, uint64_t{mine.FirstGid} + std::max<uint32_t>(mine.TileCount, 1));
        Check(next + tileset.TileCount <= TMap::GidTileNumberMask, "Too many tiles in the Tiled map");
        tileset.FirstGid = static_cast<uint32_t>(next);
        FMap.Tilesets.push_back(std::move(tileset));
        return (gid & ~TMap::GidTileNumberMask) | (FMap.Tilesets.back().FirstGid + id);
    }

    /// Those given later take the place of earlier ones of the same name.
    static void MergeProperties(TMap::TProperties& properties, TMap::TProperties overriding)
    {
        for (TMap::TProperty& property : overriding) {
            const auto same = std::find_if(properties.begin(), properties.end(),
                                           [&](const TMap::TProperty& old) { return old.Name == property.Name; });
            if (same != properties.end())
                *same = std::move(property);
            else
                properties.push_back(std::move(property));
        }
    }

    TMap::TText ReadText(TDOMElement element)
    {
        TMap::TText text{.Content = std::string(element.TextData())};
        text.FontFamily = element.AttributeStringDef("fontfamily", text.FontFamily);
        text.PixelSize = Number(element, "pixelsize", text.PixelSize);
        text.Wrap = element.AttributeStringDef("wrap") == "1";
        if (const auto color = TryAttributeColor(element, "color"))
            text.Color = *color;
        text.Bold = element.AttributeStringDef("bold") == "1";
        text.Italic = element.AttributeStringDef("italic") == "1";
        ReadEnum(element, "halign", std::array<std::string_view, 4>{"left", "center", "right", "justify"},
                 text.HorizontalAlign, "Invalid halign \"{}\" in Tiled map file (TMX)");
        ReadEnum(element, "valign", std::array<std::string_view, 3>{"top", "center", "bottom"}, text.VerticalAlign,
                 "Invalid valign \"{}\" in Tiled map file (TMX)");
        return text;
    }

    std::vector<TVector2> ReadPoints(std::string_view text)
    {
        std::vector<TVector2> points;
        for (const std::string_view pair : CreateTokens(text, ' ')) {
            const std::vector<std::string_view> parts = SplitString(pair, ',');
            if (parts.size() != 2)
                throw EError("Unexpected vector format in Tiled map: {}", pair);
            points.push_back({static_cast<float>(StrToFloatDotOrNonFinite(parts[0])),
                              static_cast<float>(StrToFloatDotOrNonFinite(parts[1]))});
        }
        FNonFinite.ReadAsZero += ZeroNonFinite(points);
        return points;
    }

    /// A number of an attribute. One that is infinite, not a number or past the range of a float keeps the default,
    /// which is 0 but where 0 would hide what it sets (an opacity, the size of a text), and is counted.
    float Number(TDOMElement element, std::string_view name, float byDefault)
    {
        const auto text = element.TryAttributeString(name);
        const auto value = text ? TryStrToFloatDotOrNonFinite(Trim(*text)) : std::nullopt;
        if (!value)
            return element.AttributeSingleDef(name, byDefault);
        if (const auto number = static_cast<float>(*value); std::isfinite(number))
            return number;
        FNonFinite.KeepDefault(byDefault);
        return byDefault;
    }

    TMap& FMap;
    TTiledCellBudget FCells;
    TNonFiniteCount FNonFinite;
    /// The TSX files being read, to stop at one that names itself.
    std::vector<std::string> FTilesetFiles;
    /// By URL; none for a file that could not be read.
    std::unordered_map<std::string, std::optional<TMap::TObject>> FTemplates;
};

} // namespace

TTarnTiledMapData ReadTiledMap(std::string bytes, const std::string& baseUrl)
{
    TTarnTiledMapData map;
    map.BaseUrl = UriDeleteAnchor(baseUrl);
    const TXMLDocument document = ReadXMLFile(std::move(bytes));
    TTiledMapReader reader(map);
    reader.ReadMap(document.DocumentElement());
    WarnOfNonFinite("Tiled", reader.NonFiniteNumbers());
    WarnOfUnreadContent(document, "Tiled", TiledKnownNames);
    return map;
}

TTarnTiledMapData ReadTiledMap(std::string_view url)
{
    const TStreamOptions options =
        UriMimeTypeInfo(url).Gzipped ? TStreamOptions{TStreamOption::soGzip} : TStreamOptions{};
    return ReadTiledMap(Download(UriDeleteAnchor(url), options), std::string(url));
}

} // namespace tarn
