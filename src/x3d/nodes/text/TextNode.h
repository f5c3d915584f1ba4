#pragma once

#include "x3d/nodes/rendering/GeometryMixins.h"
#include "x3d/nodes/text/FontTexture.h"
#include "x3d/nodes/text/TextNodeFields.h"

namespace tarn {

struct TTextMesh;
struct TTextStyle;

/// Its proxy has a quad for each glyph, and making one sends the events about the bounds. Lines keep their natural
/// width, whatever "length" and "maxExtent" say.
class TTextNode : public TWithSolidField<TTextNodeFields> {
public:
    TTarnFont& Font() const;
    /// Lets go of the font's texture, so that the next request takes that of the present font.
    void FontChanged() { FFontTexture.Release(); }
    TAbstractTexture2DNode* FontTextureNode() override;

    TBox3D BoundingBox(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy) override;
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy) override;
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;

    TSFNode* TexCoordField() override { return &FdTexCoord; }

private:
    TTextStyle TextStyle() const;
    TNodeRef MakeTexCoord(const TTextMesh& mesh, const TTextStyle& style);
    void SendBounds(const TTextMesh& mesh, const TTextStyle& style);

    TFontTexture FFontTexture;
};

} // namespace tarn
