#pragma once

#include "base/SaidOnce.h"
#include "base/component/Observer.h"
#include "x3d/nodes/text/FontJustify.h"
#include "x3d/nodes/text/FontStyleNodeFields.h"
#include "x3d/nodes/text/X3DFontFamily.h"

namespace tarn {

class TTarnFont;

/// Text always runs left to right and top to bottom, whatever the fields for other directions say.
class TFontStyleNode : public TFontStyleNodeFields {
public:
    /// The first word of "family" that is known. Each before it gives a warning at every reading.
    TX3DFontFamily Family() const;
    void SetFamily(TX3DFontFamily family);

    bool Bold() const;
    void SetBold(bool bold) { SetBoldItalic(bold, Italic()); }
    bool Italic() const;
    void SetItalic(bool italic) { SetBoldItalic(Bold(), italic); }

    /// Along the lines.
    TX3DFontJustify Justify() const { return JustifyItem(0, TX3DFontJustify::fjBegin); }
    void SetJustify(TX3DFontJustify justify) { SetJustifyItems(justify, JustifyMinor()); }
    /// Across the lines.
    TX3DFontJustify JustifyMinor() const { return JustifyItem(1, TX3DFontJustify::fjFirst); }
    void SetJustifyMinor(TX3DFontJustify justify) { SetJustifyItems(Justify(), justify); }

    /// While it is loaded, it is used instead of the font of the family. Not owned.
    TTarnFont* CustomFont() const;
    void SetCustomFont(TTarnFont* font);

    TTarnFont& Font() const;

private:
    void SetBoldItalic(bool bold, bool italic);

    TX3DFontJustify JustifyItem(size_t index, TX3DFontJustify fallback) const;
    void SetJustifyItems(TX3DFontJustify major, TX3DFontJustify minor);
    TX3DFontJustify StringToJustify(std::string_view word, TX3DFontJustify fallback) const;

    TObserver<TTarnFont> FCustomFont;
    mutable TSaidOnce FWarnedJustifyCase;
    mutable TSaidOnce FWarnedJustifyObsolete;
    mutable TSaidOnce FWarnedJustifyUnknown;
};

} // namespace tarn
