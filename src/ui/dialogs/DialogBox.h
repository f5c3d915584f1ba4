#pragma once

#include "ui/text/TextEditing.h"
#include "ui/text/UserInterfaceFont.h"

namespace tarn {

class TRichText;
class TTarnScrollView;

/// The visible box of a dialog: a message that is wrapped and scrolled, the typed text under it, and a row of buttons.
/// It is as large as they need, within its parent.
class TDialogBox : public TTarnUserInterfaceFont {
public:
    struct TContent {
        TTarnStringList Text;
        THorizontalPosition Alignment = THorizontalPosition::hpLeft;
        bool Html = false;
        bool DrawInputText = false;
        /// From left to right. They become children of the box, which does not own them.
        TTarnUserInterfaceList Buttons;
    };

    TDialogBox();
    ~TDialogBox() override;

    void Initialize(TContent content);

    const std::string& InputText() const { return FInputText; }
    void SetInputText(std::string text);

    bool CapturesEventsAtPosition(const TVector2&) const override { return true; }
    void Update(float secondsPassed, bool& handleInput) override;
    bool AllowSuspendForInput() const override { return !FContent.DrawInputText; }
    void Resize() override;
    void BeforeRender() override;
    void Render() override;

protected:
    void PreferredSize(float& width, float& height) override;
    void FontChanged() override;

private:
    class TTextArea;

    void UpdateSizes();
    void WrapTexts();
    void PlaceChildren();
    float ButtonsWidth() const;
    float ButtonsHeight() const;
    float ScrolledHeight() const;
    void RenderTexts(const TFloatRectangle& rect) const;
    void RenderInputLine(size_t index, const TFloatRectangle& line) const;

    TContent FContent;
    std::string FInputText;
    TCaretBlink FCaret;
    TTarnScrollView& FScrollView;

    /// Null while the layout is out of date.
    std::unique_ptr<TRichText> FWrappedText;
    TTarnStringList FWrappedInput;
    /// In pixels.
    float FMaxLineWidth = 0;
    size_t FScrolledLinesCount = 0;
};

} // namespace tarn
