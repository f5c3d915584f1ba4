#include "formats/tiled/TiledMapConverter.h"

#include "base/Log.h"
#include "base/SaidOnce.h"
#include "base/text/Strings.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"
#include "formats/ImportedGraph.h"
#include "formats/tiled/TilesetSpacing.h"
#include "images/ImageFiles.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/environmentaleffects/BackgroundNode.h"
#include "x3d/nodes/geometry2d/FlatGeometries.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/interpolation/ListInterpolators.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/text/FontStyleNode.h"
#include "x3d/nodes/text/TextMesh.h"
#include "x3d/nodes/text/TextNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <unordered_map>

namespace tarn {
namespace {

using TMap = TTarnTiledMapData;
using TQuadCorners = std::array<TVector2, 4>;

/// Of the outline of an ellipse object: smooth at the sizes that maps give them.
constexpr size_t EllipseSegments = 48;

/// The quads of one shape, gathered before they are given to its nodes.
struct TQuads {
    TNodePtr<TCoordinateNode> Coord;
    TNodePtr<TTextureCoordinateNode> TexCoord;
    std::vector<TVector3> Points;
    std::vector<TVector2> TexPoints;

    void Flush()
    {
        Coord->FdPoint.SetValue(std::move(Points));
        TexCoord->FdPoint.SetValue(std::move(TexPoints));
    }
};

struct TFlips {
    bool Horizontal = false;
    bool Vertical = false;
    bool Diagonal = false;
};

/// The cells of a layer that show one animated tile. Their key values are made once the layer is complete, since each
/// cell adds to every key.
struct TAnimatedCells {
    TQuads Quads;
    TNodePtr<TCoordinateInterpolator2DNode> Interpolator;
    const TMap::TTileset* Tileset = nullptr;
    const std::vector<TMap::TFrame>* Frames = nullptr;
    uint64_t CycleIntervalMs = 0;
    std::vector<TFlips> Cells;
};

/// Where the tiles lie in the image that a tileset's texture shows, in pixels.
struct TTilesetImageLayout {
    uint32_t Margin = 0;
    uint32_t Spacing = 0;
    uint32_t Width = 0;
    uint32_t Height = 0;
};

/// What the shapes of a tileset share.
struct TTilesetNodes {
    TNodePtr<TAppearanceNode> Appearance;
    TNodePtr<TAbstractTexture2DNode> Texture;
    TTilesetImageLayout Layout;
};

/// Where a tile's picture comes from: the tileset's image, or in a collection the tile's own.
struct TTileImage {
    const TTilesetNodes* Nodes = nullptr;
    TQuadCorners Corners;
    TVector2 Size;
};

/// How a layer changes the colours of its images: the tint multiplies them, alpha included, with the opacity.
struct TLook {
    TVector3 Tint{1, 1, 1};
    float Alpha = 1;

    bool Plain() const { return Tint == TVector3(1, 1, 1) && Alpha == 1; }
    auto Key() const { return std::tuple(Tint.X, Tint.Y, Tint.Z, Alpha); }
};

TLook LayerLook(const TMap::TLayer& layer)
{
    return {layer.Tint.RGB(), layer.Tint.W * layer.Opacity};
}

/// The corners of a rectangle of an image, in pixels with y downward, from the lower-left one counter-clockwise.
/// The rectangle is first shrunk by the border, which keeps the sampling inside it.
TQuadCorners ImageCorners(float left, float top, float width, float height, float imageWidth, float imageHeight,
                          float border)
{
    const auto shrink = [border](float& start, float& size) {
        const float inset = std::min(border, size / 2);
        start += inset;
        size -= 2 * inset;
    };
    shrink(left, width);
    shrink(top, height);

    const float u0 = left / imageWidth;
    const float u1 = u0 + width / imageWidth;
    const float v0 = 1 - top / imageHeight - height / imageHeight;
    const float v1 = v0 + height / imageHeight;
    return {TVector2(u0, v0), TVector2(u1, v0), TVector2(u1, v1), TVector2(u0, v1)};
}

TQuadCorners Flipped(TQuadCorners t, TFlips flips)
{
    if (flips.Diagonal)
        std::swap(t[0], t[2]);
    if (flips.Horizontal) {
        std::swap(t[0], t[1]);
        std::swap(t[2], t[3]);
    }
    if (flips.Vertical) {
        std::swap(t[0], t[3]);
        std::swap(t[1], t[2]);
    }
    return t;
}

TNodePtr<TShapeNode> QuadShape(const std::vector<TVector3>& points, const TQuadCorners& corners,
                               TAppearanceNode& appearance)
{
    auto coord = MakeNode<TCoordinateNode>();
    coord->FdPoint.SetValue(points);
    auto texCoord = MakeNode<TTextureCoordinateNode>();
    texCoord->FdPoint.SetValue(std::vector<TVector2>(corners.begin(), corners.end()));
    auto quadSet = MakeNode<TQuadSetNode>();
    quadSet->SetCoord(coord);
    quadSet->SetTexCoord(texCoord);
    return MakeShape(*quadSet, appearance);
}

/// The X3D family nearest to a font that Tiled names.
TX3DFontFamily FontFamily(std::string_view name)
{
    const std::string lower = LowerCase(name);
    if (lower.find("mono") != std::string::npos || lower.find("courier") != std::string::npos)
        return TX3DFontFamily::ffTypeWriter;
    if (lower.find("serif") != std::string::npos && lower.find("sans") == std::string::npos)
        return TX3DFontFamily::ffSerif;
    return TX3DFontFamily::ffSans;
}

uint64_t AnimationDuration(const std::vector<TMap::TFrame>& frames)
{
    uint64_t sum = 0;
    for (const TMap::TFrame& frame : frames)
        sum += frame.DurationMs;
    return sum;
}

/// The cells that show a tile which their tileset lacks. A map may have thousands of them, as when its tileset lost
/// tiles: the user reads one warning for each tile, with where it is first shown.
class TInvalidTiles {
public:
    void Add(const TMap::TTileset& tileset, uint32_t frame, TVector2Integer position)
    {
        const auto [entry, isNew] = FIndex.try_emplace({&tileset, frame}, FTiles.size());
        if (isNew)
            FTiles.push_back({&tileset, frame});
        TTile& tile = FTiles[entry->second];
        if (tile.Positions.size() < ShownPositions)
            tile.Positions.push_back(position);
        ++tile.Count;
    }

    void Warn() const
    {
        for (const TTile& tile : FTiles) {
            std::string positions;
            for (const TVector2Integer& position : tile.Positions)
                positions += FormatDot("{}({} {})", positions.empty() ? "" : ", ", position.X, position.Y);
            if (tile.Count > tile.Positions.size())
                positions += FormatDot(" and {} more", tile.Count - tile.Positions.size());
            // Only the file that holds the tileset can be mended.
            const std::string file =
                tile.Tileset->Url.empty()
                    ? FormatDot("the tileset \"{}\" in the map", tile.Tileset->Name)
                    : FormatDot("your \".tsx\" file \"{}\"", UrlDecode(ExtractUriName(tile.Tileset->Url)));
            WritelnWarning("Tiled",
                           "Invalid tile index {} requested to be shown at {} {}. This may happen if {} has "
                           "incorrect (outdated, too small) \"tilecount\".",
                           tile.Frame, tile.Count == 1 ? "map position" : FormatDot("{} map positions:", tile.Count),
                           positions, file);
        }
    }

private:
    static constexpr size_t ShownPositions = 3;

    struct TTile {
        const TMap::TTileset* Tileset;
        uint32_t Frame;
        std::vector<TVector2Integer> Positions;
        size_t Count = 0;
    };

    struct TKeyHash {
        size_t operator()(const std::pair<const TMap::TTileset*, uint32_t>& key) const
        {
            return std::hash<const void*>()(key.first) * 31 + key.second;
        }
    };

    std::vector<TTile> FTiles;
    std::unordered_map<std::pair<const TMap::TTileset*, uint32_t>, size_t, TKeyHash> FIndex;
};

class TTiledMapConverter {
public:
    TTiledMapConverter(TMap& map, const TTiledConversionOptions& options)
        : FMap(map), FOptions(options), FRoot(MakeImportedRoot(map.BaseUrl)),
          FMapNode(MakeNode<TTransformNode>({}, map.BaseUrl))
    {
        FRoot->FdChildren.Add(FMapNode);
    }

    TNodePtr<TX3DRootNode> Convert()
    {
        for (const TMap::TTileset& tileset : FMap.Tilesets)
            PrepareTileset(tileset);
        if (FMap.BackgroundColor.W > 0) {
            auto background = MakeNode<TBackgroundNode>({}, BaseUrl());
            background->SetSkyColor({FMap.BackgroundColor.RGB()});
            background->SetTransparency(1 - FMap.BackgroundColor.W);
            FRoot->FdChildren.Insert(0, background);
        }

        float z = 0;
        for (size_t i = 0; i < FMap.Layers.size(); ++i) {
            TMap::TLayer& layer = FMap.Layers[i];
            if (!layer.Visible || (i < FOptions.Layers.size() && !FOptions.Layers[i]))
                continue;
            const auto transform = MakeNode<TTransformNode>({}, BaseUrl());
            const auto layerSwitch = MakeNode<TSwitchNode>({}, BaseUrl());
            layerSwitch->SetWhichChoice(0);
            layerSwitch->FdChildren.Add(transform);
            layer.SwitchNode.Set(layerSwitch.Get());
            if (layer.Kind == TMap::TLayerKind::Objects)
                ConvertObjects(layer, i, *transform);
            else if (layer.Kind == TMap::TLayerKind::Image)
                ConvertImage(layer, *transform);
            else
                ConvertTiles(layer, i, *transform);
            FMapNode->FdChildren.Add(layerSwitch);
            transform->SetTranslation({layer.Offset.X, -layer.Offset.Y, z});
            z += FOptions.LayersZDistance;
        }
        FInvalidTiles.Warn();
        if (FUnturnedTiles != 0)
            WritelnWarning("Tiled", "{} {} of the hexagonal map turned by 120 degrees {} shown unturned",
                           FUnturnedTiles, FUnturnedTiles == 1 ? "tile" : "tiles", FUnturnedTiles == 1 ? "is" : "are");
        return FRoot;
    }

private:
    const std::string& BaseUrl() const { return FRoot->BaseUrl(); }

    void PrepareTileset(const TMap::TTileset& tileset)
    {
        if (tileset.TileCount == 0 || (tileset.Columns == 0 && !tileset.ImageCollection())) {
            WritelnWarning("Tiled", "Empty Tileset");
            return;
        }
        // Each tile of a collection gets its texture when it is first shown.
        if (tileset.ImageCollection())
            return;
        TTilesetNodes nodes{.Layout = {tileset.Margin, tileset.Spacing, tileset.Image.Width, tileset.Image.Height}};
        TNodePtr<TAbstractTexture2DNode> texture =
            FOptions.ForceTilesetSpacing ? SpacedTexture(tileset, nodes.Layout) : nullptr;
        if (!texture)
            texture = ImageTexture(tileset.Image);
        else if (tileset.Image.Keyed && FUnkeyedSaid.First())
            WritelnWarning("Tiled",
                           "The colour that the image \"{}\" makes transparent is shown as it is, as "
                           "the tiles are given spacing",
                           UrlInMessage(tileset.Image.Url));
        SetTileTextureProperties(*texture);
        nodes.Appearance = MakeNode<TAppearanceNode>(tileset.Name, BaseUrl());
        nodes.Appearance->SetTexture(texture);
        nodes.Texture = std::move(texture);
        FTilesets[&tileset] = std::move(nodes);
    }

    static void SetTileTextureProperties(TAbstractTexture2DNode& texture)
    {
        auto properties = MakeNode<TTexturePropertiesNode>();
        properties->SetGuiTexture(true);
        texture.SetTextureProperties(properties);
    }

    /// Of an image that makes a colour transparent, the image itself is kept in the graph, made transparent there,
    /// unless it cannot be read: then its file is named as that of any other image.
    TNodePtr<TAbstractTexture2DNode> ImageTexture(const TMap::TImage& image) const
    {
        if (image.Keyed) {
            try {
                std::unique_ptr<TTarnImage> loaded = LoadImage(image.Url, {TTarnImageClass::RGBAlpha});
                auto& pixels = dynamic_cast<TRGBAlphaImage&>(*loaded);
                pixels.AlphaDecide(Vector3Byte(image.Trans), 0, 0, 255);
                auto texture = MakeNode<TPixelTextureNode>({}, BaseUrl());
                texture->FdImage.SetValue(std::move(loaded));
                return texture;
            } catch (const EError& error) {
                WritelnWarning("Tiled", LoadFailureText("image", image.Url, error));
            }
        }
        auto texture = MakeNode<TImageTextureNode>({}, BaseUrl());
        texture->SetUrl({UrlFromModel(BaseUrl(), image.Url)});
        return texture;
    }

    /// The picture of a tile; none for a tile of a collection that has no image.
    std::optional<TTileImage> TileImage(const TMap::TTileset& tileset, uint32_t id)
    {
        if (!tileset.ImageCollection()) {
            const TTilesetNodes& nodes = FTilesets.at(&tileset);
            return TTileImage{
                .Nodes = &nodes,
                .Corners = TextureCorners(tileset, id),
                .Size = TVector2(static_cast<float>(tileset.TileWidth), static_cast<float>(tileset.TileHeight))};
        }
        const TMap::TTile& tile = tileset.Tiles.at(id);
        if (tile.Image.Url.empty())
            return std::nullopt;
        auto [found, added] = FTileImages.try_emplace(&tile);
        TTilesetNodes& nodes = found->second;
        if (added) {
            auto texture = ImageTexture(tile.Image);
            SetTileTextureProperties(*texture);
            nodes.Appearance = MakeNode<TAppearanceNode>({}, BaseUrl());
            nodes.Appearance->SetTexture(texture);
            nodes.Texture = std::move(texture);
            nodes.Layout = {0, 0, tile.Image.Width, tile.Image.Height};
        }
        // Of an image whose size is unknown the whole is shown, in the size of the tileset's tiles.
        const bool sized = tile.Image.Width != 0 && tile.Image.Height != 0;
        if (!sized)
            return TTileImage{
                .Nodes = &nodes,
                .Corners = ImageCorners(0, 0, 1, 1, 1, 1, 0),
                .Size = TVector2(static_cast<float>(tileset.TileWidth), static_cast<float>(tileset.TileHeight))};
        // The tile may show a part of its image, which lies inside it.
        const TMap::TImageRect& rect = tile.ImageRect;
        const uint32_t left = std::min(rect.Left, tile.Image.Width - 1);
        const uint32_t top = std::min(rect.Top, tile.Image.Height - 1);
        const TVector2 size(
            static_cast<float>(std::min(rect.Width.value_or(tile.Image.Width), tile.Image.Width - left)),
            static_cast<float>(std::min(rect.Height.value_or(tile.Image.Height), tile.Image.Height - top)));
        return TTileImage{.Nodes = &nodes,
                          .Corners = ImageCorners(static_cast<float>(left), static_cast<float>(top), size.X, size.Y,
                                                  static_cast<float>(tile.Image.Width),
                                                  static_cast<float>(tile.Image.Height), Border()),
                          .Size = size};
    }

    float Border() const { return FOptions.SmoothScalingSafeBorder ? 0.51f : 0.01f; }

    /// The appearance of a tile's picture in a layer of this look.
    TAppearanceNode& LookedAppearance(const TTilesetNodes& nodes, const TLook& look)
    {
        if (look.Plain())
            return *nodes.Appearance;
        TNodePtr<TAppearanceNode>& appearance = FLookedAppearances[{nodes.Appearance.Get(), look.Key()}];
        if (!appearance) {
            appearance = MakeNode<TAppearanceNode>({}, BaseUrl());
            appearance->SetTexture(nodes.Texture);
            appearance->SetMaterial(LookMaterial(look));
        }
        return *appearance;
    }

    static TNodePtr<TUnlitMaterialNode> LookMaterial(const TLook& look)
    {
        auto material = MakeNode<TUnlitMaterialNode>();
        material->SetEmissiveColor(look.Tint);
        material->SetTransparency(1 - std::clamp(look.Alpha, 0.0f, 1.0f));
        return material;
    }

    /// The rebuilt image is kept in the graph, so that it outlives the texture's unloading and is saved with the
    /// model. Null, and the layout untouched, when the image cannot be rebuilt.
    TNodePtr<TAbstractTexture2DNode> SpacedTexture(const TMap::TTileset& tileset, TTilesetImageLayout& layout) const
    {
        TSpacedTilesetImage spaced;
        try {
            spaced = AddTilesetSpacing(tileset);
        } catch (const EError& error) {
            WritelnWarning("Tiled", "Cannot add spacing to the tileset \"{}\": {}", tileset.Name, ExceptMessage(error));
            return nullptr;
        }
        layout = {spaced.Margin, spaced.Spacing, spaced.Image->Width(), spaced.Image->Height()};
        auto texture = MakeNode<TPixelTextureNode>({}, BaseUrl());
        texture->FdImage.SetValue(std::move(spaced.Image));
        return texture;
    }

    static TQuads MakeShape(TAppearanceNode& appearance, TTransformNode& transform)
    {
        TQuads quads{.Coord = MakeNode<TCoordinateNode>(), .TexCoord = MakeNode<TTextureCoordinateNode>()};
        auto quadSet = MakeNode<TQuadSetNode>();
        quadSet->SetCoord(quads.Coord);
        quadSet->SetTexCoord(quads.TexCoord);
        transform.FdChildren.Add(tarn::MakeShape(*quadSet, appearance));
        return quads;
    }

    /// The corners of tile `id` in the tileset's image, from the lower-left one counter-clockwise, before flips.
    TQuadCorners TextureCorners(const TMap::TTileset& tileset, uint32_t id) const
    {
        float width = static_cast<float>(tileset.TileWidth);
        float height = static_cast<float>(tileset.TileHeight);
        float left = 0;
        float top = 0;
        float imageWidth = 1;
        float imageHeight = 1;
        if (id < tileset.TileCount) {
            const TTilesetImageLayout& image = FTilesets.at(&tileset).Layout;
            const uint32_t column = id % tileset.Columns;
            const uint32_t row = id / tileset.Columns;
            left = static_cast<float>(image.Margin + column * (tileset.TileWidth + image.Spacing));
            top = static_cast<float>(image.Margin + row * (tileset.TileHeight + image.Spacing));
            imageWidth = static_cast<float>(image.Width);
            imageHeight = static_cast<float>(image.Height);
        } else {
            WritelnWarning("Tiled", "Invalid frame id {}", id);
        }

        return ImageCorners(left, top, width, height, imageWidth, imageHeight, Border());
    }

    TQuadCorners FlippedTextureCorners(const TMap::TTileset& tileset, uint32_t id, TFlips flips) const
    {
        return Flipped(TextureCorners(tileset, id), flips);
    }

    /// The cells of a layer in drawing order, which matters where tiles are larger than the cells: by rows from the
    /// top, each from the left, unless an orthogonal map orders them otherwise. Those of an infinite map lie in
    /// chunks, which may overlap the rows of others.
    struct TPlacedGid {
        TVector2Integer Tile;
        uint32_t Gid = 0;
    };

    std::vector<TPlacedGid> LayerCells(const TMap::TData& data) const
    {
        std::vector<TPlacedGid> cells;
        if (FMap.Width != 0) {
            const size_t count =
                static_cast<size_t>(std::min<uint64_t>(uint64_t{FMap.Width} * FMap.Height, data.Gids.size()));
            for (size_t index = 0; index < count; ++index)
                if (data.Gids[index] != 0)
                    cells.push_back({TVector2Integer(static_cast<int32_t>(index % FMap.Width),
                                                     static_cast<int32_t>(FMap.Height - 1 - index / FMap.Width)),
                                     data.Gids[index]});
        }
        const bool orthogonal = FMap.Orientation == TMap::TOrientation::Orthogonal;
        const bool up = orthogonal && (FMap.RenderOrder == TMap::TRenderOrder::RightUp ||
                                       FMap.RenderOrder == TMap::TRenderOrder::LeftUp);
        const bool left = orthogonal && (FMap.RenderOrder == TMap::TRenderOrder::LeftDown ||
                                         FMap.RenderOrder == TMap::TRenderOrder::LeftUp);
        if (data.Chunks.empty() && !up && !left)
            return cells;
        for (const TMap::TChunk& chunk : data.Chunks)
            for (size_t index = 0; index < chunk.Gids.size(); ++index)
                if (chunk.Gids[index] != 0)
                    cells.push_back({FMap.ChunkTile(chunk, index), chunk.Gids[index]});
        std::stable_sort(cells.begin(), cells.end(), [up, left](const TPlacedGid& a, const TPlacedGid& b) {
            if (a.Tile.Y != b.Tile.Y)
                return up ? a.Tile.Y < b.Tile.Y : a.Tile.Y > b.Tile.Y;
            return left ? a.Tile.X > b.Tile.X : a.Tile.X < b.Tile.X;
        });
        return cells;
    }

    void ConvertTiles(const TMap::TLayer& layer, size_t layerIndex, TTransformNode& transform)
    {
        if (!layer.Data)
            return;
        std::unordered_map<const TAppearanceNode*, TQuads> appearanceQuads;
        std::map<const TMap::TTile*, TAnimatedCells> animations;
        std::map<uint64_t, TNodePtr<TTimeSensorNode>> timeSensors;
        const TLook look = LayerLook(layer);

        const std::vector<TPlacedGid> cells = LayerCells(*layer.Data);
        // The depths stay below 1, so that the layer above lies over every tile of this one.
        const float depthStep = 1 / std::max(static_cast<float>(FMap.Width) * static_cast<float>(FMap.Height),
                                             static_cast<float>(cells.size()));
        float depth = 0;
        for (const TPlacedGid& placed : cells) {
            const auto cell = FMap.GidCell(placed.Gid);
            if (!cell)
                continue;
            const TMap::TTileset& tileset = *cell->Tileset;
            const TVector2Integer tile = placed.Tile;
            if (tileset.Columns == 0 && !tileset.ImageCollection()) {
                // Of the tileset, whichever cells show it.
                if (FSkippedTilesets.First(&tileset))
                    WritelnWarning(
                        "Tiled",
                        "Tileset \"{}\" has zero columns, likely because the tileset does not specify the image "
                        "with all tiles packed. This is not supported now, skipping the tileset.",
                        tileset.Name);
                continue;
            }
            if (cell->Frame >= tileset.TileCount || (!tileset.ImageCollection() && !FTilesets.contains(&tileset))) {
                FInvalidTiles.Add(tileset, cell->Frame, tile);
                continue;
            }
            const std::optional<TTileImage> image = TileImage(tileset, cell->Frame);
            if (!image)
                continue;
            depth += depthStep;
            FUnturnedTiles += cell->HexagonalTurn ? 1 : 0;

            const TFlips flips{cell->HorizontalFlip, cell->VerticalFlip, cell->DiagonalFlip};
            const TMap::TTile& definition = tileset.Tiles[cell->Frame];
            // The frames of a collection are other images, which texture coordinates cannot switch between.
            const uint64_t duration = tileset.ImageCollection() ? 0 : AnimationDuration(definition.Animation);
            if (tileset.ImageCollection() && !definition.Animation.empty() && FUnanimatedTiles.First(&definition))
                WritelnWarning("Tiled", "Tile {} of the tileset \"{}\" of separate images is shown unanimated",
                               definition.Id, tileset.Name);
            TAppearanceNode& appearance = LookedAppearance(*image->Nodes, look);
            TQuads* quads = nullptr;
            if (duration != 0) {
                TAnimatedCells& animated = animations[&definition];
                if (!animated.Interpolator)
                    StartAnimation(animated, tileset, appearance, definition, layerIndex, duration, timeSensors,
                                   transform, transform);
                animated.Cells.push_back(flips);
                quads = &animated.Quads;
            } else {
                auto [found, added] = appearanceQuads.try_emplace(&appearance);
                if (added)
                    found->second = MakeShape(appearance, transform);
                quads = &found->second;
            }

            const TVector2 cellLowerLeft =
                FMap.TileRenderPosition(tile) +
                TVector2(static_cast<float>(tileset.TileOffset.X), -static_cast<float>(tileset.TileOffset.Y));
            auto [lowerLeft, size] =
                tileset.TileRenderSize == TMap::TTileRenderSize::Grid
                    ? Fitted(tileset, cellLowerLeft,
                             TVector2(static_cast<float>(FMap.TileWidth), static_cast<float>(FMap.TileHeight)),
                             image->Size)
                    : std::pair(cellLowerLeft, image->Size);
            // A tile flipped across its diagonal is turned a quarter: one that is not square stands as tall as it was
            // wide, on the bottom of its place and in the middle of its width.
            if (flips.Diagonal) {
                lowerLeft.X += (size.X - size.Y) / 2;
                size = TVector2(size.Y, size.X);
            }
            const TVector2 upperRight = lowerLeft + size;
            quads->Points.insert(quads->Points.end(),
                                 {TVector3(lowerLeft.X, lowerLeft.Y, depth), TVector3(upperRight.X, lowerLeft.Y, depth),
                                  TVector3(upperRight.X, upperRight.Y, depth),
                                  TVector3(lowerLeft.X, upperRight.Y, depth)});
            const TQuadCorners corners = Flipped(image->Corners, flips);
            quads->TexPoints.insert(quads->TexPoints.end(), corners.begin(), corners.end());
        }

        for (auto& [appearance, quads] : appearanceQuads)
            quads.Flush();
        for (auto& [tile, animated] : animations)
            FinishAnimation(animated);
    }

    /// The shape goes into `shapeParent`, the rest of the animation into the layer's transform.
    void StartAnimation(TAnimatedCells& animated, const TMap::TTileset& tileset, TAppearanceNode& appearance,
                        const TMap::TTile& definition, size_t layerIndex, uint64_t duration,
                        std::map<uint64_t, TNodePtr<TTimeSensorNode>>& timeSensors, TTransformNode& transform,
                        TTransformNode& shapeParent)
    {
        animated.Quads = MakeShape(appearance, shapeParent);
        animated.Tileset = &tileset;
        animated.Frames = &definition.Animation;
        animated.CycleIntervalMs = duration;
        animated.Interpolator = MakeNode<TCoordinateInterpolator2DNode>({}, BaseUrl());
        animated.Interpolator->SetInterpolation(TInterpolation::inStep);

        TNodePtr<TTimeSensorNode>& timeSensor = timeSensors[duration];
        if (!timeSensor) {
            timeSensor = MakeNode<TTimeSensorNode>(FormatDot("TimeSensor_{}_{}", layerIndex, duration), BaseUrl());
            timeSensor->SetCycleInterval(static_cast<double>(duration) / 1000);
            timeSensor->SetLoop(true);
            transform.FdChildren.Add(timeSensor);
        }
        transform.FdChildren.Add(animated.Interpolator);
        AddRoute(transform, timeSensor->EventFraction_changed, animated.Interpolator->EventSet_fraction);
        AddRoute(transform, animated.Interpolator->EventValue_changed, animated.Quads.TexCoord->FdPoint);
    }

    void FinishAnimation(TAnimatedCells& animated) const
    {
        std::vector<float> keys;
        std::vector<TVector2> values;
        values.reserve(animated.Frames->size() * animated.Cells.size() * 4);
        uint64_t start = 0;
        for (const TMap::TFrame& frame : *animated.Frames) {
            keys.push_back(
                static_cast<float>(static_cast<double>(start) / static_cast<double>(animated.CycleIntervalMs)));
            start += frame.DurationMs;
            for (const TFlips flips : animated.Cells) {
                const TQuadCorners corners = FlippedTextureCorners(*animated.Tileset, frame.TileId, flips);
                values.insert(values.end(), corners.begin(), corners.end());
            }
        }
        animated.Interpolator->FdKey.SetValue(std::move(keys));
        animated.Interpolator->FdKeyValue.SetValue(std::move(values));
        animated.Quads.Flush();
    }

    /// The image is placed at the layer's offset from the map's top-left corner, and repeated so as to cover the
    /// map along the axes that the layer asks.
    void ConvertImage(const TMap::TLayer& layer, TTransformNode& transform)
    {
        if (!layer.Image || layer.Image->Url.empty() || layer.Image->Width == 0 || layer.Image->Height == 0)
            return;
        const TMap::TImage& image = *layer.Image;
        const float width = static_cast<float>(image.Width);
        const float height = static_cast<float>(image.Height);
        const float top = FMap.PixelTop();
        // In image sizes from the image's place: the copies cover the map along the axes that repeat.
        const auto span = [](bool repeat, float start, float end, float size) {
            return repeat && end > start ? std::pair<float, float>(start / size, end / size)
                                         : std::pair<float, float>(0, 1);
        };
        const auto [left, right] = span(layer.RepeatX, -layer.Offset.X, MapPixelWidth() - layer.Offset.X, width);
        const auto [down, up] = span(layer.RepeatY, -layer.Offset.Y, top - layer.Offset.Y, height);

        auto texture = ImageTexture(image);
        auto properties = MakeNode<TTexturePropertiesNode>();
        properties->SetGuiTexture(true);
        properties->SetBoundaryModeS(layer.RepeatX ? TBoundaryMode::bmRepeat : TBoundaryMode::bmClampToEdge);
        properties->SetBoundaryModeT(layer.RepeatY ? TBoundaryMode::bmRepeat : TBoundaryMode::bmClampToEdge);
        texture->SetTextureProperties(properties);
        auto appearance = MakeNode<TAppearanceNode>({}, BaseUrl());
        appearance->SetTexture(texture);
        const TLook look = LayerLook(layer);
        if (!look.Plain())
            appearance->SetMaterial(LookMaterial(look));

        const float x0 = left * width;
        const float x1 = right * width;
        const float y0 = top - up * height;
        const float y1 = top - down * height;
        // The image's top edge is at v = 1; the copies below it count down from there.
        const TQuadCorners corners{TVector2(left, 1 - up), TVector2(right, 1 - up), TVector2(right, 1 - down),
                                   TVector2(left, 1 - down)};
        transform.FdChildren.Add(
            QuadShape({TVector3(x0, y0, 0), TVector3(x1, y0, 0), TVector3(x1, y1, 0), TVector3(x0, y1, 0)}, corners,
                      *appearance));
    }

    /// Of the map's tiles, from x = 0.
    float MapPixelWidth() const
    {
        const float columns = static_cast<float>(FMap.Width);
        const float tileWidth = static_cast<float>(FMap.TileWidth);
        switch (FMap.Orientation) {
        case TMap::TOrientation::Orthogonal: break;
        case TMap::TOrientation::Isometric: return (columns + static_cast<float>(FMap.Height)) * tileWidth / 2;
        case TMap::TOrientation::Staggered:
        case TMap::TOrientation::Hexagonal:
            if (FMap.StaggerAxis == TMap::TStaggerAxis::X) {
                const float side =
                    FMap.Orientation == TMap::TOrientation::Hexagonal ? static_cast<float>(FMap.HexSideLength) : 0;
                return std::max(columns - 1, 0.0f) * (tileWidth + side) / 2 + tileWidth;
            }
            return columns * tileWidth + tileWidth / 2;
        }
        return columns * tileWidth;
    }

    /// The depth of each tile and text object, in Tiled's drawing order: by their y when the layer says "topdown",
    /// else as the file gives them. Outlines lie under them all, at 0.
    static std::unordered_map<const TMap::TObject*, float> ObjectDepths(const TMap::TLayer& layer)
    {
        std::vector<const TMap::TObject*> stacked;
        for (const TMap::TObject& object : layer.Objects)
            if (object.Visible && (object.Gid != 0 || object.Text))
                stacked.push_back(&object);
        if (layer.DrawOrder == TMap::TDrawOrder::TopDown)
            std::stable_sort(stacked.begin(), stacked.end(), [](const TMap::TObject* a, const TMap::TObject* b) {
                return a->Position.Y < b->Position.Y;
            });
        std::unordered_map<const TMap::TObject*, float> depths;
        for (size_t i = 0; i < stacked.size(); ++i)
            depths[stacked[i]] = static_cast<float>(i + 1) / static_cast<float>(stacked.size());
        return depths;
    }

    void ConvertObjects(const TMap::TLayer& layer, size_t layerIndex, TTransformNode& transform)
    {
        FObjectLayer = {.Transform = &transform, .Index = layerIndex};
        TNodePtr<TAppearanceNode> appearance;
        const TLook look = LayerLook(layer);
        const std::unordered_map<const TMap::TObject*, float> depths = ObjectDepths(layer);
        for (const TMap::TObject& object : layer.Objects) {
            if (!object.Visible)
                continue;
            if (object.Image && FObjectImageSaid.First())
                WritelnWarning("Tiled", "The images of objects are not shown");
            auto objectTransform = MakeNode<TTransformNode>({}, BaseUrl());
            const TVector2 position = FMap.ObjectPoint(object.Position);
            // Tiled turns clockwise, with y downward.
            if (object.Rotation != 0)
                objectTransform->SetRotation({0, 0, 1, -object.Rotation * std::numbers::pi_v<float> / 180});

            if (object.Gid != 0 || object.Text) {
                objectTransform->SetTranslation({position.X, position.Y, depths.at(&object)});
                if (object.Gid != 0)
                    AddTileObject(object, look, *objectTransform);
                else
                    AddText(*object.Text, layer.Opacity, object, *objectTransform);
                // A tile that cannot be shown leaves nothing.
                if (objectTransform->FdChildren.Count() != 0)
                    transform.FdChildren.Add(objectTransform);
                continue;
            }

            if (!appearance) {
                appearance = MakeNode<TAppearanceNode>();
                auto material = MakeNode<TUnlitMaterialNode>();
                material->SetEmissiveColor(layer.Color);
                if (layer.Opacity < 1)
                    material->SetTransparency(1 - std::max(layer.Opacity, 0.0f));
                appearance->SetMaterial(material);
            }

            std::vector<TVector2> outline;
            switch (object.Primitive) {
            case TMap::TPrimitive::Rectangle:
                if (FMap.Orientation == TMap::TOrientation::Isometric) {
                    outline = {{0, 0}, {object.Width, 0}, {object.Width, object.Height}, {0, object.Height}, {0, 0}};
                    for (TVector2& point : outline)
                        point = FMap.ObjectVector(point);
                } else {
                    outline = {{0, 0}, {object.Width, 0}, {object.Width, -object.Height}, {0, -object.Height}, {0, 0}};
                }
                break;
            case TMap::TPrimitive::Point: outline = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}}; break;
            case TMap::TPrimitive::Ellipse:
                // Inscribed in the object's rectangle, which in an isometric map lies along the tile axes.
                for (size_t i = 0; i <= EllipseSegments; ++i) {
                    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i % EllipseSegments) /
                                        static_cast<float>(EllipseSegments);
                    outline.push_back(FMap.ObjectVector(
                        {object.Width * (1 + std::cos(angle)) / 2, object.Height * (1 + std::sin(angle)) / 2}));
                }
                break;
            case TMap::TPrimitive::Polygon:
            case TMap::TPrimitive::Polyline:
                for (const TVector2 point : object.Points)
                    outline.push_back(FMap.ObjectVector(point));
                if (object.Primitive == TMap::TPrimitive::Polygon && !outline.empty())
                    outline.push_back(outline.front());
                break;
            }

            auto polyline = MakeNode<TPolyline2DNode>();
            polyline->FdLineSegments.SetValue(std::move(outline));
            objectTransform->SetTranslation({position.X, position.Y, 0});
            objectTransform->FdChildren.Add(tarn::MakeShape(*polyline, *appearance));
            transform.FdChildren.Add(objectTransform);
        }
    }

    /// The tile is stretched to the object's size, with the point of it that the tileset aligns objects by on the
    /// object's position: unless it says, its bottom-left corner, or in an isometric map its bottom middle.
    void AddTileObject(const TMap::TObject& object, const TLook& look, TTransformNode& transform)
    {
        const auto cell = FMap.GidCell(object.Gid);
        if (!cell)
            return;
        const TMap::TTileset& tileset = *cell->Tileset;
        const bool drawable = tileset.ImageCollection() || FTilesets.contains(&tileset);
        if (!drawable || cell->Frame >= tileset.TileCount) {
            WritelnWarning("Tiled", "Object {} shows the tile {}, which the tileset \"{}\" lacks", object.Id,
                           cell->Frame, tileset.Name);
            return;
        }
        const std::optional<TTileImage> image = TileImage(tileset, cell->Frame);
        if (!image)
            return;
        FUnturnedTiles += cell->HexagonalTurn ? 1 : 0;
        const TMap::TTile& definition = tileset.Tiles[cell->Frame];
        // The frames of a collection are other images, which texture coordinates cannot switch between.
        const uint64_t duration = tileset.ImageCollection() ? 0 : AnimationDuration(definition.Animation);
        if (tileset.ImageCollection() && !definition.Animation.empty() && FUnanimatedTiles.First(&definition))
            WritelnWarning("Tiled", "Tile {} of the tileset \"{}\" of separate images is shown unanimated",
                           definition.Id, tileset.Name);
        const TVector2 room(object.Width != 0 ? object.Width : image->Size.X,
                            object.Height != 0 ? object.Height : image->Size.Y);
        const auto [lowerLeft, size] =
            Fitted(tileset,
                   TVector2(static_cast<float>(tileset.TileOffset.X), -static_cast<float>(tileset.TileOffset.Y)) -
                       room * AlignedPoint(tileset.ObjectAlignment),
                   room, image->Size);
        const TVector2 upperRight = lowerLeft + size;
        const TFlips flips{cell->HorizontalFlip, cell->VerticalFlip, cell->DiagonalFlip};
        const TQuadCorners corners = Flipped(image->Corners, flips);
        const std::vector<TVector3> points{
            TVector3(lowerLeft.X, lowerLeft.Y, 0), TVector3(upperRight.X, lowerLeft.Y, 0),
            TVector3(upperRight.X, upperRight.Y, 0), TVector3(lowerLeft.X, upperRight.Y, 0)};
        TAppearanceNode& appearance = LookedAppearance(*image->Nodes, look);
        if (duration == 0) {
            transform.FdChildren.Add(QuadShape(points, corners, appearance));
            return;
        }
        // Each object has a shape of its own, which the layer's clock of its cycle animates.
        TAnimatedCells animated;
        StartAnimation(animated, tileset, appearance, definition, FObjectLayer.Index, duration,
                       FObjectLayer.TimeSensors, *FObjectLayer.Transform, transform);
        animated.Cells.push_back(flips);
        animated.Quads.Points = points;
        animated.Quads.TexPoints.assign(corners.begin(), corners.end());
        FinishAnimation(animated);
    }

    /// Where a tile drawn in a rectangle of another size than its own lies, and its size: stretched over the
    /// rectangle, or as large as it fits in its middle when its tileset keeps the tiles' shape.
    static std::pair<TVector2, TVector2> Fitted(const TMap::TTileset& tileset, TVector2 lowerLeft, TVector2 room,
                                                TVector2 own)
    {
        if (tileset.FillMode != TMap::TFillMode::PreserveAspectFit || own.X <= 0 || own.Y <= 0)
            return {lowerLeft, room};
        const TVector2 size = own * std::min(room.X / own.X, room.Y / own.Y);
        return {lowerLeft + (room - size) / 2, size};
    }

    /// The share of a tile object's width and height from its lower-left corner to the point that its position names.
    TVector2 AlignedPoint(TMap::TObjectAlignment alignment) const
    {
        using enum TMap::TObjectAlignment;
        switch (alignment) {
        case Unspecified: return {FMap.Orientation == TMap::TOrientation::Isometric ? 0.5f : 0.0f, 0};
        case TopLeft: return {0, 1};
        case Top: return {0.5f, 1};
        case TopRight: return {1, 1};
        case Left: return {0, 0.5f};
        case Center: return {0.5f, 0.5f};
        case Right: return {1, 0.5f};
        case BottomLeft: return {0, 0};
        case Bottom: return {0.5f, 0};
        case BottomRight: return {1, 0};
        }
        return {};
    }

    /// The lines of the text, aligned in the object's rectangle, and wrapped at its width between words when the text
    /// asks.
    void AddText(const TMap::TText& text, float opacity, const TMap::TObject& object, TTransformNode& transform) const
    {
        auto style = MakeNode<TFontStyleNode>();
        style->SetFamily(FontFamily(text.FontFamily));
        style->SetSize(text.PixelSize);
        style->SetBold(text.Bold);
        style->SetItalic(text.Italic);

        std::vector<std::string> lines;
        for (const std::string_view line : SplitString(text.Content, '\n')) {
            const std::string_view content = line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
            if (text.Wrap && object.Width > 0)
                WrapLine(content, *style, object.Width, lines);
            else
                lines.emplace_back(content);
        }

        TVector2 origin;
        switch (text.HorizontalAlign) {
        case TMap::THorizontalAlign::Left:
        case TMap::THorizontalAlign::Justify: style->SetJustify(TX3DFontJustify::fjBegin); break;
        case TMap::THorizontalAlign::Center:
            style->SetJustify(TX3DFontJustify::fjMiddle);
            origin.X = object.Width / 2;
            break;
        case TMap::THorizontalAlign::Right:
            style->SetJustify(TX3DFontJustify::fjEnd);
            origin.X = object.Width;
            break;
        }
        switch (text.VerticalAlign) {
        case TMap::TVerticalAlign::Top: style->SetJustifyMinor(TX3DFontJustify::fjBegin); break;
        case TMap::TVerticalAlign::Center:
            style->SetJustifyMinor(TX3DFontJustify::fjMiddle);
            origin.Y = -object.Height / 2;
            break;
        case TMap::TVerticalAlign::Bottom:
            style->SetJustifyMinor(TX3DFontJustify::fjEnd);
            origin.Y = -object.Height;
            break;
        }

        auto node = MakeNode<TTextNode>();
        node->FdString.SetValue(std::move(lines));
        node->SetFontStyle(style);
        auto material = MakeNode<TUnlitMaterialNode>();
        material->SetEmissiveColor(text.Color.RGB());
        material->SetTransparency(1 - std::clamp(text.Color.W * opacity, 0.0f, 1.0f));
        auto appearance = MakeNode<TAppearanceNode>();
        appearance->SetMaterial(material);

        auto placed = MakeNode<TTransformNode>({}, BaseUrl());
        placed->SetTranslation({origin.X, origin.Y, 0});
        placed->FdChildren.Add(tarn::MakeShape(*node, *appearance));
        transform.FdChildren.Add(placed);
    }

    /// Adds the words of the line to the lines, as many to each as its width holds; a longer word has a line of its
    /// own.
    static void WrapLine(std::string_view line, const TFontStyleNode& style, float width,
                         std::vector<std::string>& lines)
    {
        const TTextStyle measure{.Size = style.Size()};
        const auto fits = [&](const std::string& candidate) {
            return Text_LocalBoundingBox(std::span(&candidate, 1), style.Font(), measure).SizeX() <= width;
        };
        std::string current;
        for (const std::string_view word : CreateTokens(line, ' ')) {
            std::string longer = current.empty() ? std::string(word) : current + ' ' + std::string(word);
            if (current.empty() || fits(longer)) {
                current = std::move(longer);
                continue;
            }
            lines.push_back(std::move(current));
            current = std::string(word);
        }
        lines.push_back(std::move(current));
    }

    TMap& FMap;
    const TTiledConversionOptions& FOptions;
    TNodePtr<TX3DRootNode> FRoot;
    TNodePtr<TTransformNode> FMapNode;
    std::unordered_map<const TMap::TTileset*, TTilesetNodes> FTilesets;
    /// Of the tiles of collections that are shown.
    std::unordered_map<const TMap::TTile*, TTilesetNodes> FTileImages;
    std::map<std::pair<const TAppearanceNode*, std::tuple<float, float, float, float>>, TNodePtr<TAppearanceNode>>
        FLookedAppearances;
    TInvalidTiles FInvalidTiles;
    TSaidOnceEach<const TMap::TTileset*> FSkippedTilesets;
    TSaidOnceEach<const TMap::TTile*> FUnanimatedTiles;
    TSaidOnce FObjectImageSaid;
    /// The object group being converted.
    struct {
        TTransformNode* Transform = nullptr;
        size_t Index = 0;
        std::map<uint64_t, TNodePtr<TTimeSensorNode>> TimeSensors;
    } FObjectLayer;
    TSaidOnce FUnkeyedSaid;
    size_t FUnturnedTiles = 0;
};

} // namespace

TNodePtr<TX3DRootNode> ConvertTiledMap(TTarnTiledMapData& map, const TTiledConversionOptions& options)
{
    return TTiledMapConverter(map, options).Convert();
}

} // namespace tarn
