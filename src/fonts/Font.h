#pragma once

#include "fonts/AbstractFont.h"

namespace tarn {

class TGlyphBatch;
class TTextureFontData;
class TUnicodeCharSet;

/// A font drawn from a glyph atlas, which is built in or rendered from a font file.
class TTarnFont : public TTarnAbstractFont {
    TARN_COMPONENT

    static constexpr uint32_t DefaultOptimalSize = 20;

    TTarnFont();
    explicit TTarnFont(TTextureFontData& data);
    TTarnFont(std::string_view url, uint32_t size, bool antiAliased, const TUnicodeCharSet* characters = nullptr);
    ~TTarnFont() override;

    // With `adjustProperties`, Url, OptimalSize, AntiAliased and Size become those of what is loaded.

    /// An empty URL unloads. Without a set, the printable characters of ASCII are loaded. A failure changes nothing.
    void Load(std::string_view url, uint32_t size, bool antiAliased, const TUnicodeCharSet* characters = nullptr,
              bool adjustProperties = true);
    /// The data stays the caller's, and must outlive its use.
    void Load(TTextureFontData& data, bool adjustProperties = true);
    void Load(std::unique_ptr<TTextureFontData> data, bool adjustProperties = true);
    /// The properties stay.
    void Unload();
    /// Loads what the properties say. A missing FreeType, and in design mode any failure, only unloads and warns.
    void Reload();

    /// Null when nothing is loaded.
    TTextureFontData* FontData() const { return FFont; }

    /// The size against that of the atlas.
    float Scale() const;
    void SetScale(float value);

    // Changing any of these reloads.

    const std::string& Url() const { return FUrl; }
    void SetUrl(std::string value);
    /// Keeps the edges sharp when the font is drawn much larger than OptimalSize.
    bool DistanceField() const { return FDistanceField; }
    void SetDistanceField(bool value);
    /// The size that the atlas is rendered at.
    uint32_t OptimalSize() const { return FOptimalSize; }
    void SetOptimalSize(uint32_t value);
    bool AntiAliased() const { return FAntiAliased; }
    void SetAntiAliased(bool value);
    /// The printable characters of ASCII.
    bool LoadBasicCharacters() const { return FLoadBasicCharacters; }
    void SetLoadBasicCharacters(bool value);
    /// Further characters.
    const std::string& LoadCharacters() const { return FLoadCharacters; }
    void SetLoadCharacters(std::string value);

    bool FontLoaded() const override { return FFont != nullptr; }
    void PrepareResources() override;
    void GLContextClose() override;

    float TextWidth(std::string_view text) const override;
    float TextHeight(std::string_view text) const override;
    float TextHeightBase(std::string_view text) const override;
    TVector2 TextMove(std::string_view text) const override;

    using TTarnAbstractFont::Print;
    void Print(float x, float y, const TTarnColor& color, std::string_view text) override;

private:
    template <class T>
    void SetAndReload(T& property, T value);

    void UseData(TTextureFontData* data, std::unique_ptr<TTextureFontData> owned, bool adjustProperties);
    float AtlasSize() const;
    /// Draws the text once for each of the offsets, which are in widths of the outline.
    void PrintPass(TVector2 pen, const TTarnColor& color, std::string_view text, std::span<const TVector2> offsets);

    std::string FUrl;
    bool FDistanceField = false;
    uint32_t FOptimalSize = DefaultOptimalSize;
    bool FAntiAliased = true;
    bool FLoadBasicCharacters = true;
    std::string FLoadCharacters;

    TTextureFontData* FFont = nullptr;
    std::unique_ptr<TTextureFontData> FOwnedFont;
    /// There while a font is loaded.
    std::unique_ptr<TGlyphBatch> FBatch;
};

} // namespace tarn
