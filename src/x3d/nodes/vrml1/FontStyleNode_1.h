/*
 * Picks a default font by the family and by flags 0 (bold) and 1 (italic) of the style field.
 */
#pragma once

#include "x3d/nodes/text/DefaultFonts.h"
#include "x3d/nodes/vrml1/FontStyleNode_1Fields.h"

namespace tarn {

class TFontStyleNode_1 : public TFontStyleNode_1Fields {
public:
    bool Bold() const { return FdStyle.Flag(0); }
    bool Italic() const { return FdStyle.Flag(1); }

    TTarnFont& Font() const { return GetDefaultFont(Family(), Bold(), Italic()); }
};

} // namespace tarn
