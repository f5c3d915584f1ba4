#pragma once

#include "formats/tiled/TiledMapData.h"
#include "glbase/drawable/Sprite.h"
#include "ui/UserInterface.h"

#include <optional>

namespace tarn {

/// Draws a map of the Tiled editor straight in 2D, one sprite to a tileset, with its objects as orange outlines.
/// Tile and layer offsets are not applied, and image layers are not drawn; TTarnTiledMap shows a map whole.
///
/// Positions of the map are in map pixels from its bottom-left corner; `Origin` of them lies at the control's
/// bottom-left corner, and `Scale` control units make one map pixel.
class TTarnTiledMapControl : public TTarnUserInterface {
    TARN_COMPONENT

    TTarnTiledMapControl();
    ~TTarnTiledMapControl() override;

    const std::string& Url() const { return FUrl; }
    /// Raises when the map cannot be loaded; the URL is stored and the old map closed even so.
    void SetUrl(std::string url);
    void LoadFromFile(std::string url) { SetUrl(std::move(url)); }
    void Close();

    /// Null when no map is loaded.
    const TTarnTiledMapData* Map() const { return FMap ? &*FMap : nullptr; }

    bool ObjectsVisible() const { return FObjectsVisible; }
    void SetObjectsVisible(bool value) { Change(FObjectsVisible, value, chRender); }
    const TVector2& Origin() const { return FOrigin; }
    void SetOrigin(const TVector2& value) { Change(FOrigin, value, chRectangle); }
    float Scale() const { return FScale; }
    void SetScale(float value) { Change(FScale, value, chRectangle); }
    bool SmoothScaling() const { return FSmoothScaling; }
    void SetSmoothScaling(bool value);
    bool SmoothScalingSafeBorder() const { return FSmoothScalingSafeBorder; }
    void SetSmoothScalingSafeBorder(bool value);

    /// Where the tile is drawn, of the map's tile size or the one given; empty without a map. In the control's own
    /// units, or else in container pixels.
    TFloatRectangle TileRectangle(TVector2Integer tile, bool containerCoordinates) const;
    TFloatRectangle TileRectangle(TVector2Integer tile, bool containerCoordinates, float tileWidth,
                                  float tileHeight) const;
    /// The tile under a position, given like those of TileRectangle; none without a map or outside it.
    std::optional<TVector2Integer> PositionToTile(TVector2 position, bool containerCoordinates) const;

    void Render() override;

private:
    std::vector<std::optional<TSprite>> MakeSprites(const TTarnTiledMapData& map) const;
    void RenderTiles(const TTarnTiledMapData::TLayer& layer, const TFloatRectangle& renderRect);
    void RenderObjects(const TTarnTiledMapData::TLayer& layer);
    /// A point in the map's coordinates of the file, y downward, in container pixels.
    TVector2 ObjectPointToContainer(TVector2 point) const;

    std::optional<TTarnTiledMapData> FMap;
    /// Of each tileset in order; none for one that has no grid of tiles.
    std::vector<std::optional<TSprite>> FSprites;
    std::string FUrl;
    TVector2 FOrigin;
    float FScale = 1;
    bool FObjectsVisible = true;
    bool FSmoothScaling = false;
    bool FSmoothScalingSafeBorder = false;
};

} // namespace tarn
