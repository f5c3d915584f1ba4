#pragma once

#include "fonts/AbstractFont.h"

namespace tarn {

/// A font without glyphs of its own, which hands each call to one of several others. Unless its size is 0, that one
/// takes the size for the length of the call. With none to hand to, it prints nothing and measures 0.
class TDelegatingFont : public TTarnAbstractFont {
public:
    /// The font that calls go to now; may be null.
    virtual TTarnAbstractFont* SubFont() const = 0;

    float EffectiveSize() const override;

    void PrepareResources() override;
    void GLContextClose() override;

    TFontMetrics Measure() const override;
    float TextWidth(std::string_view text) const override;
    float TextHeight(std::string_view text) const override;
    float TextHeightBase(std::string_view text) const override;
    TVector2 TextMove(std::string_view text) const override;
    std::optional<TLineBreak> FindLineBreak(std::string_view text, float& lineWidth, float maxLineWidth) const override;

    using TTarnAbstractFont::Print;
    void Print(float x, float y, const TTarnColor& color, std::string_view text) override;
    bool IsClipped(float bottom, float top) const override;

protected:
    /// Refers to a sub-font until that is destroyed, and passes its size changes on.
    class TLink {
    public:
        explicit TLink(TDelegatingFont& owner);
        TLink(const TLink&) = delete;
        ~TLink();

        TTarnAbstractFont* Get() const { return FFont; }
        /// Raises EComponentError for a font that would hand calls back to the owner.
        void Set(TTarnAbstractFont* font);

    private:
        void SizesChanged(TTarnComponent&) { FOwner.FontSizesChanged(); }
        void Destroyed(TTarnComponent&) { FOwner.ForgetMetrics(); }

        TDelegatingFont& FOwner;
        TObserver<TTarnAbstractFont> FFont;
    };

    /// All that calls may go to; some may be null.
    virtual std::vector<TTarnAbstractFont*> SubFonts() const = 0;
    /// Whether the sub-font takes the outline too.
    virtual bool CustomizesOutline() const { return false; }

    void RefuseCycle(const TTarnAbstractFont* subFont) const;

private:
    class TCustomized;
};

} // namespace tarn
