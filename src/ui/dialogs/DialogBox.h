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
    /// Replaces the message, keeping what was typed.
    void SetText(TTarnStringList text);

    const std::string& InputText() const { return FInput.Text(); }
    void SetInputText(std::string text);
    /// Edits the typed text as an edit box does.
    TTextEdit EditInput(const TInputPressRelease& event, const TCharSet& allowedChars, uint32_t maxLength);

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

    /// A line of the wrapped input, in bytes of it.
    struct TInputLine {
        size_t Start;
        size_t End;
    };

    TContent FContent;
    TEditedLine FInput;
    TCaretBlink FCaret;
    TTarnScrollView& FScrollView;

    /// Null while the layout is out of date.
    std::unique_ptr<TRichText> FWrappedText;
    std::vector<TInputLine> FWrappedInput;
    /// In pixels.
    float FMaxLineWidth = 0;
    size_t FScrolledLinesCount = 0;
};

} // namespace tarn
