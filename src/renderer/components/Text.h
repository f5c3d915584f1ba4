#pragma once

#include "base/component/Observer.h"
#include "base/text/Strings.h"
#include "fonts/Font.h"
#include "math/Rectangle.h"
#include "renderer/components/AbstractPrimitive.h"

namespace tarn {

class TFontStyleNode;
class TTextNode;

/// Lines of text in a world, facing +Z, by default unlit and seen from both sides.
class TTarnText : public TTarnAbstractPrimitive {
    TARN_COMPONENT

    TTarnText();
    ~TTarnText() override;

    /// All the lines, joined by line breaks.
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    const TTarnStringList& Text() const { return FText; }
    void SetText(TTarnStringList lines);

    /// Offered for translation.
    bool CaptionTranslate() const { return FCaptionTranslate; }
    void SetCaptionTranslate(bool translate) { FCaptionTranslate = translate; }

    bool DoubleSided() const { return FDoubleSided; }
    void SetDoubleSided(bool doubleSided);
    THorizontalPosition Alignment() const { return FAlignment; }
    void SetAlignment(THorizontalPosition alignment);
    TVerticalPosition VerticalAlignment() const { return FVerticalAlignment; }
    void SetVerticalAlignment(TVerticalPosition alignment);
    /// The height of a line, in world units, and the distance between lines, as a multiple of it.
    float Size() const { return FSize; }
    void SetSize(float size);
    float Spacing() const { return FSpacing; }
    void SetSpacing(float spacing);

    /// Used in place of the font family while it lives; once it is destroyed, the text is drawn with the family
    /// again. Not owned.
    TTarnFont* CustomFont() const { return FCustomFont; }
    void SetCustomFont(TTarnFont* font);

    std::string GetInternalText() const override { return Caption(); }
    void SetInternalText(const std::string& text) override { SetCaption(text); }
    void TranslateProperties(const TTranslatePropertyEvent& translate) override;

private:
    void FontSizeChanged(TTarnComponent&) { FontChanged(); }
    void CustomFontFreed(TTarnComponent&);
    /// Makes the shapes measure their characters again.
    void FontChanged();

    TTarnStringList FText;
    bool FCaptionTranslate = true;
    bool FDoubleSided = true;
    TNodePtr<TTextNode> FTextNode;
    TNodePtr<TFontStyleNode> FFontStyle;
    THorizontalPosition FAlignment = THorizontalPosition::hpLeft;
    TVerticalPosition FVerticalAlignment = TVerticalPosition::vpBottom;
    float FSize = 1;
    float FSpacing = 1;
    TObserver<TTarnFont> FCustomFont;
};

} // namespace tarn
