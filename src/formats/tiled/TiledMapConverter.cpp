#include "formats/tiled/TiledMapConverter.h"

#include "base/Log.h"
#include "base/url/Uri.h"
#include "formats/ImportedGraph.h"
#include "formats/tiled/TilesetSpacing.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/geometry2d/FlatGeometries.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/interpolation/ListInterpolators.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <map>
#include <unordered_map>
#include <unordered_set>

namespace tarn {
namespace {

using TMap = TTarnTiledMapData;
using TQuadCorners = std::array<TVector2, 4>;

TVector2 ConvY(TVector2 v)
{
    return {v.X, -v.Y};
}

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
    TTilesetImageLayout Layout;
};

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
                ConvertObjects(layer, *transform);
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
        if (tileset.TileCount == 0 || tileset.Columns == 0) {
            WritelnWarning("Tiled", "Empty Tileset");
            return;
        }
        TTilesetNodes nodes{.Layout = {tileset.Margin, tileset.Spacing, tileset.Image.Width, tileset.Image.Height}};
        TNodePtr<TAbstractTexture2DNode> texture =
            FOptions.ForceTilesetSpacing ? SpacedTexture(tileset, nodes.Layout) : nullptr;
        if (!texture) {
            auto image = MakeNode<TImageTextureNode>({}, BaseUrl());
            image->SetUrl({tileset.Image.Url});
            texture = image;
        }
        auto properties = MakeNode<TTexturePropertiesNode>();
        properties->SetGuiTexture(true);
        texture->SetTextureProperties(properties);
        nodes.Appearance = MakeNode<TAppearanceNode>(tileset.Name, BaseUrl());
        nodes.Appearance->SetTexture(texture);
        FTilesets[&tileset] = std::move(nodes);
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

    TQuads MakeShape(const TMap::TTileset& tileset, TTransformNode& transform) const
    {
        TQuads quads{.Coord = MakeNode<TCoordinateNode>(), .TexCoord = MakeNode<TTextureCoordinateNode>()};
        auto quadSet = MakeNode<TQuadSetNode>();
        quadSet->SetCoord(quads.Coord);
        quadSet->SetTexCoord(quads.TexCoord);
        transform.FdChildren.Add(tarn::MakeShape(*quadSet, *FTilesets.at(&tileset).Appearance));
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

        // Keeps the sampling inside the tile, away from its neighbours in the image.
        const float border = FOptions.SmoothScalingSafeBorder ? 0.51f : 0.01f;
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

    TQuadCorners FlippedTextureCorners(const TMap::TTileset& tileset, uint32_t id, TFlips flips) const
    {
        TQuadCorners t = TextureCorners(tileset, id);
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

    void ConvertTiles(const TMap::TLayer& layer, size_t layerIndex, TTransformNode& transform)
    {
        if (!layer.Data || FMap.Width == 0)
            return;
        std::unordered_map<const TMap::TTileset*, TQuads> tilesetQuads;
        std::map<const TMap::TTile*, TAnimatedCells> animations;
        std::map<uint64_t, TNodePtr<TTimeSensorNode>> timeSensors;

        const float depthStep = 1 / (static_cast<float>(FMap.Width) * static_cast<float>(FMap.Height));
        float depth = 0;
        const size_t cells =
            static_cast<size_t>(std::min<uint64_t>(uint64_t{FMap.Width} * FMap.Height, layer.Data->Gids.size()));
        for (size_t index = 0; index < cells; ++index) {
            const auto cell = FMap.CellAt(index, layer);
            if (!cell)
                continue;
            const TMap::TTileset& tileset = *cell->Tileset;
            const TVector2Integer tile(static_cast<int32_t>(index % FMap.Width),
                                       static_cast<int32_t>(FMap.Height - 1 - index / FMap.Width));
            if (tileset.Columns == 0) {
                // Of the tileset, whichever cells show it.
                if (FSkippedTilesets.insert(&tileset).second)
                    WritelnWarning(
                        "Tiled",
                        "Tileset \"{}\" has zero columns, likely because the tileset does not specify the image "
                        "with all tiles packed. This is not supported now, skipping the tileset.",
                        tileset.Name);
                continue;
            }
            if (cell->Frame >= tileset.TileCount || !FTilesets.contains(&tileset)) {
                FInvalidTiles.Add(tileset, cell->Frame, tile);
                continue;
            }
            depth += depthStep;
            FUnturnedTiles += cell->HexagonalTurn ? 1 : 0;

            const TFlips flips{cell->HorizontalFlip, cell->VerticalFlip, cell->DiagonalFlip};
            const TMap::TTile& definition = tileset.Tiles[cell->Frame];
            const uint64_t duration = AnimationDuration(definition.Animation);
            TQuads* quads = nullptr;
            if (duration != 0) {
                TAnimatedCells& animated = animations[&definition];
                if (!animated.Interpolator)
                    StartAnimation(animated, tileset, definition, layerIndex, duration, timeSensors, transform);
                animated.Cells.push_back(flips);
                quads = &animated.Quads;
            } else {
                auto [found, added] = tilesetQuads.try_emplace(&tileset);
                if (added)
                    found->second = MakeShape(tileset, transform);
                quads = &found->second;
            }

            const TVector2 lowerLeft =
                FMap.TileRenderPosition(tile) +
                TVector2(static_cast<float>(tileset.TileOffset.X), -static_cast<float>(tileset.TileOffset.Y));
            const TVector2 upperRight =
                lowerLeft + TVector2(static_cast<float>(tileset.TileWidth), static_cast<float>(tileset.TileHeight));
            quads->Points.insert(quads->Points.end(),
                                 {TVector3(lowerLeft.X, lowerLeft.Y, depth), TVector3(upperRight.X, lowerLeft.Y, depth),
                                  TVector3(upperRight.X, upperRight.Y, depth),
                                  TVector3(lowerLeft.X, upperRight.Y, depth)});
            const TQuadCorners corners = FlippedTextureCorners(tileset, cell->Frame, flips);
            quads->TexPoints.insert(quads->TexPoints.end(), corners.begin(), corners.end());
        }

        for (auto& [tileset, quads] : tilesetQuads)
            quads.Flush();
        for (auto& [tile, animated] : animations)
            FinishAnimation(animated);
    }

    void StartAnimation(TAnimatedCells& animated, const TMap::TTileset& tileset, const TMap::TTile& definition,
                        size_t layerIndex, uint64_t duration,
                        std::map<uint64_t, TNodePtr<TTimeSensorNode>>& timeSensors, TTransformNode& transform)
    {
        animated.Quads = MakeShape(tileset, transform);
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

    void ConvertObjects(const TMap::TLayer& layer, TTransformNode& transform) const
    {
        TNodePtr<TAppearanceNode> appearance;
        const float mapHeight = static_cast<float>(FMap.Height) * static_cast<float>(FMap.TileHeight);
        for (const TMap::TObject& object : layer.Objects) {
            if (!object.Visible)
                continue;
            if (!appearance) {
                appearance = MakeNode<TAppearanceNode>();
                auto material = MakeNode<TUnlitMaterialNode>();
                material->SetEmissiveColor(layer.Color);
                appearance->SetMaterial(material);
            }

            std::vector<TVector2> outline;
            switch (object.Primitive) {
            case TMap::TPrimitive::Rectangle:
                outline = {{0, 0}, {object.Width, 0}, {object.Width, -object.Height}, {0, -object.Height}, {0, 0}};
                break;
            case TMap::TPrimitive::Point: outline = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}}; break;
            case TMap::TPrimitive::Ellipse:
                WritelnWarning("Tiled", "Not supported yet: Ellipse object primitive. Ignored.");
                break;
            case TMap::TPrimitive::Polygon:
            case TMap::TPrimitive::Polyline:
                for (const TVector2 point : object.Points)
                    outline.push_back(ConvY(point));
                if (object.Primitive == TMap::TPrimitive::Polygon && !outline.empty())
                    outline.push_back(outline.front());
                break;
            }

            auto polyline = MakeNode<TPolyline2DNode>();
            polyline->FdLineSegments.SetValue(std::move(outline));
            auto objectTransform = MakeNode<TTransformNode>({}, BaseUrl());
            objectTransform->SetTranslation({object.Position.X, mapHeight - object.Position.Y, 0});
            objectTransform->FdChildren.Add(tarn::MakeShape(*polyline, *appearance));
            transform.FdChildren.Add(objectTransform);
        }
    }

    TMap& FMap;
    const TTiledConversionOptions& FOptions;
    TNodePtr<TX3DRootNode> FRoot;
    TNodePtr<TTransformNode> FMapNode;
    std::unordered_map<const TMap::TTileset*, TTilesetNodes> FTilesets;
    TInvalidTiles FInvalidTiles;
    std::unordered_set<const TMap::TTileset*> FSkippedTilesets;
    size_t FUnturnedTiles = 0;
};

} // namespace

TNodePtr<TX3DRootNode> ConvertTiledMap(TTarnTiledMapData& map, const TTiledConversionOptions& options)
{
    return TTiledMapConverter(map, options).Convert();
}

} // namespace tarn
