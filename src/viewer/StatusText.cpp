/*
 * Keeps a yellow, framed markup label at the bottom left and rebuilds its lines before each frame.
 * Flash stamps a message with the label's own clock, Update advances that clock and asks for
 * redraws while the message shows, and CalculateText turns the message's age into transparency.
 * The label borrows the font owned here, which LoadFont fills on first use.
 */
#include "viewer/StatusText.h"

#include "fonts/Font.h"
#include "fonts/builtin/BuiltInFonts.h"
#include "math/Color.h"
#include "viewer/BesideInspector.h"

namespace tarn {

TStatusText::TStatusText() : FFont(std::make_unique<TTarnFont>())
{
    SetHtml(true);
    SetHorizontalAnchorSelf(THorizontalPosition::hpLeft);
    SetHorizontalAnchorParent(THorizontalPosition::hpLeft);
    SetVerticalAnchorSelf(TVerticalPosition::vpBottom);
    SetVerticalAnchorParent(TVerticalPosition::vpBottom);
    SetTranslation({5, 5});
    SetColor({1, 1, 0, 1});
    SetPaddingHorizontal(5);
    SetPaddingVertical(5);
    SetFontSize(15);
    SetFrame(true);
    SetCustomFont(FFont.get());
}

TStatusText::~TStatusText()
{
    // The font is destroyed before the base label is, so the label must let go of it here.
    SetCustomFont(nullptr);
}

void TStatusText::Flash(std::string text)
{
    FFlashText = std::move(text);
    FFlashTime = FTime;
}

void TStatusText::Update(float secondsPassed, bool& handleInput)
{
    TTarnLabel::Update(secondsPassed, handleInput);
    // Tested before the clock moves on, so the update in which the message expires still asks for
    // the frame that removes it.
    if (Flashing())
        VisibleChange(TTarnUserInterfaceChange::chRender);
    FTime += secondsPassed;
}

void TStatusText::BeforeSizing()
{
    TTarnLabel::BeforeSizing();
    LoadFont();
}

void TStatusText::BeforeRender()
{
    TTarnLabel::BeforeRender();
    LoadFont();
    TTarnStringList lines;
    CalculateText(lines);
    if (lines != Text())
        SetText(lines);
}

void TStatusText::Render()
{
    // Beside the panels of an open inspector the text stays where it is, readable.
    RenderBesideInspector(*this, RenderRect().Round(), [this] { TTarnLabel::Render(); });
}

void TStatusText::LoadFont()
{
    if (!FFont->FontLoaded())
        FFont->Load(Font_Default3D_MonoB());
}

void TStatusText::CalculateText(TTarnStringList& lines) const
{
    if (!Flashing())
        return;
    // A message 0.25 s old gets alpha 0.75. Flashing keeps the age below 1, so alpha does not go
    // negative.
    const TTarnColor color{1, 1, 0, static_cast<float>(1 - (FTime - FFlashTime))};
    lines.push_back("<font color=\"#" + ColorToHex(color) + "\">" + FFlashText + "</font>");
    lines.push_back("");
}

std::string StatusTextEscape(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text)
        switch (c) {
        // One pass over the input, so the ampersands written here are not escaped again.
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        default: result += c;
        }
    return result;
}

} // namespace tarn
