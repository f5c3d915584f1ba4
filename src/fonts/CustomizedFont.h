#pragma once

#include "base/component/ComponentList.h"
#include "fonts/DelegatingFont.h"

namespace tarn {

class TUnicodeCharSet;

/// Another font at a size of its own. Given that font in several sizes, it scales the nearest.
class TCustomizedFont : public TDelegatingFont {
    TARN_COMPONENT

    /// These fonts are not owned.
    TTarnAbstractFont* SourceFont() const { return FSourceFont.Get(); }
    void SetSourceFont(TTarnAbstractFont* font) { FSourceFont.Set(font); }
    void AddAlternativeSourceFont(TTarnAbstractFont& font);

    /// Replaces all source fonts by fonts of its own, one for each size; the first is the source font.
    void Load(std::string_view url, std::span<const uint32_t> sizes, bool antiAliased,
              const TUnicodeCharSet* characters = nullptr);

    /// Of equally near ones the earliest; the source font for size 0.
    TTarnAbstractFont* BestSourceFont(float size) const;
    TTarnAbstractFont* SubFont() const override { return BestSourceFont(Size()); }

    bool FontLoaded() const override { return SourceFont() && SourceFont()->FontLoaded(); }

protected:
    std::vector<TTarnAbstractFont*> SubFonts() const override;

private:
    std::vector<std::unique_ptr<TTarnAbstractFont>> FLoadedFonts;
    TLink FSourceFont{*this};
    TComponentList<TTarnAbstractFont> FAlternativeSizes;
};

} // namespace tarn
