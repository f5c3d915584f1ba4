#include "viewer/StatusText.h"

#include "fonts/Font.h"
#include "fonts/builtin/BuiltInFonts.h"
#include "glbase/Scissor.h"
#include "math/Color.h"
#include "ui/Container.h"
#include "viewport/inspector/Inspector.h"

namespace tarn {

namespace {

/// The parts of a rectangle outside all of the others, as rectangles that do not overlap.
std::vector<TRectangle> Uncovered(const TRectangle& rect, const std::vector<TRectangle>& covers)
{
    std::vector<TRectangle> pieces;
    if (!rect.IsEmpty())
        pieces.push_back(rect);
    for (const TRectangle& cover : covers) {
        std::vector<TRectangle> left;
        for (const TRectangle& piece : pieces) {
            const TRectangle common = piece * cover;
            if (common.IsEmpty()) {
                left.push_back(piece);
                continue;
            }
            const auto keep = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
                if (x1 > x0 && y1 > y0)
                    left.push_back(Rectangle(int32_t(x0), int32_t(y0), uint32_t(x1 - x0), uint32_t(y1 - y0)));
            };
            // Whole strips below and above the common part, and what is beside it between them.
            const int64_t pieceRight = int64_t{piece.Left} + piece.Width;
            const int64_t pieceTop = int64_t{piece.Bottom} + piece.Height;
            const int64_t commonRight = int64_t{common.Left} + common.Width;
            const int64_t commonTop = int64_t{common.Bottom} + common.Height;
            keep(piece.Left, piece.Bottom, pieceRight, common.Bottom);
            keep(piece.Left, commonTop, pieceRight, pieceTop);
            keep(piece.Left, common.Bottom, common.Left, commonTop);
            keep(commonRight, common.Bottom, pieceRight, commonTop);
        }
        pieces = std::move(left);
    }
    return pieces;
}

} // namespace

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
    const auto* inspector = Container() ? dynamic_cast<const TTarnInspector*>(Container()->Inspector()) : nullptr;
    if (!inspector)
        return TTarnLabel::Render();

    // The panels let the world show through, as the user chose their opacity; lines beneath them would only blur
    // what they hold. The rest of the text stays where it is, readable.
    const std::vector<TRectangle> covers = inspector->PanelsRects();
    for (const TRectangle& piece : Uncovered(RenderRect().Round(), covers)) {
        TScissor scissor;
        scissor.Rect = piece;
        scissor.SetEnabled(true);
        TTarnLabel::Render();
    }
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
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        default: result += c;
        }
    return result;
}

} // namespace tarn
