/*
 * Keeps one source font and its alternatives in other sizes, and picks from their sizes the one
 * that the inherited drawing and measuring calls go to.
 */
#include "fonts/CustomizedFont.h"

#include "base/component/Property.h"
#include "fonts/Font.h"

#include <cmath>

namespace tarn {

const TComponentClass& TCustomizedFont::StaticClass()
{
    static const auto description = DescribeComponent<TCustomizedFont, TTarnAbstractFont>();
    return description;
}

void TCustomizedFont::AddAlternativeSourceFont(TTarnAbstractFont& font)
{
    RefuseCycle(&font);
    FAlternativeSizes.Add(font);
    ForgetMetrics();
}

void TCustomizedFont::Load(std::string_view url, std::span<const uint32_t> sizes, bool antiAliased,
                           const TUnicodeCharSet* characters)
{
    // The link and the list let go of the old fonts before these are destroyed in FLoadedFonts.
    SetSourceFont(nullptr);
    FAlternativeSizes.Clear();
    FLoadedFonts.clear();

    for (const uint32_t size : sizes) {
        auto& font = *FLoadedFonts.emplace_back(std::make_unique<TTarnFont>(url, size, antiAliased, characters));
        if (SourceFont())
            AddAlternativeSourceFont(font);
        else
            SetSourceFont(&font);
    }
}

// With a source font of 16 and alternatives of 32 and 64, size 40 gives 32. Size 24 is equally far
// from 16 and 32 and gives 16, since a later font must be strictly nearer to win.
TTarnAbstractFont* TCustomizedFont::BestSourceFont(float size) const
{
    TTarnAbstractFont* best = SourceFont();
    if (size == 0)
        return best;

    for (size_t i = 0; i < FAlternativeSizes.Count(); ++i) {
        TTarnAbstractFont& font = FAlternativeSizes[i];
        if (!best || std::abs(font.Size() - size) < std::abs(best->Size() - size))
            best = &font;
    }
    return best;
}

std::vector<TTarnAbstractFont*> TCustomizedFont::SubFonts() const
{
    std::vector<TTarnAbstractFont*> fonts = FAlternativeSizes.Items();
    fonts.push_back(SourceFont());
    return fonts;
}

} // namespace tarn
