/*
 * Turns a text node's strings and font style into quads for drawing, and reports their bounds by
 * events. `Proxy` builds the mesh, makes the point and texture coordinates from it, and sends the
 * bounds last; the bounding boxes come from font metrics and need no mesh. The font's texture is
 * taken at the first request and then kept, so `FontChanged` must be called before another font's
 * texture can appear. Without a font style node, plain serif and the defaults of `TTextStyle`
 * apply.
 */
#include "x3d/nodes/text/TextNode.h"

#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/rendering/ProxyBuilding.h"
#include "x3d/nodes/text/DefaultFonts.h"
#include "x3d/nodes/text/FontStyleNode.h"
#include "x3d/nodes/text/TextMesh.h"
#include "x3d/nodes/texturing/MultiTextureCoordinateNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"

#include <algorithm>

namespace tarn {

namespace {

/// For the appearance's texture, which repeats every line step from the start of the first line.
TVector2List SurfacePoints(const TTextMesh& mesh, float lineStep)
{
    TVector2List points(mesh.Points.size());
    // A size or spacing of 0 leaves the points at their initial values, as there is nothing to
    // divide by. Otherwise a point 3 right of the start, with a line step of 2, gets 1.5.
    if (lineStep != 0)
        for (size_t i = 0; i < points.size(); ++i)
            points[i] = (mesh.Points[i].XY() - mesh.Start) / lineStep;
    return points;
}

} // namespace

TTarnFont& TTextNode::Font() const
{
    const auto* style = NodeCast<TFontStyleNode>(FdFontStyle.Value());
    return style ? style->Font() : GetDefaultFont(TX3DFontFamily::ffSerif, false, false);
}

TTextStyle TTextNode::TextStyle() const
{
    const auto* style = NodeCast<TFontStyleNode>(FdFontStyle.Value());
    return style ? TTextStyle{style->Size(), style->Spacing(), style->Justify(), style->JustifyMinor()} : TTextStyle{};
}

TAbstractTexture2DNode* TTextNode::FontTextureNode()
{
    if (!FFontTexture.Node()) {
        const auto* style = NodeCast<TFontStyleNode>(FdFontStyle.Value());
        // Blending is on when there is no font style node.
        FFontTexture.Load(Font(), !style || style->Blending());
    }
    return FFontTexture.Node();
}

TBox3D TTextNode::BoundingBox(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy)
{
    return LocalBoundingBox(state, proxy).Transform(state.Transform());
}

TBox3D TTextNode::LocalBoundingBox(const TX3DGraphTraverseState&, const TGeometryProxy&)
{
    return Text_LocalBoundingBox(FdString.Items(), Font(), TextStyle());
}

TGeometryProxy TTextNode::Proxy(const TX3DGraphTraverseState&)
{
    const TTextStyle style = TextStyle();
    const std::optional<TTextMesh> mesh = BuildTextMesh(FdString.Items(), Font(), style, MaxDisplayChars());

    const auto quads = MakeProxyNode<TQuadSetNode>(*this);
    quads->FdSolid.SetValue(FdSolid.Value());
    // When the font is not loaded, the quad set is still returned, but without coordinates, and no
    // bounds are sent.
    if (mesh) {
        quads->FdCoord.SetValue(MakeCoordinate(*this, mesh->Points));
        quads->FdTexCoord.SetValue(MakeTexCoord(*mesh, style));
        SendBounds(*mesh, style);
    }
    return {quads};
}

/// The first coordinates are for the font's texture, and the others for those of the appearance.
TNodeRef TTextNode::MakeTexCoord(const TTextMesh& mesh, const TTextStyle& style)
{
    const auto all = MakeNode<TMultiTextureCoordinateNode>({}, BaseUrl());
    all->FdTexCoord.Add(MakeTextureCoordinate(*this, mesh.AtlasPoints));

    TX3DNode* given = AllowedTexCoord();
    // The entries of a multiple node are added one by one, to keep the list flat. Each moves up
    // one place, since the font's coordinates come first: the given entry 0 becomes entry 1.
    if (const auto* several = NodeCast<TMultiTextureCoordinateNode>(given)) {
        for (TX3DNode* one : several->FdTexCoord)
            all->FdTexCoord.Add(one);
    } else if (given) {
        all->FdTexCoord.Add(given);
    } else {
        all->FdTexCoord.Add(MakeTextureCoordinate(*this, SurfacePoints(mesh, style.LineStep())));
    }
    return all;
}

void TTextNode::SendBounds(const TTextMesh& mesh, const TTextStyle& style)
{
    // A receiver of one event may take the node out of the graph before the next is sent.
    const TNodeRef keep = this;

    const float step = style.LineStep();
    // `std::ranges::max` must not be given an empty list, so text without lines has width 0.
    const float width = mesh.LineWidths.empty() ? 0 : std::max(0.0f, std::ranges::max(mesh.LineWidths));
    const float height = step * float(mesh.LineWidths.size());

    const float originY = style.JustifyMinor == TX3DFontJustify::fjFirst ? -step : -style.UpperShare() * height;
    EventOrigin.Send(TVector3{-style.LeftShare() * width, originY, 0});

    // The list is built only when someone wants the event.
    if (EventLineBounds.SendNeeded()) {
        // Each from the left edge of the whole text to the right end of its line.
        TVector2List bounds;
        for (const float lineWidth : mesh.LineWidths)
            bounds.push_back({lineWidth + style.LeftShare() * (width - lineWidth), step});
        EventLineBounds.Send(std::move(bounds));
    }
    EventTextBounds.Send(TVector2{width, height});
}

} // namespace tarn
