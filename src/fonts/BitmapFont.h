#pragma once

#include "fonts/AbstractFont.h"

namespace tarn {

class TGlyphBatch;

/// A font drawn from an image with a grid of equal cells. The top-left cell is the space, and the following codes run
/// along the rows. Without an image, or without cells in it, the font measures 0 and draws nothing.
class TTarnBitmapFont : public TTarnAbstractFont {
    TARN_COMPONENT

    static constexpr uint32_t DefaultGridSize = 8;
    static constexpr float DefaultDisplayMargin = 2;

    TTarnBitmapFont();
    ~TTarnBitmapFont() override;

    /// The size becomes the height of a cell.
    void Load(std::unique_ptr<TTarnImage> image, uint32_t columns, uint32_t rows, uint32_t imageMargin,
              float displayMargin);
    void Unload();

    const std::string& ImageUrl() const { return FImageUrl; }
    /// In design mode an image that cannot be loaded gives only a warning.
    void SetImageUrl(std::string value);

    uint32_t ImageColumns() const { return FImageColumns; }
    void SetImageColumns(uint32_t value);
    uint32_t ImageRows() const { return FImageRows; }
    void SetImageRows(uint32_t value);
    /// Pixels between the cells of the image.
    uint32_t ImageMargin() const { return FImageMargin; }
    void SetImageMargin(uint32_t value);
    /// Between the drawn characters, before scaling.
    float DisplayMargin() const { return FDisplayMargin; }
    void SetDisplayMargin(float value);

    /// In pixels of the image.
    uint32_t CharWidth() const;
    uint32_t CharHeight() const;

    float Scale() const;
    float ScaledCharWidth() const { return CharWidth() * Scale() + 2.0f * Outline(); }
    float ScaledCharHeight() const { return CharHeight() * Scale() + 2.0f * Outline(); }
    float ScaledDisplayMargin() const { return FDisplayMargin * Scale(); }

    bool FontLoaded() const override { return FImage != nullptr; }
    void PrepareResources() override;
    void GLContextClose() override;

    float TextWidth(std::string_view text) const override;
    float TextHeight(std::string_view text) const override;
    float TextHeightBase(std::string_view text) const override { return TextHeight(text); }
    TVector2 TextMove(std::string_view text) const override { return TextSize(text); }

    using TTarnAbstractFont::Print;
    void Print(float x, float y, const TTarnColor& color, std::string_view text) override;

private:
    bool HasCells() const { return CharWidth() > 0 && CharHeight() > 0; }
    std::optional<TRectangle> Cell(char32_t code) const;
    TGlyphBatch& Batch();

    std::string FImageUrl;
    uint32_t FImageColumns = DefaultGridSize;
    uint32_t FImageRows = DefaultGridSize;
    uint32_t FImageMargin = 0;
    float FDisplayMargin = DefaultDisplayMargin;

    std::unique_ptr<TTarnImage> FImage;
    std::unique_ptr<TGlyphBatch> FBatch;
};

} // namespace tarn
