#pragma once

#include "base/text/Strings.h"
#include "ui/Theme.h"
#include "ui/text/UserInterfaceFont.h"

namespace tarn {

class TRichText;

/// Lines of text, plain or with markup.
class TTarnLabel : public TTarnUserInterfaceFont {
    TARN_COMPONENT

    TTarnLabel();
    ~TTarnLabel() override;

    const TTarnStringList& Text() const { return FText; }
    void SetText(const TTarnStringList& lines) { ChangeLayout(FText, lines); }
    /// The same lines as one text.
    std::string Caption() const { return GlueStrings(FText, "\n"); }
    void SetCaption(std::string_view caption);
    bool CaptionTranslate = true;

    /// Whether the text has the markup that TRichText reads.
    bool Html() const { return FHtml; }
    void SetHtml(bool value) { ChangeLayout(FHtml, value); }

    const TTarnColor& Color() const { return FColor; }
    void SetColor(const TTarnColor& value) { Change(FColor, value, chRender); }

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value) { Change(FAutoSize, value, chRectangle); }
    /// The width, with the padding, at which lines are wrapped; 0 is no wrapping.
    float MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(float value) { ChangeLayout(FMaxWidth, value); }

    /// Added to the other two.
    float Padding() const { return FPadding; }
    void SetPadding(float value) { ChangeLayout(FPadding, value); }
    float PaddingHorizontal() const { return FPaddingHorizontal; }
    void SetPaddingHorizontal(float value) { ChangeLayout(FPaddingHorizontal, value); }
    float PaddingVertical() const { return FPaddingVertical; }
    void SetPaddingVertical(float value) { Change(FPaddingVertical, value, chRectangle); }
    float LineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(float value) { Change(FLineSpacing, value, chRectangle); }

    THorizontalPosition Alignment() const { return FAlignment; }
    void SetAlignment(THorizontalPosition value) { Change(FAlignment, value, chRender); }
    /// Counts only without AutoSize.
    TVerticalPosition VerticalAlignment() const { return FVerticalAlignment; }
    void SetVerticalAlignment(TVerticalPosition value) { Change(FVerticalAlignment, value, chRender); }

    /// How many of the DisplayChars are shown; -1 is all.
    int MaxDisplayChars() const { return FMaxDisplayChars; }
    void SetMaxDisplayChars(int value) { Change(FMaxDisplayChars, value, chRectangle); }
    int DisplayChars();

    /// An image of the theme behind the text. A design that asks for it gets a warning.
    bool Frame() const { return FFrame; }
    void SetFrame(bool value) { Change(FFrame, value, chRender); }
    const TTarnColor& FrameColor() const { return FFrameColor; }
    void SetFrameColor(const TTarnColor& value) { Change(FFrameColor, value, chRender); }
    TThemeImage ImageType = TThemeImage::tiLabel;

    /// The wrapped text; good until the label or its font changes.
    const TRichText& GetTextToRender();

    void Render() override;
    TEditorResize EditorAllowResize() const override;
    std::string GetInternalText() const override { return Caption(); }
    void SetInternalText(const std::string& text) override { SetCaption(text); }
    void TranslateProperties(const TTranslatePropertyEvent& translate) override;

protected:
    void PreferredSize(float& width, float& height) override;
    void FontChanged() override;
    void Loaded() override;

private:
    template <class T>
    void ChangeLayout(T& setting, const T& value)
    {
        if (setting != value) {
            setting = value;
            LayoutChanged();
        }
    }

    void LayoutChanged();
    bool IsPlain() const { return !FHtml && FMaxWidth == 0; }
    TVector2 ScaledPadding() const;
    float TextX(const TFloatRectangle& rect) const;
    float TextY(const TFloatRectangle& rect, size_t lineCount) const;

    TTarnStringList FText;
    TTarnColor FDefaultColor;
    TTarnColor FColor;
    TTarnColor FFrameColor = White;
    float FMaxWidth = 0;
    float FPadding = 0;
    float FPaddingHorizontal = 0;
    float FPaddingVertical = 0;
    float FLineSpacing = 2;
    THorizontalPosition FAlignment = THorizontalPosition::hpLeft;
    TVerticalPosition FVerticalAlignment = TVerticalPosition::vpBottom;
    int FMaxDisplayChars = -1;
    bool FHtml = false;
    bool FAutoSize = true;
    bool FFrame = false;

    std::unique_ptr<TRichText> FRichText;
    TObserver<TTarnAbstractFont> FRichTextFont;
};

} // namespace tarn
