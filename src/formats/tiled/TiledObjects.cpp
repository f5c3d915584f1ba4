/*
 * Turns the objects of one Tiled object layer into X3D nodes under the layer's transform. Each
 * visible object gets a transform of its own at its position, and what is put under it is measured
 * from that position, so a rotation turns the object around it. Convert decides the kind: a tile
 * goes to AddTile, which hands a quad to the layer's tile drawer, a text to AddText, and the rest
 * become a polyline from Outline. Tiles and texts are stacked by depths worked out beforehand for
 * the whole layer, while outlines stay at depth 0 and share one appearance.
 */
#include "formats/tiled/TiledObjects.h"

#include "base/Log.h"
#include "base/text/Strings.h"
#include "formats/ImportedGraph.h"
#include "x3d/nodes/geometry2d/FlatGeometries.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/text/FontStyleNode.h"
#include "x3d/nodes/text/TextMesh.h"
#include "x3d/nodes/text/TextNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace tarn {
namespace {

using TMap = TTarnTiledMapData;

/// Of the outline of an ellipse object: smooth at the sizes that maps give them.
constexpr size_t EllipseSegments = 48;

/// The X3D family nearest to a font that Tiled names.
TX3DFontFamily FontFamily(std::string_view name)
{
    // The order of the tests matters: a name such as "DejaVu Sans Mono" has to meet the "mono"
    // test before anything else.
    const std::string lower = LowerCase(name);
    if (lower.find("mono") != std::string::npos || lower.find("courier") != std::string::npos)
        return TX3DFontFamily::ffTypeWriter;
    // "sans-serif" contains "serif" too, so a name with "sans" in it is kept out of the serif
    // family.
    if (lower.find("serif") != std::string::npos && lower.find("sans") == std::string::npos)
        return TX3DFontFamily::ffSerif;
    return TX3DFontFamily::ffSans;
}

/// The depth of each tile and text object, in Tiled's drawing order: by their y when the layer says "topdown", else
/// as the file gives them. Outlines lie under them all, at 0.
std::unordered_map<const TMap::TObject*, float> ObjectDepths(const TMap::TLayer& layer)
{
    // The pointers lead into the layer's own list and serve as the keys of the result, so that
    // list must not change while the depths are in use.
    std::vector<const TMap::TObject*> stacked;
    for (const TMap::TObject& object : layer.Objects)
        if (object.Visible && (object.Gid != 0 || object.Text))
            stacked.push_back(&object);
    // Positions are still Tiled's here, with y downward, so an object lower on the map comes later
    // and lies nearer. The stable sort leaves objects of equal y in the order of the file.
    if (layer.DrawOrder == TMap::TDrawOrder::TopDown)
        std::stable_sort(stacked.begin(), stacked.end(),
                         [](const TMap::TObject* a, const TMap::TObject* b) { return a->Position.Y < b->Position.Y; });
    std::unordered_map<const TMap::TObject*, float> depths;
    // Depths are spread over 0 to 1, without 0 itself: three objects get 1/3, 2/3 and 1. However
    // many there are, the stack is no deeper than 1 and stays above the outlines.
    for (size_t i = 0; i < stacked.size(); ++i)
        depths[stacked[i]] = static_cast<float>(i + 1) / static_cast<float>(stacked.size());
    return depths;
}

/// Adds the words of the line to the lines, as many to each as its width holds; a longer word has a line of its own.
void WrapLine(std::string_view line, const TFontStyleNode& style, float width, std::vector<std::string>& lines)
{
    // Measured with the style's own font and size, so the caller has to set these before it wraps.
    const TTextStyle measure{.Size = style.Size()};
    const auto fits = [&](const std::string& candidate) {
        return Text_LocalBoundingBox(std::span(&candidate, 1), style.Font(), measure).SizeX() <= width;
    };
    std::string current;
    for (const std::string_view word : CreateTokens(line, ' ')) {
        std::string longer = current.empty() ? std::string(word) : current + ' ' + std::string(word);
        // The first word of a line is taken without measuring. A word wider than the room
        // therefore still gets placed, and no empty line is put before it.
        if (current.empty() || fits(longer)) {
            current = std::move(longer);
            continue;
        }
        lines.push_back(std::move(current));
        current = std::string(word);
    }
    // Also reached when the line has no words: it then adds an empty string, which keeps a blank
    // line of the text blank.
    lines.push_back(std::move(current));
}

} // namespace

// The map is held by reference and has to outlive this object.
TTiledObjects::TTiledObjects(const TTarnTiledMapData& map, std::string baseUrl)
    : FMap(map), FBaseUrl(std::move(baseUrl))
{}

void TTiledObjects::Convert(const TMap::TLayer& layer, TTiledLayerTiles& tiles, TTransformNode& transform)
{
    // Made at the first outline and then shared by the later ones of this layer, so a layer of
    // tiles and texts alone makes none.
    TNodePtr<TAppearanceNode> appearance;
    const std::unordered_map<const TMap::TObject*, float> depths = ObjectDepths(layer);
    for (const TMap::TObject& object : layer.Objects) {
        if (!object.Visible)
            continue;
        // The image is tested first, so that an object without one does not use up the single
        // warning. The object is still converted afterwards.
        if (object.Image && FObjectImageSaid.First())
            WritelnWarning("Tiled", "The images of objects are not shown");
        auto objectTransform = MakeNode<TTransformNode>({}, FBaseUrl);
        const TVector2 position = FMap.ObjectPoint(object.Position);
        // Tiled turns clockwise, with y downward.
        if (object.Rotation != 0)
            objectTransform->SetRotation({0, 0, 1, -object.Rotation * std::numbers::pi_v<float> / 180});

        // This test must stay the same as the one in ObjectDepths: an object that passes here but
        // has no depth there would make `at` throw. An object with both a tile and a text is shown
        // as the tile.
        if (object.Gid != 0 || object.Text) {
            objectTransform->SetTranslation({position.X, position.Y, depths.at(&object)});
            if (object.Gid != 0)
                AddTile(object, tiles, *objectTransform);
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
            // An opacity of 0.25 gives a transparency of 0.75; a negative one counts as 0, so the
            // transparency does not exceed 1.
            if (layer.Opacity < 1)
                material->SetTransparency(1 - std::max(layer.Opacity, 0.0f));
            appearance->SetMaterial(material);
        }
        auto polyline = MakeNode<TPolyline2DNode>();
        polyline->FdLineSegments.SetValue(Outline(object));
        objectTransform->SetTranslation({position.X, position.Y, 0});
        objectTransform->FdChildren.Add(MakeShape(*polyline, *appearance));
        transform.FdChildren.Add(objectTransform);
    }
}

/// From the object's position.
std::vector<TVector2> TTiledObjects::Outline(const TMap::TObject& object) const
{
    std::vector<TVector2> outline;
    switch (object.Primitive) {
    case TMap::TPrimitive::Rectangle:
        // In an isometric map the sides run along the tile axes, so the corners are projected one
        // by one. Elsewhere it is enough to turn y upward. The first corner is repeated to close
        // the line.
        if (FMap.Orientation == TMap::TOrientation::Isometric) {
            outline = {{0, 0}, {object.Width, 0}, {object.Width, object.Height}, {0, object.Height}, {0, 0}};
            for (TVector2& point : outline)
                point = FMap.ObjectVector(point);
        } else {
            outline = {{0, 0}, {object.Width, 0}, {object.Width, -object.Height}, {0, -object.Height}, {0, 0}};
        }
        break;
    // A point has no size, so it is drawn as a square of 2 by 2 around its position.
    case TMap::TPrimitive::Point: outline = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}}; break;
    case TMap::TPrimitive::Ellipse:
        // Inscribed in the object's rectangle, which in an isometric map lies along the tile axes.
        for (size_t i = 0; i <= EllipseSegments; ++i) {
            // The remainder brings the last step back to angle 0, so the outline ends exactly
            // where it began. For an object of 10 by 20, step 0 gives (10, 10) and step 12, a
            // quarter turn, gives (5, 20), before the projection.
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
        // A polygon is closed by its first point, a polyline stays open. Without points there is
        // no front to repeat.
        if (object.Primitive == TMap::TPrimitive::Polygon && !outline.empty())
            outline.push_back(outline.front());
        break;
    }
    return outline;
}

/// The tile is stretched to the object's size, with the point of it that the tileset aligns objects by on the
/// object's position: unless it says, its bottom-left corner, or in an isometric map its bottom middle.
void TTiledObjects::AddTile(const TMap::TObject& object, TTiledLayerTiles& tiles, TTransformNode& transform) const
{
    const auto cell = FMap.GidCell(object.Gid);
    if (!cell)
        return;
    const TMap::TTileset& tileset = *cell->Tileset;
    // Has must come before Picture, which may be asked only about a cell that the tileset has.
    if (!tiles.Has(*cell)) {
        WritelnWarning("Tiled", "Object {} shows the tile {}, which the tileset \"{}\" lacks", object.Id, cell->Frame,
                       tileset.Name);
        return;
    }
    const std::optional<TTiledTilePicture> picture = tiles.Picture(*cell);
    if (!picture)
        return;
    // A width or height of 0 means that the object gives none, and the picture's own is taken.
    const TVector2 room(object.Width != 0 ? object.Width : picture->Size.X,
                        object.Height != 0 ? object.Height : picture->Size.Y);
    // The room's lower-left corner is found by stepping back from the position to the aligned
    // point. For a room of 32 by 48 aligned at its centre, with a tile offset of (0, 4), it is (0,
    // -4) - (16, 24) = (-16, -28). The offset's y is negated because Tiled counts it downward.
    const auto [lowerLeft, size] = tileset.FittedTile(
        TVector2(static_cast<float>(tileset.TileOffset.X), -static_cast<float>(tileset.TileOffset.Y)) -
            room * AlignedPoint(tileset.ObjectAlignment),
        room, picture->Size);
    const TVector2 upperRight = lowerLeft + size;
    tiles.AddQuad(*picture,
                  {TVector3(lowerLeft.X, lowerLeft.Y, 0), TVector3(upperRight.X, lowerLeft.Y, 0),
                   TVector3(upperRight.X, upperRight.Y, 0), TVector3(lowerLeft.X, upperRight.Y, 0)},
                  transform);
}

/// The share of a tile object's width and height from its lower-left corner to the point that its position names.
TVector2 TTiledObjects::AlignedPoint(TMap::TObjectAlignment alignment) const
{
    using enum TMap::TObjectAlignment;
    // The shares count upward, so the top is 1 and the bottom 0.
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
void TTiledObjects::AddText(const TMap::TText& text, float opacity, const TMap::TObject& object,
                            TTransformNode& transform) const
{
    auto style = MakeNode<TFontStyleNode>();
    style->SetFamily(FontFamily(text.FontFamily));
    style->SetSize(text.PixelSize);
    style->SetBold(text.Bold);
    style->SetItalic(text.Italic);

    std::vector<std::string> lines;
    for (const std::string_view line : SplitString(text.Content, '\n')) {
        // Text with Windows line ends leaves a carriage return on each line after the split, which
        // must not reach the node as a character.
        const std::string_view content = line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
        // Without a width there is nothing to wrap to, and each word would land on a line of its
        // own.
        if (text.Wrap && object.Width > 0)
            WrapLine(content, *style, object.Width, lines);
        else
            lines.emplace_back(content);
    }

    // The point of the rectangle that the text is justified against, from its top-left corner with
    // y upward. In a rectangle of 200 by 60, text aligned right and centred vertically gets (200,
    // -30).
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
    // The text's own alpha and the layer's opacity multiply: 0.5 and 0.5 leave 0.25, a
    // transparency of 0.75.
    material->SetTransparency(1 - std::clamp(text.Color.W * opacity, 0.0f, 1.0f));
    auto appearance = MakeNode<TAppearanceNode>();
    appearance->SetMaterial(material);

    // The offset has a transform of its own below the object's, so the object's rotation turns the
    // whole rectangle around the object's position and not the text around its anchor.
    auto placed = MakeNode<TTransformNode>({}, FBaseUrl);
    placed->SetTranslation({origin.X, origin.Y, 0});
    placed->FdChildren.Add(MakeShape(*node, *appearance));
    transform.FdChildren.Add(placed);
}

} // namespace tarn
