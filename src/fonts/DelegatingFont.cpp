/*
 * Hands measuring and printing to the font that SubFont() names at that moment. Each such call
 * makes a TCustomized, which puts the owner's size and outline on the sub-font and takes them off
 * again when the call returns. Preparing resources and closing the GL context go to every font in
 * SubFonts() instead, since any of them may be picked later. TLink holds a reference to a sub-font
 * and keeps the chain of fonts free of cycles.
 */
#include "fonts/DelegatingFont.h"

namespace tarn {

/// The present sub-font, which has the owner's settings for as long as this lives.
class TDelegatingFont::TCustomized {
public:
    // FPushed is settled once, so that the destructor pops exactly when this pushed. With size 0
    // and no outline to pass on, the sub-font is used just as it is. Otherwise even const
    // measuring calls change the sub-font for a while.
    explicit TCustomized(const TDelegatingFont& owner)
        : FFont(owner.SubFont()), FPushed(FFont && (owner.Size() != 0 || owner.CustomizesOutline()))
    {
        if (!FPushed)
            return;

        FFont->PushProperties();
        if (owner.Size() != 0)
            FFont->SetSize(owner.Size());
        if (owner.CustomizesOutline()) {
            FFont->SetOutline(owner.Outline());
            FFont->OutlineColor = owner.OutlineColor;
            FFont->OutlineHighQuality = owner.OutlineHighQuality;
        }
    }

    // A copy would pop the same properties twice.
    TCustomized(const TCustomized&) = delete;

    ~TCustomized()
    {
        if (FPushed)
            FFont->PopProperties();
    }

    explicit operator bool() const { return FFont != nullptr; }
    TTarnAbstractFont* operator->() const { return FFont; }

private:
    TTarnAbstractFont* FFont;
    bool FPushed;
};

TDelegatingFont::TLink::TLink(TDelegatingFont& owner) : FOwner(owner), FFont(nullptr, Bind<&TLink::Destroyed>(this)) {}

TDelegatingFont::TLink::~TLink()
{
    // Without this the font would go on notifying a link that no longer exists.
    Set(nullptr);
}

void TDelegatingFont::TLink::Set(TTarnAbstractFont* font)
{
    if (font == Get())
        return;
    // Checked before anything changes, so a refused font leaves the old link in place.
    FOwner.RefuseCycle(font);

    if (FFont)
        FFont->RemoveFontSizeChangeNotification(Bind<&TLink::SizesChanged>(this));
    FFont = font;
    if (FFont)
        FFont->AddFontSizeChangeNotification(Bind<&TLink::SizesChanged>(this));
    FOwner.ForgetMetrics();
}

// Searches everything reachable from the new font. If A already hands calls to B, giving A to B
// finds B among A's sub-fonts and throws. The search ends because the existing links were checked
// in the same way. Null passes.
void TDelegatingFont::RefuseCycle(const TTarnAbstractFont* subFont) const
{
    if (subFont == this)
        throw EComponentError("Font \"{}\" cannot be its own sub-font", Name());

    if (const auto* delegating = dynamic_cast<const TDelegatingFont*>(subFont))
        for (const TTarnAbstractFont* next : delegating->SubFonts())
            RefuseCycle(next);
}

float TDelegatingFont::EffectiveSize() const
{
    if (Size() != 0)
        return Size();
    const TTarnAbstractFont* font = SubFont();
    return font ? font->EffectiveSize() : 0;
}

void TDelegatingFont::PrepareResources()
{
    for (TTarnAbstractFont* font : SubFonts())
        if (font)
            font->PrepareResources();
}

void TDelegatingFont::GLContextClose()
{
    for (TTarnAbstractFont* font : SubFonts())
        if (font)
            font->GLContextClose();
}

TFontMetrics TDelegatingFont::Measure() const
{
    // A named local, so the settings stay on until the result has been worked out.
    const TCustomized font(*this);
    return font ? font->Measure() : TFontMetrics{};
}

float TDelegatingFont::TextWidth(std::string_view text) const
{
    const TCustomized font(*this);
    return font ? font->TextWidth(text) : 0;
}

float TDelegatingFont::TextHeight(std::string_view text) const
{
    const TCustomized font(*this);
    return font ? font->TextHeight(text) : 0;
}

float TDelegatingFont::TextHeightBase(std::string_view text) const
{
    const TCustomized font(*this);
    return font ? font->TextHeightBase(text) : 0;
}

TVector2 TDelegatingFont::TextMove(std::string_view text) const
{
    const TCustomized font(*this);
    return font ? font->TextMove(text) : TVector2(0, 0);
}

std::optional<TLineBreak> TDelegatingFont::FindLineBreak(std::string_view text, float& lineWidth,
                                                         float maxLineWidth) const
{
    const TCustomized font(*this);
    return font ? font->FindLineBreak(text, lineWidth, maxLineWidth) : std::nullopt;
}

void TDelegatingFont::Print(float x, float y, const TTarnColor& color, std::string_view text)
{
    if (const TCustomized font(*this); font)
        font->Print(x, y, color, text);
}

bool TDelegatingFont::IsClipped(float bottom, float top) const
{
    const TTarnAbstractFont* font = SubFont();
    return font && font->IsClipped(bottom, top);
}

} // namespace tarn
