#include "formats/tiled/TiledMapConverter.h"

#include "base/Log.h"
#include "base/SaidOnce.h"
#include "base/text/Strings.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"
#include "formats/ImportedGraph.h"
#include "formats/tiled/TiledObjects.h"
#include "formats/tiled/TilesetSpacing.h"
#include "images/ImageFiles.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/environmentaleffects/BackgroundNode.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/interpolation/ListInterpolators.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"
#include "x3d/nodes/navigation/OrthoViewpointNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>

namespace tarn {
namespace {

/// The smallest rectangle that holds the points added, in map pixels; empty until one is.
struct TPixelBox {
    TVector2 Min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    TVector2 Max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};

    void Add(TVector2 point)
    {
        Min = TVector2(std::min(Min.X, point.X), std::min(Min.Y, point.Y));
        Max = TVector2(std::max(Max.X, point.X), std::max(Max.Y, point.Y));
    }
    bool Empty() const { return !(Min.X <= Max.X && Min.Y <= Max.Y); }
};

using TMap = TTarnTiledMapData;
using TQuadCorners = std::array<TVector2, 4>;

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

/// The cells of a layer that show one animated tile. Their key values are made once the layer is complete, since each
/// cell adds to every key.
struct TAnimatedCells {
    TQuads Quads;
    TNodePtr<TCoordinateInterpolator2DNode> Interpolator;
    const TMap::TTileset* Tileset = nullptr;
    const std::vector<TMap::TFrame>* Frames = nullptr;
    uint64_t CycleIntervalMs = 0;
    std::vector<TTiledFlips> Cells;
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

TQuadCorners Flipped(TQuadCorners t, TTiledFlips flips)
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

TNodePtr<TShapeNode> QuadShape(const std::array<TVector3, 4>& points, const TQuadCorners& corners,
                               TAppearanceNode& appearance)
{
    auto coord = MakeNode<TCoordinateNode>();
    coord->FdPoint.SetValue(std::vector<TVector3>(points.begin(), points.end()));
    auto texCoord = MakeNode<TTextureCoordinateNode>();
    texCoord->FdPoint.SetValue(std::vector<TVector2>(corners.begin(), corners.end()));
    auto quadSet = MakeNode<TQuadSetNode>();
    quadSet->SetCoord(coord);
    quadSet->SetTexCoord(texCoord);
    return MakeShape(*quadSet, appearance);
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
          FMapNode(MakeNode<TTransformNode>({}, map.BaseUrl)), FObjects(map, FRoot->BaseUrl())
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

        FExtent = TilesExtent();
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
        if (FOptions.FlatView)
            AddFlatView(z);
        FInvalidTiles.Warn();
        if (FUnturnedTiles != 0)
            WritelnWarning("Tiled", "{} {} of the hexagonal map turned by 120 degrees {} shown unturned",
                           FUnturnedTiles, FUnturnedTiles == 1 ? "tile" : "tiles", FUnturnedTiles == 1 ? "is" : "are");
        return FRoot;
    }

private:
    const std::string& BaseUrl() const { return FRoot->BaseUrl(); }

    /// Where the map's tiles lie, in map pixels: the map's own rectangle, or of an infinite map that of its chunks.
    /// Empty (min above max) when the map has no size.
    std::pair<TVector2, TVector2> TilesExtent() const
    {
        const TVector2 tileSize(static_cast<float>(FMap.TileWidth), static_cast<float>(FMap.TileHeight));
        TVector2 min(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        TVector2 max(-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max());
        const auto add = [&](TVector2 point) {
            min = TVector2(std::min(min.X, point.X), std::min(min.Y, point.Y));
            max = TVector2(std::max(max.X, point.X), std::max(max.Y, point.Y));
        };
        if (FMap.Width != 0 && FMap.Height != 0) {
            add(TVector2(0, 0));
            add(TVector2(MapPixelWidth(), FMap.PixelTop()));
        }
        for (const TMap::TLayer& layer : FMap.Layers)
            if (layer.Data)
                for (const TMap::TChunk& chunk : layer.Data->Chunks) {
                    // A chunk is as large as the cells that its data holds, whatever its header claims.
                    const size_t held = std::min(size_t{chunk.Width} * chunk.Height, chunk.Gids.size());
                    if (held == 0)
                        continue;
                    const size_t columns = std::min(size_t{chunk.Width}, held);
                    const size_t lastRow = (held - 1) / chunk.Width * chunk.Width;
                    // The corner tiles of a chunk bound its others in every orientation, but for a staggered
                    // row's half a tile.
                    for (const size_t index : {size_t{0}, columns - 1, lastRow, lastRow + columns - 1}) {
                        const TVector2 corner = FMap.TileRenderPosition(FMap.ChunkTile(chunk, index));
                        add(corner);
                        add(corner + tileSize);
                    }
                }
        return {min, max};
    }

    /// What the map's view frames, in map pixels: the tiles that it draws, and its objects and images; the map's
    /// tiles where it draws none of these. A large map of a few tiles in one corner shows them, not the empty rest.
    std::pair<TVector2, TVector2> ViewExtent() const
    {
        TPixelBox box = FDrawnTiles;
        const auto add = [&](TVector2 point) { box.Add(point); };
        for (const TMap::TLayer& layer : FMap.Layers) {
            if (!layer.Visible)
                continue;
            const TVector2 offset(layer.Offset.X, -layer.Offset.Y);
            if (layer.Kind == TMap::TLayerKind::Image && layer.Image && !layer.RepeatX && !layer.RepeatY) {
                const float top = FMap.PixelTop();
                add(offset + TVector2(0, top));
                add(offset + TVector2(static_cast<float>(layer.Image->Width), top - layer.Image->Height));
            }
            for (const TMap::TObject& object : layer.Objects) {
                if (!object.Visible)
                    continue;
                // A tile object stands on its position; the others hang from it. A turned one stays within the
                // circle of its diagonal.
                const TVector2 size(object.Width, object.Gid != 0 ? -object.Height : object.Height);
                std::vector<TVector2> corners{{0, 0}, {size.X, 0}, {0, size.Y}, size};
                if (object.Rotation != 0) {
                    const float radius = size.Length();
                    corners = {{-radius, -radius}, {radius, radius}};
                }
                corners.insert(corners.end(), object.Points.begin(), object.Points.end());
                for (const TVector2& corner : corners)
                    add(offset + FMap.ObjectPoint(object.Position + corner));
            }
        }
        return box.Empty() ? FExtent : std::pair(box.Min, box.Max);
    }

    /// The map is seen from above, straight down and without perspective, so that its layers, which lie at depths
    /// one above the other to keep their order, look as the one plane that they are; it is moved and zoomed, not
    /// turned.
    void AddFlatView(float top) const
    {
        const auto [min, max] = ViewExtent();
        if (!(min.X < max.X && min.Y < max.Y))
            return;
        const TVector2 center = (min + max) / 2;
        const TVector2 half = (max - min) / 2;
        auto viewpoint = MakeNode<TOrthoViewpointNode>({}, BaseUrl());
        viewpoint->SetPosition({center.X, center.Y, top + std::max(half.X, half.Y)});
        viewpoint->SetCenterOfRotation({center.X, center.Y, 0});
        viewpoint->FdFieldOfView.SetValue(std::vector<float>{-half.X, -half.Y, half.X, half.Y});
        FRoot->FdChildren.Add(viewpoint);
        auto navigation = MakeNode<TNavigationInfoNode>({}, BaseUrl());
        navigation->SetType({"2D", "ANY"});
        FRoot->FdChildren.Add(navigation);
    }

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
        SetTileTexture(nodes, std::move(texture), tileset.Name);
        FTilesets[&tileset] = std::move(nodes);
    }

    /// The nodes of an image of tiles: its texture, without mipmaps and at the image's own size, and an appearance of
    /// that texture alone.
    void SetTileTexture(TTilesetNodes& nodes, TNodePtr<TAbstractTexture2DNode> texture, const std::string& name) const
    {
        auto properties = MakeNode<TTexturePropertiesNode>();
        properties->SetGuiTexture(true);
        texture->SetTextureProperties(properties);
        nodes.Appearance = MakeNode<TAppearanceNode>(name, BaseUrl());
        nodes.Appearance->SetTexture(texture);
        nodes.Texture = std::move(texture);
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
            SetTileTexture(nodes, ImageTexture(tile.Image), {});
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

    /// Whether the cell's tile is one of its tileset's, and the tileset could be prepared or is a collection.
    bool Drawable(const TMap::TCell& cell) const
    {
        const TMap::TTileset& tileset = *cell.Tileset;
        return cell.Frame < tileset.TileCount && (tileset.ImageCollection() || FTilesets.contains(&tileset));
    }

    /// The picture of a drawable cell's tile in a layer of this look, whether in a tile layer or an object. Each tile
    /// turned in a way that is not drawn is counted, and each animation that cannot be shown is said once.
    std::optional<TTiledTilePicture> Picture(const TMap::TCell& cell, const TLook& look)
    {
        const TMap::TTileset& tileset = *cell.Tileset;
        const std::optional<TTileImage> image = TileImage(tileset, cell.Frame);
        if (!image)
            return std::nullopt;
        FUnturnedTiles += cell.HexagonalTurn ? 1 : 0;
        const TMap::TTile& definition = tileset.Tiles[cell.Frame];
        // The frames of a collection are other images, which texture coordinates cannot switch between.
        if (tileset.ImageCollection() && !definition.Animation.empty() && FUnanimatedTiles.First(&definition))
            WritelnWarning("Tiled", "Tile {} of the tileset \"{}\" of separate images is shown unanimated",
                           definition.Id, tileset.Name);
        const TTiledFlips flips{cell.HorizontalFlip, cell.VerticalFlip, cell.DiagonalFlip};
        return TTiledTilePicture{.Tileset = &tileset,
                                 .Tile = &definition,
                                 .Appearance = &LookedAppearance(*image->Nodes, look),
                                 .Size = image->Size,
                                 .Corners = Flipped(image->Corners, flips),
                                 .Flips = flips,
                                 .CycleMs = tileset.ImageCollection() ? 0 : AnimationDuration(definition.Animation)};
    }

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

    TQuadCorners FlippedTextureCorners(const TMap::TTileset& tileset, uint32_t id, TTiledFlips flips) const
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
            if (!Drawable(*cell)) {
                FInvalidTiles.Add(tileset, cell->Frame, tile);
                continue;
            }
            const std::optional<TTiledTilePicture> picture = Picture(*cell, look);
            if (!picture)
                continue;
            depth += depthStep;
            TQuads* quads = nullptr;
            if (picture->CycleMs != 0) {
                TAnimatedCells& animated = animations[picture->Tile];
                if (!animated.Interpolator)
                    StartAnimation(animated, *picture, layerIndex, timeSensors, transform, transform);
                animated.Cells.push_back(picture->Flips);
                quads = &animated.Quads;
            } else {
                auto [found, added] = appearanceQuads.try_emplace(picture->Appearance);
                if (added)
                    found->second = MakeShape(*picture->Appearance, transform);
                quads = &found->second;
            }

            const TVector2 cellLowerLeft =
                FMap.TileRenderPosition(tile) +
                TVector2(static_cast<float>(tileset.TileOffset.X), -static_cast<float>(tileset.TileOffset.Y));
            auto [lowerLeft, size] = tileset.TileRenderSize == TMap::TTileRenderSize::Grid
                                         ? tileset.FittedTile(cellLowerLeft,
                                                              TVector2(static_cast<float>(FMap.TileWidth),
                                                                       static_cast<float>(FMap.TileHeight)),
                                                              picture->Size)
                                         : std::pair(cellLowerLeft, picture->Size);
            // A tile flipped across its diagonal is turned a quarter: one that is not square stands as tall as it was
            // wide, on the bottom of its place and in the middle of its width.
            if (picture->Flips.Diagonal) {
                lowerLeft.X += (size.X - size.Y) / 2;
                size = TVector2(size.Y, size.X);
            }
            const TVector2 upperRight = lowerLeft + size;
            if (layer.Visible) {
                const TVector2 offset(layer.Offset.X, -layer.Offset.Y);
                FDrawnTiles.Add(offset + lowerLeft);
                FDrawnTiles.Add(offset + upperRight);
            }
            quads->Points.insert(quads->Points.end(),
                                 {TVector3(lowerLeft.X, lowerLeft.Y, depth), TVector3(upperRight.X, lowerLeft.Y, depth),
                                  TVector3(upperRight.X, upperRight.Y, depth),
                                  TVector3(lowerLeft.X, upperRight.Y, depth)});
            quads->TexPoints.insert(quads->TexPoints.end(), picture->Corners.begin(), picture->Corners.end());
        }

        for (auto& [appearance, quads] : appearanceQuads)
            quads.Flush();
        for (auto& [tile, animated] : animations)
            FinishAnimation(animated);
    }

    /// The shape goes into `shapeParent`, the rest of the animation into the layer's transform.
    void StartAnimation(TAnimatedCells& animated, const TTiledTilePicture& picture, size_t layerIndex,
                        std::map<uint64_t, TNodePtr<TTimeSensorNode>>& timeSensors, TTransformNode& transform,
                        TTransformNode& shapeParent)
    {
        const uint64_t duration = picture.CycleMs;
        animated.Quads = MakeShape(*picture.Appearance, shapeParent);
        animated.Tileset = picture.Tileset;
        animated.Frames = &picture.Tile->Animation;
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
            for (const TTiledFlips flips : animated.Cells) {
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
        // In image sizes from the image's place: the copies cover the map's tiles along the axes that repeat, those
        // of an infinite map on either side of its origin.
        const auto span = [](bool repeat, float start, float end, float size) {
            return repeat && end > start ? std::pair<float, float>(start / size, end / size)
                                         : std::pair<float, float>(0, 1);
        };
        const auto [min, max] = FExtent;
        const auto [left, right] = span(layer.RepeatX, min.X - layer.Offset.X, max.X - layer.Offset.X, width);
        // Downward from the map's top edge, as the offset is.
        const auto [down, up] = span(layer.RepeatY, top - max.Y - layer.Offset.Y, top - min.Y - layer.Offset.Y, height);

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

    /// The tiles of an object group, each object's a shape of its own, which the group's clock of its cycle animates.
    class TObjectTiles final : public TTiledLayerTiles {
    public:
        TObjectTiles(TTiledMapConverter& converter, const TLook& look, size_t layerIndex, TTransformNode& transform)
            : FConverter(converter), FLook(look), FLayerIndex(layerIndex), FTransform(transform)
        {}

        bool Has(const TMap::TCell& cell) const override { return FConverter.Drawable(cell); }

        std::optional<TTiledTilePicture> Picture(const TMap::TCell& cell) override
        {
            return FConverter.Picture(cell, FLook);
        }

        void AddQuad(const TTiledTilePicture& picture, const std::array<TVector3, 4>& points,
                     TTransformNode& parent) override
        {
            if (picture.CycleMs == 0) {
                parent.FdChildren.Add(QuadShape(points, picture.Corners, *picture.Appearance));
                return;
            }
            TAnimatedCells animated;
            FConverter.StartAnimation(animated, picture, FLayerIndex, FTimeSensors, FTransform, parent);
            animated.Cells.push_back(picture.Flips);
            animated.Quads.Points.assign(points.begin(), points.end());
            animated.Quads.TexPoints.assign(picture.Corners.begin(), picture.Corners.end());
            FConverter.FinishAnimation(animated);
        }

    private:
        TTiledMapConverter& FConverter;
        TLook FLook;
        size_t FLayerIndex;
        TTransformNode& FTransform;
        std::map<uint64_t, TNodePtr<TTimeSensorNode>> FTimeSensors;
    };

    void ConvertObjects(const TMap::TLayer& layer, size_t layerIndex, TTransformNode& transform)
    {
        TObjectTiles tiles(*this, LayerLook(layer), layerIndex, transform);
        FObjects.Convert(layer, tiles, transform);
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
    TSaidOnce FUnkeyedSaid;
    size_t FUnturnedTiles = 0;
    TTiledObjects FObjects;
    /// Of the map's tiles, which its repeating images cover.
    std::pair<TVector2, TVector2> FExtent;
    /// Of the tiles that its visible layers draw.
    TPixelBox FDrawnTiles;
};

} // namespace

TNodePtr<TX3DRootNode> ConvertTiledMap(TTarnTiledMapData& map, const TTiledConversionOptions& options)
{
    return TTiledMapConverter(map, options).Convert();
}

} // namespace tarn
