/*
 * Draws a Tiled map directly as a 2D user interface control, with one sprite for each tileset.
 * SetUrl reads and checks the map, builds the sprites and only then stores the map, whose presence
 * the drawing and coordinate methods test first. FSprites runs parallel to the map's tilesets, so
 * the two must be filled and cleared together. Map pixels become container coordinates by
 * subtracting FOrigin, multiplying by FScale and then applying the interface scale and the
 * control's position. Render paints the background, the tile layers and finally the objects.
 */
#include "viewport/tiled/TiledMapControl.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "base/component/Property.h"
#include "glbase/Primitives2D.h"
#include "math/persistent/ValueProperties.h"

#include <numbers>

namespace tarn {
namespace {

using TMap = TTarnTiledMapData;

constexpr TTarnColor ObjectColor{1, 0.65f, 0, 1};

/// Raises for a cell whose tile lies below every tileset, which drawing could not show.
void CheckCells(const TMap& map)
{
    // CellAt is called only for the exception it may raise; its result is dropped.
    for (const TMap::TLayer& layer : map.Layers)
        if (layer.Kind == TMap::TLayerKind::Tiles && layer.Data)
            for (size_t index = 0; index < layer.Data->Gids.size(); ++index)
                map.CellAt(index, layer);
}

} // namespace

const TComponentClass& TTarnTiledMapControl::StaticClass()
{
    using T = TTarnTiledMapControl;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::ClipChildren, &T::SetClipChildren>("ClipChildren").WithDefault(true),
        Property<&T::Url, &T::SetUrl>("Url").Basic(),
        Property<&T::Scale, &T::SetScale>("Scale").WithDefault(1),
        Property<&T::ObjectsVisible, &T::SetObjectsVisible>("ObjectsVisible").WithDefault(true),
        Property<&T::SmoothScaling, &T::SetSmoothScaling>("SmoothScaling").WithDefault(false).Basic(),
        Property<&T::SmoothScalingSafeBorder, &T::SetSmoothScalingSafeBorder>("SmoothScalingSafeBorder")
            .WithDefault(false)
            .Basic(),
        VectorProperty<&T::Origin, &T::SetOrigin>("OriginPersistent"),
    });
    return description;
}

TTarnTiledMapControl::TTarnTiledMapControl()
{
    // Agrees with the default that StaticClass declares for ClipChildren; the two have to change
    // together.
    SetClipChildren(true);
}

TTarnTiledMapControl::~TTarnTiledMapControl() = default;

void TTarnTiledMapControl::SetUrl(std::string url)
{
    if (url == FUrl)
        return;
    FUrl = std::move(url);
    // The old map goes before the new one is read, so a failed load leaves the control empty.
    Close();
    if (FUrl.empty())
        return;
    TTarnTiledMapData map = ReadTiledMap(FUrl);
    CheckCells(map);
    // The sprites are made from the local map, so an exception up to here leaves FMap unset and
    // nothing tries to draw.
    FSprites = MakeSprites(map);
    FMap = std::move(map);
    VisibleChange(chRender);
}

void TTarnTiledMapControl::Close()
{
    FSprites.clear();
    FMap.reset();
    VisibleChange(chRender);
}

// The result has one entry per tileset, in order, because RenderTiles finds a sprite by its
// tileset's index.
std::vector<std::optional<TSprite>> TTarnTiledMapControl::MakeSprites(const TMap& map) const
{
    std::vector<std::optional<TSprite>> sprites;
    sprites.reserve(map.Tilesets.size());
    for (const TMap::TTileset& tileset : map.Tilesets) {
        std::optional<TSprite>& sprite = sprites.emplace_back();
        // The empty entry stays in place to keep later indexes aligned. Leaving here also protects
        // the division below from zero columns; 10 tiles in 4 columns then make (10 + 3) / 4 = 3
        // rows.
        if (tileset.TileCount == 0 || tileset.Columns == 0) {
            WritelnWarning("Empty Tileset");
            continue;
        }
        // A last row that is not full is a row all the same.
        const uint32_t rows = (tileset.TileCount + tileset.Columns - 1) / tileset.Columns;
        sprite.emplace(tileset.Image.Url, tileset.TileCount, tileset.Columns, rows, FSmoothScaling, false, false);
        sprite->DrawingWidth = float(tileset.TileWidth);
        sprite->DrawingHeight = float(tileset.TileHeight);
        sprite->FrameWidth = tileset.TileWidth;
        sprite->FrameHeight = tileset.TileHeight;
        // A tileset has a single margin and a single spacing, which serve both axes.
        sprite->LeftMargin = tileset.Margin;
        sprite->TopMargin = tileset.Margin;
        sprite->HorizontalSpacing = tileset.Spacing;
        sprite->VerticalSpacing = tileset.Spacing;
        sprite->VerticalSpacingBottom = true;
        sprite->SmoothScalingSafeBorder = FSmoothScalingSafeBorder;
    }
    return sprites;
}

void TTarnTiledMapControl::SetSmoothScaling(bool value)
{
    if (!Change(FSmoothScaling, value, chRectangle))
        return;
    // MakeSprites passes the setting on only at load time, so existing sprites are updated in
    // place, skipping the entries of empty tilesets.
    for (std::optional<TSprite>& sprite : FSprites)
        if (sprite)
            sprite->SetSmoothScaling(value);
}

void TTarnTiledMapControl::SetSmoothScalingSafeBorder(bool value)
{
    if (!Change(FSmoothScalingSafeBorder, value, chRectangle))
        return;
    for (std::optional<TSprite>& sprite : FSprites)
        if (sprite)
            sprite->SmoothScalingSafeBorder = value;
}

TFloatRectangle TTarnTiledMapControl::TileRectangle(TVector2Integer tile, bool containerCoordinates) const
{
    if (!FMap)
        return TFloatRectangle::Empty();
    // The size of a grid cell, whereas RenderTiles passes the size of the tileset's own tiles.
    return TileRectangle(tile, containerCoordinates, float(FMap->TileWidth), float(FMap->TileHeight));
}

TFloatRectangle TTarnTiledMapControl::TileRectangle(TVector2Integer tile, bool containerCoordinates, float tileWidth,
                                                    float tileHeight) const
{
    if (!FMap)
        return TFloatRectangle::Empty();
    // A 32 by 32 tile at (64, 32) with no origin and FScale 2 becomes 64 by 64 at (128, 64). In
    // container coordinates, with an interface scale of 1.5 and the control at (10, 20), it is 96
    // by 96 at (202, 116).
    TFloatRectangle rect = FloatRectangle(FMap->TileRenderPosition(tile) - FOrigin, tileWidth, tileHeight);
    rect = rect.ScaleAround0(FScale);
    if (containerCoordinates)
        rect = rect.ScaleAround0(UIScale()).Translate(RenderRect().LeftBottom());
    return rect;
}

std::optional<TVector2Integer> TTarnTiledMapControl::PositionToTile(TVector2 position, bool containerCoordinates) const
{
    if (!FMap)
        return std::nullopt;
    if (containerCoordinates)
        position = ContainerToLocalPosition(position);
    // Undoes TileRectangle's steps in reverse order, so FScale must not be zero: with FScale 2 and
    // no origin, local (128, 64) is map pixel (64, 32).
    return FMap->PositionToTile(position / FScale + FOrigin);
}

void TTarnTiledMapControl::Render()
{
    TTarnUserInterface::Render();
    if (!FMap)
        return;

    // The guard ends the batch however the method is left, also by an exception.
    TDrawableImage::BatchingBegin();
    const TScopeExit endBatching([] { TDrawableImage::BatchingEnd(); });

    const TFloatRectangle renderRect = RenderRect();
    // A fully transparent background is not drawn.
    if (FMap->BackgroundColor.W > 0)
        DrawRectangle(renderRect, FMap->BackgroundColor);
    for (const TMap::TLayer& layer : FMap->Layers)
        if (layer.Visible && layer.Kind == TMap::TLayerKind::Tiles)
            RenderTiles(layer, renderRect);
    // A second pass puts objects above all tile layers, whatever their order in the map.
    if (FObjectsVisible)
        for (const TMap::TLayer& layer : FMap->Layers)
            if (layer.Visible && layer.Kind == TMap::TLayerKind::Objects)
                RenderObjects(layer);
}

void TTarnTiledMapControl::RenderTiles(const TMap::TLayer& layer, const TFloatRectangle& renderRect)
{
    // Rows from the top, so that a tile taller than the grid covers the row behind it.
    for (int32_t y = int32_t(FMap->Height) - 1; y >= 0; --y)
        for (int32_t x = 0; x < int32_t(FMap->Width); ++x) {
            const std::optional<TMap::TCell> cell = FMap->TileRenderData({x, y}, layer);
            if (!cell)
                continue;
            // The cell points into FMap->Tilesets, so the distance from the first element is the
            // index: a pointer to the third tileset selects sprite 2.
            std::optional<TSprite>& sprite = FSprites[size_t(cell->Tileset - FMap->Tilesets.data())];
            // The sprite would show the frame that it showed last.
            if (!sprite || cell->Frame >= sprite->Frames())
                continue;
            // All cells of a tileset share one sprite, so the frame, both flips and the rotation
            // must be set for each cell, including back to zero; otherwise the previous cell's
            // state would show.
            sprite->SetFrame(cell->Frame);
            sprite->HorizontalFlip = cell->HorizontalFlip;
            sprite->VerticalFlip = cell->VerticalFlip;
            sprite->SetRotation(cell->DiagonalFlip ? std::numbers::pi_v<float> / 2 : 0);
            // Uses the tileset's tile size, so a large tile whose grid cell lies outside the
            // control is still drawn where it reaches in.
            const TFloatRectangle rect = TileRectangle({x, y}, true, sprite->DrawingWidth, sprite->DrawingHeight);
            if (rect.Collides(renderRect))
                sprite->Draw(rect);
        }
}

// Objects measure y downward from the top of the map, so it is flipped first: on a map of 10 rows
// of 16 pixels, y 40 becomes 160 - 40 = 120. Requires a loaded map, which Render has checked.
TVector2 TTarnTiledMapControl::ObjectPointToContainer(TVector2 point) const
{
    const float mapHeight = float(FMap->Height) * float(FMap->TileHeight);
    return LocalToContainerPosition((TVector2(point.X, mapHeight - point.Y) - FOrigin) * FScale);
}

void TTarnTiledMapControl::RenderObjects(const TMap::TLayer& layer)
{
    const TPrimitiveBlending blending{.Force = true};
    std::vector<TVector2> points;
    for (const TMap::TObject& object : layer.Objects) {
        if (!object.Visible)
            continue;
        const TVector2 position = layer.Offset + object.Position;
        switch (object.Primitive) {
        case TMap::TPrimitive::Rectangle: {
            // The object's position is its top left corner, so adding the height gives the lower
            // left one and keeps both differences positive. At (10, 20), 30 by 40, on a map 160
            // high, the corners are (10, 100) and (40, 140) before origin and scale.
            const TVector2 corner1 = ObjectPointToContainer(position + TVector2(0, object.Height));
            const TVector2 corner2 = ObjectPointToContainer(position + TVector2(object.Width, 0));
            DrawRectangleOutline(FloatRectangle(corner1, corner2.X - corner1.X, corner2.Y - corner1.Y), ObjectColor, 1,
                                 blending);
            break;
        }
        case TMap::TPrimitive::Point: {
            const TVector2 point = ObjectPointToContainer(position);
            DrawPrimitive2D(TPrimitiveMode::pmPoints, std::span(&point, 1), ObjectColor, blending);
            break;
        }
        case TMap::TPrimitive::Polygon:
        case TMap::TPrimitive::Polyline:
            // The buffer is reused between objects, so it must be emptied first. The points are
            // relative to the object's position.
            points.clear();
            for (const TVector2& point : object.Points)
                points.push_back(ObjectPointToContainer(position + point));
            // A line strip does not close itself, so a polygon repeats its first point. Without
            // points there is no front to read.
            if (object.Primitive == TMap::TPrimitive::Polygon && !points.empty())
                points.push_back(points.front());
            DrawPrimitive2D(TPrimitiveMode::pmLineStrip, points, ObjectColor, blending);
            break;
        case TMap::TPrimitive::Ellipse: break;
        }
    }
}

} // namespace tarn
