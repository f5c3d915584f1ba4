/*
 * Lays out and draws a message box: the wrapped message, the typed text under it and a row of
 * buttons along the bottom. UpdateSizes wraps the texts, then lets the box take its size, then
 * places the children, each step using the figures of the one before. A null FWrappedText marks
 * the layout as stale, and BeforeRender then rebuilds it. The texts are drawn by a child of the
 * scroll area that calls back into the box. Fonts measure in pixels while margins and child sizes
 * are in units, so UIScale converts between the two.
 */
#include "ui/dialogs/DialogBox.h"

#include "fonts/AbstractFont.h"
#include "fonts/richtext/RichText.h"
#include "glbase/Primitives2D.h"
#include "ui/Theme.h"
#include "ui/controls/ScrollView.h"

namespace tarn {
namespace {

using enum THorizontalPosition;
using enum TVerticalPosition;

// In units: inside the box, around it, and between the buttons.
constexpr float BoxMargin = 10;
constexpr float WindowMargin = 10;
constexpr float ButtonMargin = 10;

/// Keeps rounding from bringing up the scroll bar for a text that fits.
constexpr float SparePixels = 2;

} // namespace

// Hands its own rectangle to the box, so that the texts move with the scrolling although the box
// holds them.
class TDialogBox::TTextArea : public TTarnUserInterface {
public:
    explicit TTextArea(const TDialogBox& box) : FBox(box) { SetFullSize(true); }

    void Render() override { FBox.RenderTexts(RenderRect()); }

private:
    const TDialogBox& FBox;
};

TDialogBox::TDialogBox() : FScrollView(Create<TTarnScrollView>())
{
    SetCustomFont(Theme().MessageFont());
    Anchor(hpMiddle);
    Anchor(vpMiddle);

    // PlaceChildren sets the size of the area. Sizing it to its children would be circular,
    // because the text area takes its size from the area.
    FScrollView.ScrollArea().SetAutoSizeToChildren(false);
    FScrollView.ScrollArea().InsertFront(Create<TTextArea>(*this));
    InsertFront(FScrollView);
}

// Defined here because the header only declares TRichText, and the unique_ptr needs the complete
// type to delete it.
TDialogBox::~TDialogBox() = default;

void TDialogBox::Initialize(TContent content)
{
    FContent = std::move(content);
    FWrappedText.reset();
    // Earlier buttons are not taken out here; TViewDialog::Start frees them before it calls this.
    // FInput is left alone, so an answer set before Start is kept.
    InsertFront(FContent.Buttons);
}

void TDialogBox::SetText(TTarnStringList text)
{
    FContent.Text = std::move(text);
    if (Container())
        UpdateSizes();
}

void TDialogBox::SetInputText(std::string text)
{
    FInput.SetText(std::move(text));
    FCaret.Restart();
    if (Container())
        UpdateSizes();
}

TTextEdit TDialogBox::EditInput(const TInputPressRelease& event, const TCharSet& allowedChars, uint32_t maxLength)
{
    const TTextEdit edit = FInput.Press(event, allowedChars, maxLength);
    if (edit == TTextEdit::NotHandled)
        return edit;

    FCaret.Restart();
    // A handled event that leaves the text as it was needs no new line breaks, just the redraw
    // below.
    if (edit == TTextEdit::Changed && Container())
        UpdateSizes();
    VisibleChange(chRender);
    return edit;
}

void TDialogBox::Update(float secondsPassed, bool& handleInput)
{
    // The base update may destroy the box, and its members must not be touched after that.
    const TObserver<TTarnUserInterface> alive(this);
    TTarnUserInterfaceFont::Update(secondsPassed, handleInput);
    if (!alive)
        return;

    // Advance stands first so that the blink goes on even while no input is drawn.
    if (FCaret.Advance(secondsPassed) && FContent.DrawInputText)
        VisibleChange(chRender);
}

void TDialogBox::Resize()
{
    TTarnUserInterfaceFont::Resize();
    UpdateSizes();
}

void TDialogBox::FontChanged()
{
    // The line breaks were measured with the old font. BeforeRender wraps again if nothing has
    // done so by then.
    FWrappedText.reset();
    TTarnUserInterfaceFont::FontChanged();
}

void TDialogBox::BeforeRender()
{
    TTarnUserInterfaceFont::BeforeRender();
    if (!FWrappedText)
        UpdateSizes();
}

void TDialogBox::UpdateSizes()
{
    // The order matters: PreferredSize reads the line width and line count found by wrapping, and
    // PlaceChildren reads the resulting size of the box.
    WrapTexts();
    VisibleChange(chRectangle);
    PlaceChildren();
}

void TDialogBox::WrapTexts()
{
    TTarnAbstractFont& font = Font();
    // Room for the scroll bar is kept even if none appears. Otherwise the bar would narrow the
    // text, which could add lines and so decide whether the bar is needed. At a scale of 2 with a
    // bar of 20 units, (20 + 20 + 20) * 2 = 120 pixels are taken off the parent's width.
    const float margins = 2 * BoxMargin + 2 * WindowMargin + FScrollView.EffectiveScrollBarWidth();
    const float wrapWidth = std::max(0.0f, ParentRect().Width - margins * UIScale());

    FWrappedText = std::make_unique<TRichText>(font, FContent.Text, FContent.Html);
    FWrappedText->Wrap(wrapWidth);
    FMaxLineWidth = std::max(FWrappedText->Width(), ButtonsWidth() * UIScale());

    FWrappedInput.clear();
    if (FContent.DrawInputText) {
        const std::string& input = FInput.Text();
        size_t start = 0;
        // Each round measures a new line from zero. End and Next count from start: with start 0,
        // End 5 and Next 6, the first line is bytes 0 to 5 and the second begins at 6, which
        // leaves out the byte between them. The remainder is added once no break is found, so
        // there is at least one line to hold the caret.
        for (float width = 0;; width = 0) {
            const auto lineBreak = font.FindLineBreak(std::string_view(input).substr(start), width, wrapWidth);
            if (!lineBreak) {
                FWrappedInput.push_back({start, input.size()});
                break;
            }
            FWrappedInput.push_back({start, start + lineBreak->End});
            start += lineBreak->Next;
        }
        float widest = 0;
        for (const TInputLine& line : FWrappedInput)
            widest =
                std::max(widest, font.TextWidth(std::string_view(input).substr(line.Start, line.End - line.Start)));
        FMaxLineWidth = std::max(FMaxLineWidth, widest + font.TextWidth(TCaretBlink::Text));
    }
    FScrolledLinesCount = FWrappedText->Count() + FWrappedInput.size();
}

void TDialogBox::PlaceChildren()
{
    const float width = EffectiveWidth();
    FScrollView.SetTranslation({0, ButtonsHeight()});
    FScrollView.SetWidth(width);
    FScrollView.SetHeight(EffectiveHeight() - ButtonsHeight());
    FScrollView.ScrollArea().SetWidth(width);
    FScrollView.ScrollArea().SetHeight(ScrolledHeight());

    float x = -BoxMargin;
    // Works from the rightmost button leftwards. With buttons 100 wide, the right edges lie at -10
    // and then at -10 - (100 + 10) = -120.
    for (size_t i = FContent.Buttons.size(); i-- > 0;) {
        TTarnUserInterface& button = *FContent.Buttons[i];
        button.Anchor(vpBottom, BoxMargin);
        button.Anchor(hpRight, x);
        x -= button.EffectiveWidth() + ButtonMargin;
    }
}

float TDialogBox::ButtonsWidth() const
{
    float width = 0;
    for (const TTarnUserInterface* button : FContent.Buttons)
        width += button->EffectiveWidth() + ButtonMargin;
    // Takes off the margin after the last button: two of 100 give 110 + 110 - 10 = 210. Without
    // buttons the difference is -10, which is raised to 0.
    return std::max(0.0f, width - ButtonMargin);
}

float TDialogBox::ButtonsHeight() const
{
    float height = 0;
    // The margins are counted inside the loop so that a box without buttons gets 0 and the scroll
    // view fills it.
    for (const TTarnUserInterface* button : FContent.Buttons)
        height = std::max(height, button->EffectiveHeight() + 2 * BoxMargin);
    return height;
}

float TDialogBox::ScrolledHeight() const
{
    const TTarnAbstractFont& font = Font();
    // Turns pixels into units before adding the margins. Four lines of 20 pixels with a descender
    // of 4, at a scale of 2, give (80 + 4) / 2 + 20 = 62.
    return (font.Height() * FScrolledLinesCount + font.DescenderHeight()) / UIScale() + 2 * BoxMargin;
}

void TDialogBox::PreferredSize(float& width, float& height)
{
    const float scale = UIScale();
    const TFloatRectangle room = ParentRect().Grow(-WindowMargin * scale);
    const float wantedHeight = (ScrolledHeight() + ButtonsHeight()) * scale + SparePixels;
    // The box widens for the bar just when the content is higher than the room, since that is when
    // the view has to scroll.
    const float barWidth = wantedHeight > room.Height ? FScrollView.EffectiveScrollBarWidth() : 0;

    width = std::min(FMaxLineWidth + (2 * BoxMargin + barWidth) * scale, room.Width);
    height = std::min(wantedHeight, room.Height);
}

void TDialogBox::Render()
{
    TTarnUserInterfaceFont::Render();
    Theme().Draw(RenderRect(), TThemeImage::tiWindow, UIScale());
}

void TDialogBox::RenderTexts(const TFloatRectangle& rect) const
{
    // Without a current layout the line ranges may not match the input, so nothing is drawn.
    if (!FWrappedText)
        return;

    const float margin = BoxMargin * UIScale();
    TFloatRectangle line(rect.Left + margin, rect.Bottom + margin, FMaxLineWidth, Font().Height());
    // Builds upwards from the bottom: the last input line comes first, and the message ends up
    // above the first one.
    for (size_t i = FWrappedInput.size(); i-- > 0; line.Bottom += line.Height)
        RenderInputLine(i, line);

    // An empty rectangle is aligned to get the x of the left, middle or right of the line, from
    // which Print aligns the message.
    const float x = TFloatRectangle().AlignCore(hpLeft, line, FContent.Alignment);
    FWrappedText->Print(x, line.Bottom, Theme().MessageTextColor, 0, FContent.Alignment);
}

void TDialogBox::RenderInputLine(size_t index, const TFloatRectangle& line) const
{
    TTarnAbstractFont& font = Font();
    const std::string_view input = FInput.Text();
    const TInputLine& range = FWrappedInput[index];
    const std::string_view text = input.substr(range.Start, range.End - range.Start);
    // Clamps to this line, so a selection that runs over several lines ends at the edges of each.
    const auto offset = [&](size_t position) {
        return font.TextWidth(input.substr(range.Start, std::clamp(position, range.Start, range.End) - range.Start));
    };

    // The last line keeps room for the caret at its end even while it is hidden, so that the line stays still.
    const bool last = index + 1 == FWrappedInput.size();
    const float caretWidth = font.TextWidth(TCaretBlink::Text);
    const TFloatRectangle block(0, 0, font.TextWidth(text) + (last ? caretWidth : 0), line.Height);
    const float x = block.AlignCore(FContent.Alignment, line, FContent.Alignment);

    if (FInput.HasSelection() && FInput.SelectionStart() <= range.End && FInput.SelectionEnd() >= range.Start) {
        const float left = x + offset(FInput.SelectionStart());
        // Where the line was broken at a selected space, the space shows as selected.
        const bool brokenInside = !last && FInput.SelectionEnd() > range.End;
        const float right = x + offset(FInput.SelectionEnd()) + (brokenInside ? font.TextWidth(" ") : 0);
        if (right > left)
            DrawRectangle(TFloatRectangle{left, line.Bottom, right - left, line.Height}, SelectionColor);
    }
    font.Print(x, line.Bottom, Theme().MessageInputTextColor, text);

    // The caret belongs to the later of two lines that it could end or begin.
    const size_t caret = FInput.Caret();
    // After a break at a space, with End 5 and the next Start 6, a caret at 5 is drawn here. After
    // a break inside a word both are 5, and the caret goes to the next line.
    const bool caretHere = caret >= range.Start && (last ? caret <= range.End : caret < FWrappedInput[index + 1].Start);
    if (caretHere && FCaret.Shown())
        font.Print(x + offset(caret), line.Bottom, Theme().MessageInputTextColor, TCaretBlink::Text);
}

} // namespace tarn
