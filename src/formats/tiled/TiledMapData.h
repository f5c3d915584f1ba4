#pragma once

#include "math/Color.h"
#include "math/Vector.h"
#include "x3d/graph/NodeObserver.h"
#include "x3d/nodes/grouping/SwitchNode.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarn {

/// A map of the Tiled editor: the TMX file and the TSX tilesets that it names, as plain data, with the geometry of its
/// tiles. Positions are in map pixels from the map's bottom-left corner, y upward; tile row 0 is the bottom row.
class TTarnTiledMapData {
public:
    enum class TOrientation { Orthogonal, Isometric, Staggered, Hexagonal };
    enum class TRenderOrder { RightDown, RightUp, LeftDown, LeftUp };
    enum class TStaggerAxis { X, Y };
    enum class TStaggerIndex { Odd, Even };
    enum class TEncoding { None, Base64, Csv };
    enum class TCompression { None, Gzip, Zlib };
    enum class TDrawOrder { Index, TopDown };
    enum class TPrimitive { Rectangle, Point, Ellipse, Polygon, Polyline };

    struct TProperty {
        std::string Name;
        std::string Value;
        std::string Type;
    };
    using TProperties = std::vector<TProperty>;

    /// A rectangle of the tiles of an infinite map.
    struct TChunk {
        /// Of its top-left tile, in tiles from the map's top-left one, y downward; either may be negative.
        TVector2Integer Start;
        uint32_t Width = 0;
        uint32_t Height = 0;
        /// Row by row from the top row. It may be shorter than the chunk.
        std::vector<uint32_t> Gids;
    };

    /// Global tile ids of a layer, row by row from the top row. It may be shorter than the map.
    struct TData {
        TEncoding Encoding = TEncoding::None;
        TCompression Compression = TCompression::None;
        std::vector<uint32_t> Gids;
        /// Of an infinite map, whose tiles lie only here.
        std::vector<TChunk> Chunks;
    };

    struct TImage {
        std::string Format;
        /// Absolute.
        std::string Url;
        TTarnColorRGB Trans{1, 0, 1};
        /// Whether the pixels of the colour Trans are transparent: the file says so by naming it.
        bool Keyed = false;
        /// In pixels; 0 when the file does not say and the image could not be read.
        uint32_t Width = 0;
        uint32_t Height = 0;
        std::optional<TData> Data;
    };

    struct TFrame {
        uint32_t TileId = 0;
        uint32_t DurationMs = 0;
    };

    enum class THorizontalAlign { Left, Center, Right, Justify };
    enum class TVerticalAlign { Top, Center, Bottom };

    /// What a text object shows, in its rectangle.
    struct TText {
        std::string Content;
        std::string FontFamily = "sans-serif";
        /// The font's size in map pixels.
        float PixelSize = 16;
        bool Wrap = false;
        TTarnColor Color{0, 0, 0, 1};
        bool Bold = false;
        bool Italic = false;
        THorizontalAlign HorizontalAlign = THorizontalAlign::Left;
        TVerticalAlign VerticalAlign = TVerticalAlign::Top;
    };

    struct TObject {
        int32_t Id = 0;
        std::string Name;
        std::string Type;
        /// As the file writes them: from the map's top-left corner, y downward.
        TVector2 Position;
        float Width = 0;
        float Height = 0;
        float Rotation = 0;
        uint32_t Gid = 0;
        bool Visible = true;
        TProperties Properties;
        TPrimitive Primitive = TPrimitive::Rectangle;
        /// Of a polygon or polyline, relative to the position, y downward.
        std::vector<TVector2> Points;
        std::optional<TImage> Image;
        std::optional<TText> Text;
    };

    struct TLayer;

    /// The bits of a global tile id that number the tile; the rest flip or turn it.
    static constexpr uint32_t GidTileNumberMask = (1u << 28) - 1;

    /// Of a tile's corner that has no terrain.
    static constexpr int32_t NoTerrain = -1;

    /// In pixels, y downward.
    struct TImageRect {
        uint32_t Left = 0;
        uint32_t Top = 0;
        /// None for as far as the image goes.
        std::optional<uint32_t> Width;
        std::optional<uint32_t> Height;
    };

    struct TTile {
        uint32_t Id = 0;
        std::string Type;
        /// Of a tile of a collection: the part of its own image that it shows.
        TImageRect ImageRect;
        /// Of the top-left, top-right, bottom-left and bottom-right corners.
        std::array<int32_t, 4> Terrain{};
        float Probability = 1;
        TProperties Properties;
        TImage Image;
        std::unique_ptr<TLayer> ObjectGroup;
        std::vector<TFrame> Animation;
    };

    /// Which point of a tile object's image its position names.
    enum class TObjectAlignment {
        Unspecified,
        TopLeft,
        Top,
        TopRight,
        Left,
        Center,
        Right,
        BottomLeft,
        Bottom,
        BottomRight
    };

    /// The size at which a tile layer draws the tiles of a tileset: their own, or that of the map's cells.
    enum class TTileRenderSize { Tile, Grid };
    /// How a tile drawn at another size than its own fills it.
    enum class TFillMode { Stretch, PreserveAspectFit };

    struct TTileset {
        uint32_t FirstGid = 1;
        /// Of the TSX file; empty for a tileset written inside the map.
        std::string Url;
        std::string Name;
        uint32_t TileWidth = 0;
        uint32_t TileHeight = 0;
        uint32_t Spacing = 0;
        uint32_t Margin = 0;
        uint32_t TileCount = 0;
        uint32_t Columns = 0;
        TVector2Integer TileOffset;
        /// Unspecified is the bottom-left corner, or in an isometric map the bottom middle.
        TObjectAlignment ObjectAlignment = TObjectAlignment::Unspecified;
        TTileRenderSize TileRenderSize = TTileRenderSize::Tile;
        TFillMode FillMode = TFillMode::Stretch;
        TProperties Properties;
        TImage Image;
        /// Indexed by tile id, TileCount of them.
        std::vector<TTile> Tiles;

        /// Its tiles are not parts of one image: each has an image of its own.
        bool ImageCollection() const { return Columns == 0 && Image.Url.empty(); }
        /// Where a tile drawn in a rectangle of another size than its own lies, and its size: stretched over the
        /// rectangle, or as large as it fits in its middle when the tileset keeps the tiles' shape.
        std::pair<TVector2, TVector2> FittedTile(TVector2 lowerLeft, TVector2 room, TVector2 own) const;
    };

    enum class TLayerKind { Tiles, Objects, Image };

    struct TLayer {
        TLayerKind Kind = TLayerKind::Tiles;
        uint32_t Id = 0;
        std::string Name;
        std::string Class;
        float Opacity = 1;
        bool Visible = true;
        bool Locked = false;
        TVector2 Offset;
        TProperties Properties;
        std::optional<TData> Data;
        TTarnColorRGB Color;
        /// Multiplies the colours of its images, alpha included.
        TTarnColor Tint{1, 1, 1, 1};
        /// Of an object group.
        TDrawOrder DrawOrder = TDrawOrder::TopDown;
        std::vector<TObject> Objects;
        /// Of an image layer, and whether its image is repeated across the map.
        std::optional<TImage> Image;
        bool RepeatX = false;
        bool RepeatY = false;
        /// Set by the conversion to X3D, and not owned.
        TNodeObserver<TSwitchNode> SwitchNode;

        bool Exists() const { return Visible; }
        /// Also shows or hides the layer in its X3D graph, when there is one.
        void SetExists(bool value);
    };

    /// What a map cell shows.
    struct TCell {
        const TTileset* Tileset = nullptr;
        /// The tile id inside the tileset.
        uint32_t Frame = 0;
        bool HorizontalFlip = false;
        bool VerticalFlip = false;
        bool DiagonalFlip = false;
        /// Turned by 120 degrees, which a hexagonal map may ask; it is not drawn so.
        bool HexagonalTurn = false;
    };

    std::string Version;
    TOrientation Orientation = TOrientation::Orthogonal;
    /// In tiles.
    uint32_t Width = 0;
    uint32_t Height = 0;
    /// In pixels.
    uint32_t TileWidth = 0;
    uint32_t TileHeight = 0;
    uint32_t HexSideLength = 0;
    /// Rows, for a file that does not say: such maps have always been drawn so.
    TStaggerAxis StaggerAxis = TStaggerAxis::Y;
    TStaggerIndex StaggerIndex = TStaggerIndex::Odd;
    TTarnColor BackgroundColor{0, 0, 0, 0};
    TRenderOrder RenderOrder = TRenderOrder::RightDown;
    std::string BaseUrl;
    /// Its tiles lie in the chunks of its layers, wherever they are; Width and Height only suggest a size.
    bool Infinite = false;
    std::vector<TTileset> Tilesets;
    TProperties Properties;
    /// In drawing order. A group is not a layer here: its layers come in its place, with its offset, opacity, tint
    /// and visibility composed onto theirs.
    std::vector<TLayer> Layers;

    bool TilePositionValid(TVector2Integer tile) const;
    /// The tile under a point; none when it lies outside the map.
    std::optional<TVector2Integer> PositionToTile(TVector2 position) const;
    /// The lower-left corner where the tile's image is drawn.
    TVector2 TileRenderPosition(TVector2Integer tile) const;
    /// None for an empty cell. Raises when the cell names a tile below every tileset.
    std::optional<TCell> TileRenderData(TVector2Integer tile, const TLayer& layer) const;
    /// The same for the index of a cell in the layer's data, which counts from the top row.
    std::optional<TCell> CellAt(size_t index, const TLayer& layer) const;
    /// What a global tile id shows, with its flips; none for 0.
    std::optional<TCell> GidCell(uint32_t gid) const;
    /// The tile of a chunk's cell, by its index in the chunk's data.
    TVector2Integer ChunkTile(const TChunk& chunk, size_t index) const;
    /// The y of the map's top edge, from which Tiled measures the positions of objects downward.
    float PixelTop() const;
    /// An object's point, given as Tiled writes it, in map pixels with y upward. In an isometric map Tiled writes
    /// them along the tile axes, in units of the tile height.
    TVector2 ObjectPoint(TVector2 position) const;
    /// The same for a vector between two such points.
    TVector2 ObjectVector(TVector2 vector) const;
    bool TileNeighbor(TVector2Integer tile1, TVector2Integer tile2, bool cornersAreNeighbors) const;

private:
    /// Whether the row of a staggered or hexagonal map is moved by half a tile.
    bool RowShifted(int32_t y) const;
    /// The same for the column of a map staggered along x.
    bool ColumnShifted(int32_t x) const;
    bool StaggeredColumns() const;
    const TTileset& GidToTileset(uint32_t tileNumber) const;
};

/// Reads a TMX file and the tilesets that it names; relative references are resolved against the base URL.
TTarnTiledMapData ReadTiledMap(std::string bytes, const std::string& baseUrl);
/// The same for the file at the URL, unpacked when its name says that it is compressed with gzip.
TTarnTiledMapData ReadTiledMap(std::string_view url);

} // namespace tarn
