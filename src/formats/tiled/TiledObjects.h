#pragma once

#include "base/SaidOnce.h"
#include "formats/tiled/TiledMapData.h"

#include <array>
#include <optional>
#include <string>

namespace tarn {

class TAppearanceNode;
class TTransformNode;

/// How a cell or an object turns its tile.
struct TTiledFlips {
    bool Horizontal = false;
    bool Vertical = false;
    bool Diagonal = false;
};

/// The picture of a tile as a layer shows it.
struct TTiledTilePicture {
    const TTarnTiledMapData::TTileset* Tileset = nullptr;
    const TTarnTiledMapData::TTile* Tile = nullptr;
    /// In the layer's look.
    TAppearanceNode* Appearance = nullptr;
    /// Of its picture, in pixels.
    TVector2 Size;
    /// The texture coordinates of the lower-left corner and on counter-clockwise, flipped as the cell asks.
    std::array<TVector2, 4> Corners;
    TTiledFlips Flips;
    /// Of the tile's animation; 0 for a tile that stays.
    uint64_t CycleMs = 0;
};

/// The tiles of the map's tilesets as one layer draws them: in its look, the animated ones looping on its clocks.
class TTiledLayerTiles {
public:
    virtual ~TTiledLayerTiles() = default;
    /// Whether the cell's tileset has the tile and can draw it.
    virtual bool Has(const TTarnTiledMapData::TCell& cell) const = 0;
    /// Of a cell that it has; none for a tile of a collection that has no image. That a tile of a collection is shown
    /// unanimated is said once for the map, as in its tile layers.
    virtual std::optional<TTiledTilePicture> Picture(const TTarnTiledMapData::TCell& cell) = 0;
    /// Adds to `parent` a shape of its own that shows the picture over the quad, given from its lower-left corner
    /// counter-clockwise; an animated tile's texture coordinates are routed from the layer's clock of its cycle.
    virtual void AddQuad(const TTiledTilePicture& picture, const std::array<TVector3, 4>& points,
                         TTransformNode& parent) = 0;
};

/// Converts the objects of the map's object groups: the outlines of shapes, points and ellipses, texts, and tiles.
/// That the images of objects are not shown is said once for the map.
class TTiledObjects {
public:
    TTiledObjects(const TTarnTiledMapData& map, std::string baseUrl);

    /// Adds each visible object of the group to the group's transform, in its colour and opacity, with its tiles drawn
    /// by `tiles`.
    void Convert(const TTarnTiledMapData::TLayer& layer, TTiledLayerTiles& tiles, TTransformNode& transform);

private:
    void AddTile(const TTarnTiledMapData::TObject& object, TTiledLayerTiles& tiles, TTransformNode& transform) const;
    TVector2 AlignedPoint(TTarnTiledMapData::TObjectAlignment alignment) const;
    void AddText(const TTarnTiledMapData::TText& text, float opacity, const TTarnTiledMapData::TObject& object,
                 TTransformNode& transform) const;
    std::vector<TVector2> Outline(const TTarnTiledMapData::TObject& object) const;

    const TTarnTiledMapData& FMap;
    std::string FBaseUrl;
    TSaidOnce FObjectImageSaid;
};

} // namespace tarn
