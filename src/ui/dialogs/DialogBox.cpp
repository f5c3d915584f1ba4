#include "ui/dialogs/DialogBox.h"

#include "fonts/AbstractFont.h"
#include "fonts/richtext/RichText.h"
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

    FScrollView.ScrollArea().SetAutoSizeToChildren(false);
    FScrollView.ScrollArea().InsertFront(Create<TTextArea>(*this));
    InsertFront(FScrollView);
}

TDialogBox::~TDialogBox() = default;

void TDialogBox::Initialize(TContent content)
{
    FContent = std::move(content);
    FWrappedText.reset();
    InsertFront(FContent.Buttons);
}

void TDialogBox::SetInputText(std::string text)
{
    FInputText = std::move(text);
    FCaret.Restart();
    if (Container())
        UpdateSizes();
}

void TDialogBox::Update(float secondsPassed, bool& handleInput)
{
    const TObserver<TTarnUserInterface> alive(this);
    TTarnUserInterfaceFont::Update(secondsPassed, handleInput);
    if (!alive)
        return;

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
    WrapTexts();
    VisibleChange(chRectangle);
    PlaceChildren();
}

void TDialogBox::WrapTexts()
{
    TTarnAbstractFont& font = Font();
    const float margins = 2 * BoxMargin + 2 * WindowMargin + FScrollView.EffectiveScrollBarWidth();
    const float wrapWidth = std::max(0.0f, ParentRect().Width - margins * UIScale());

    FWrappedText = std::make_unique<TRichText>(font, FContent.Text, FContent.Html);
    FWrappedText->Wrap(wrapWidth);
    FMaxLineWidth = std::max(FWrappedText->Width(), ButtonsWidth() * UIScale());

    FWrappedInput.clear();
    if (FContent.DrawInputText) {
        font.BreakLines(FInputText, FWrappedInput, wrapWidth);
        if (FWrappedInput.empty())
            FWrappedInput.emplace_back();
        FMaxLineWidth = std::max(FMaxLineWidth, font.MaxTextWidth(FWrappedInput) + font.TextWidth(TCaretBlink::Text));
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
    return std::max(0.0f, width - ButtonMargin);
}

float TDialogBox::ButtonsHeight() const
{
    float height = 0;
    for (const TTarnUserInterface* button : FContent.Buttons)
        height = std::max(height, button->EffectiveHeight() + 2 * BoxMargin);
    return height;
}

float TDialogBox::ScrolledHeight() const
{
    const TTarnAbstractFont& font = Font();
    return (font.Height() * FScrolledLinesCount + font.DescenderHeight()) / UIScale() + 2 * BoxMargin;
}

void TDialogBox::PreferredSize(float& width, float& height)
{
    const float scale = UIScale();
    const TFloatRectangle room = ParentRect().Grow(-WindowMargin * scale);
    const float wantedHeight = (ScrolledHeight() + ButtonsHeight()) * scale + SparePixels;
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
    if (!FWrappedText)
        return;

    const float margin = BoxMargin * UIScale();
    TFloatRectangle line(rect.Left + margin, rect.Bottom + margin, FMaxLineWidth, Font().Height());
    for (size_t i = FWrappedInput.size(); i-- > 0; line.Bottom += line.Height)
        RenderInputLine(i, line);

    const float x = TFloatRectangle().AlignCore(hpLeft, line, FContent.Alignment);
    FWrappedText->Print(x, line.Bottom, Theme().MessageTextColor, 0, FContent.Alignment);
}

void TDialogBox::RenderInputLine(size_t index, const TFloatRectangle& line) const
{
    TTarnAbstractFont& font = Font();
    const std::string& text = FWrappedInput[index];
    const std::string withCaret = index + 1 == FWrappedInput.size() ? text + std::string(TCaretBlink::Text) : text;

    // The caret has its room even while it is hidden, so that the line stays still.
    const TFloatRectangle block(0, 0, font.TextWidth(withCaret), line.Height);
    const float x = block.AlignCore(FContent.Alignment, line, FContent.Alignment);
    font.Print(x, line.Bottom, Theme().MessageInputTextColor, FCaret.Shown() ? withCaret : text);
}

} // namespace tarn
