/*
 * Lets the user edit one line of text and draws it with frame, background, selection and a
 * blinking caret. Press passes events to FLine, which holds the text, caret and selection, and the
 * result decides whether OnChange is called or only a redraw is asked for. Update drives the
 * blink. Render works from the outside in: frame, background, then the text clipped to what is
 * left. Byte offsets from FLine become x positions by measuring the text as shown, so the caret
 * also fits password characters.
 */
#include "ui/controls/Edit.h"

#include "base/ApplicationProperties.h"
#include "base/text/Unicode.h"
#include "fonts/AbstractFont.h"
#include "glbase/Primitives2D.h"
#include "glbase/Scissor.h"
#include "glbase/drawable/ImagePersistent.h"
#include "ui/Container.h"
#include "ui/Theme.h"
#include "ui/controls/ControlHelpers.h"
#include "ui/text/OnScreenKeyboard.h"

namespace tarn {

using enum THorizontalPosition;

const TComponentClass& TTarnEdit::StaticClass()
{
    using T = TTarnEdit;
    static const auto description = DescribeComponent<T, TTarnUserInterfaceFont>({
        Property<&T::Text, &T::SetText>("Text").Basic(),
        Property<&T::PaddingHorizontal, &T::SetPaddingHorizontal>("PaddingHorizontal").WithDefault(0),
        Property<&T::PaddingVertical, &T::SetPaddingVertical>("PaddingVertical").WithDefault(0),
        Property<&T::Padding, &T::SetPadding>("Padding").WithDefault(4),
        Property<&T::Frame, &T::SetFrame>("Frame").WithDefault(true),
        Property<&T::AutoOnScreenKeyboard>("AutoOnScreenKeyboard").WithDefault(false).Basic(),
        Property<&T::AutoSizeHeight, &T::SetAutoSizeHeight>("AutoSizeHeight").WithDefault(true),
        Property<&T::Placeholder, &T::SetPlaceholder>("Placeholder").Basic(),
        Property<&T::PasswordChar, &T::SetPasswordChar>("PasswordChar").WithDefault(0).Basic(),
        Property<&T::TextTranslate>("TextTranslate").WithDefault(true),
        Property<&T::PlaceholderTranslate>("PlaceholderTranslate").WithDefault(true),
        Property<&T::Alignment, &T::SetAlignment>("Alignment").WithDefault(hpLeft).Basic(),
        Property<&T::Enabled, &T::SetEnabled>("Enabled").WithDefault(true).Basic(),
        ColorProperty<&T::FocusedColor, &T::SetFocusedColor>("FocusedColorPersistent", Black).Basic(),
        ColorProperty<&T::UnfocusedColor, &T::SetUnfocusedColor>("UnfocusedColorPersistent", DefaultUnfocusedColor)
            .Basic(),
        ColorProperty<&T::PlaceholderColor, &T::SetPlaceholderColor>("PlaceholderColorPersistent",
                                                                     DefaultPlaceholderColor)
            .Basic(),
        ColorProperty<&T::BackgroundColor, &T::SetBackgroundColor>("BackgroundColorPersistent", White).Basic(),
    });
    return description;
}

// An equal text returns early and leaves caret and selection alone. OnChange is not called, as it
// is kept for the user's edits.
void TTarnEdit::SetText(const std::string& value)
{
    if (value == FLine.Text())
        return;
    FLine.SetText(value);
    VisibleChange(chRender);
}

void TTarnEdit::DoChange()
{
    FCaret.Restart();
    VisibleChange(chRender);
    // Comes last, since the handler may destroy this edit; Press reads only its local result
    // afterwards.
    CallHandler(OnChange, *this);
}

bool TTarnEdit::Press(const TInputPressRelease& event)
{
    if (TTarnUserInterfaceFont::Press(event))
        return true;
    if (!Exists() || !FEnabled)
        return false;

    if (event.IsMouseButton(TTarnMouseButton::buttonLeft) && UsesOnScreenKeyboard())
        TakeOnScreenKeyboard();

    const TTextEdit edit = FLine.Press(event, AllowedChars, MaxLength);
    if (edit == TTextEdit::Changed)
        DoChange();
    else if (edit == TTextEdit::Unchanged) {
        FCaret.Restart();
        VisibleChange(chRender);
    }
    return edit != TTextEdit::NotHandled;
}

bool TTarnEdit::UsesOnScreenKeyboard() const
{
    return AutoOnScreenKeyboard && ApplicationProperties().TouchDevice && Container();
}

void TTarnEdit::TakeOnScreenKeyboard()
{
    TTarnUserInterface* holder = Container()->ForceCaptureInput();
    if (holder == this)
        return;

    // The present holder loses focus before this edit gains it. If it is such an edit too, its
    // call to hide the keyboard thus comes before the call here to show it.
    if (holder)
        holder->SetFocused(false);
    SetFocused(true);
}

void TTarnEdit::SetFocused(bool value)
{
    // Compared before the base call takes over the new value. Focus decides the caret, the
    // selection and the text colour, so a change needs a redraw.
    if (value != Focused())
        VisibleChange(chRender);
    TTarnUserInterfaceFont::SetFocused(value);
    if (!UsesOnScreenKeyboard())
        return;

    if (value)
        ShowOnScreenKeyboard(*this, Text(), FPasswordChar != 0);
    else
        HideOnScreenKeyboard(*this);
}

void TTarnEdit::Update(float secondsPassed, bool& handleInput)
{
    // The base update may destroy this edit, and then no member may be touched.
    const TObserver<TTarnUserInterface> alive(this);
    TTarnUserInterfaceFont::Update(secondsPassed, handleInput);
    if (!alive)
        return;

    // Advance stands first so that the blink time runs on even while there is no caret.
    if (FCaret.Advance(secondsPassed) && HasCaret())
        VisibleChange(chRender);
    handleInput = false;
}

const TBorder& TTarnEdit::FrameSides() const
{
    return Theme().GetImagePersistent(TThemeImage::tiEdit).ProtectedSides();
}

void TTarnEdit::PreferredSize(float& width, float& height)
{
    TTarnUserInterfaceFont::PreferredSize(width, height);
    if (!FAutoSizeHeight)
        return;

    const float frame = FFrame ? FrameSides().TotalHeight() : 0;
    // The font height is added as it is, while paddings and frame are scaled. A font height of 40,
    // scale 2, Padding 4 and frame sides of 6 in total give 40 + 2 * (8 + 6) = 68.
    height = Font().Height() + UIScale() * (2 * (FPaddingVertical + FPadding) + frame);
}

void TTarnEdit::Render()
{
    TTarnUserInterfaceFont::Render();
    TFloatRectangle inner = RenderRect();
    if (inner.IsEmpty())
        return;

    const float scale = UIScale();
    if (FFrame) {
        Theme().Draw(inner, TThemeImage::tiEdit, scale);
        const TBorder& sides = FrameSides();
        inner = inner.RemoveTop(scale * sides.TotalTop())
                    .RemoveRight(scale * sides.TotalRight())
                    .RemoveBottom(scale * sides.TotalBottom())
                    .RemoveLeft(scale * sides.TotalLeft());
    }
    DrawRectangle(inner, FBackgroundColor);
    // The text may reach into the vertical padding: the marks of İ, Ğ and Ö stand above the height of a line.
    RenderText(inner.Grow(-scale * (FPaddingHorizontal + FPadding), 0));
}

std::string TTarnEdit::ShownText(size_t bytes) const
{
    // A count past the end, such as npos, means the whole text. With a password character the
    // bytes are counted as code points: the 3 bytes of "aé" show as 2 characters.
    const std::string_view text = std::string_view(Text()).substr(0, bytes);
    return FPasswordChar == 0 ? std::string(text) : CodePointsToUtf8(std::u32string(StringLength(text), FPasswordChar));
}

void TTarnEdit::RenderText(const TFloatRectangle& area) const
{
    TTarnAbstractFont& font = Font();
    const std::string text = Text().empty() ? FPlaceholder : ShownText(std::string::npos);
    const TFloatRectangle line(0, 0, font.TextWidth(text), font.Height());

    float x = line.AlignCore(FAlignment, area, FAlignment);
    // Right-aligned text moves left by the caret's width; otherwise a caret at the end would fall
    // outside the clipped area.
    if (FAlignment == hpRight && HasCaret())
        x -= font.TextWidth(TCaretBlink::Text);
    // With a centre of 50, a line height of 20 and a descender of 4, the text is printed at 50 -
    // 10 + 4 = 44.
    const float y = area.Center().Y - line.Height / 2 + font.DescenderHeight();

    TScissor scissor;
    scissor.Rect = area.Round();
    scissor.SetEnabled(true);

    const auto offset = [&](size_t bytes) { return font.TextWidth(ShownText(bytes)); };
    // Drawn before the text, so the letters stay visible on top.
    if (HasCaret() && FLine.HasSelection()) {
        const float left = x + offset(FLine.SelectionStart());
        DrawRectangle(TFloatRectangle{left, area.Center().Y - line.Height / 2, x + offset(FLine.SelectionEnd()) - left,
                                      line.Height},
                      SelectionColor);
    }

    const TTarnColor& textColor = HasCaret() ? FFocusedColor : FUnfocusedColor;
    font.Print(x, y, Text().empty() ? FPlaceholderColor : textColor, text);
    // With empty text the offset is 0, so the caret stands at the start of the placeholder.
    if (HasCaret() && FCaret.Shown())
        font.Print(x + offset(FLine.Caret()), y, FFocusedColor, TCaretBlink::Text);
}

TEditorResize TTarnEdit::EditorAllowResize() const
{
    TEditorResize resize = TTarnUserInterfaceFont::EditorAllowResize();
    if (FAutoSizeHeight)
        resize.Forbid(false, true, "Turn off \"TTarnEdit.AutoSizeHeight\" to change height.");
    return resize;
}

void TTarnEdit::TranslateProperties(const TTranslatePropertyEvent& translate)
{
    if (TextTranslate && !Text().empty())
        SetText(translate(*this, "Text", Text()));
    if (PlaceholderTranslate && !FPlaceholder.empty())
        SetPlaceholder(translate(*this, "Placeholder", FPlaceholder));
}

} // namespace tarn
