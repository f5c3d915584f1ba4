#pragma once

#include "fonts/DelegatingFont.h"

namespace tarn {

/// Up to four fonts, one for each style, which rich text switches between. It does not own them.
class TTarnFontFamily : public TDelegatingFont {
    TARN_COMPONENT

    TTarnAbstractFont* Regular() const { return FRegular.Get(); }
    void SetRegular(TTarnAbstractFont* font) { FRegular.Set(font); }
    TTarnAbstractFont* Bold() const { return FBold.Get(); }
    void SetBold(TTarnAbstractFont* font) { FBold.Set(font); }
    TTarnAbstractFont* Italic() const { return FItalic.Get(); }
    void SetItalic(TTarnAbstractFont* font) { FItalic.Set(font); }
    TTarnAbstractFont* BoldItalic() const { return FBoldItalic.Get(); }
    void SetBoldItalic(TTarnAbstractFont* font) { FBoldItalic.Set(font); }

    /// The style that is printed and measured.
    bool InternalBold = false;
    bool InternalItalic = false;

    /// Whether the family's outline replaces those of its fonts.
    bool CustomizeOutline = false;

    /// The nearest to that style of the fonts that are set; bold counts before italic.
    TTarnAbstractFont* SubFont(bool bold, bool italic) const;
    TTarnAbstractFont* SubFont() const override { return SubFont(InternalBold, InternalItalic); }

    bool FontLoaded() const override { return Regular() && Regular()->FontLoaded(); }

protected:
    std::vector<TTarnAbstractFont*> SubFonts() const override { return {Regular(), Bold(), Italic(), BoldItalic()}; }
    bool CustomizesOutline() const override { return CustomizeOutline; }

private:
    TLink FRegular{*this};
    TLink FBold{*this};
    TLink FItalic{*this};
    TLink FBoldItalic{*this};
};

} // namespace tarn
