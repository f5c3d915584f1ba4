#pragma once

#include "x3d/nodes/text/FontJustify.h"
#include "x3d/nodes/text/FontTexture.h"
#include "x3d/nodes/vrml1/AsciiTextNode_1Fields.h"

namespace tarn {

struct TTextStyle;

/// Takes its font from the FontStyle of the state. Lines keep their natural width, whatever "width" says.
class TAsciiTextNode_1 : public TAsciiTextNode_1Fields {
public:
    TX3DFontJustify Justify() const;

    /// Lets go of the font's texture, so that the next proxy takes that of the present font.
    void FontChanged() { FFontTexture.Release(); }
    /// Null until a proxy is made.
    TAbstractTexture2DNode* FontTextureNode() override;

    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy) override;
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;

private:
    TTextStyle TextStyle(const TX3DGraphTraverseState& state) const;

    TFontTexture FFontTexture;
};

} // namespace tarn
