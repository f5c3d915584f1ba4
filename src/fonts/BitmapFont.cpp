/*
 * Draws text from the cells of one image and measures it by the same grid. Cell sizes are worked
 * out from the image, the grid and the margin at each call, so no stored value can go stale.
 * Drawing and measuring both use Scale(), the ratio of the font size to the cell height. Print
 * queues the cells in a batch, which is made from the image when first needed and dropped with the
 * image or the GL context.
 */
#include "fonts/BitmapFont.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/component/Property.h"
#include "base/text/Unicode.h"
#include "base/url/Uri.h"
#include "fonts/GlyphBatch.h"
#include "images/Image.h"
#include "images/ImageFiles.h"

#include <cmath>

namespace tarn {
namespace {

// The margin is taken from each cell, the last one included: 256 pixels in 8 cells with margin 2
// give a step of 32 and a cell of 30. With no cells, or a margin that fills the step, the result
// is 0, as the unsigned subtraction would wrap.
uint32_t CellLength(uint32_t imageLength, uint32_t cells, uint32_t margin)
{
    const uint32_t step = cells > 0 ? imageLength / cells : 0;
    return step > margin ? step - margin : 0;
}

} // namespace

const TComponentClass& TTarnBitmapFont::StaticClass()
{
    using T = TTarnBitmapFont;
    static const auto description = DescribeComponent<T, TTarnAbstractFont>({
        Property<&T::ImageUrl, &T::SetImageUrl>("ImageUrl").Basic(),
        Property<&T::ImageColumns, &T::SetImageColumns>("ImageColumns").WithDefault(DefaultGridSize).Basic(),
        Property<&T::ImageRows, &T::SetImageRows>("ImageRows").WithDefault(DefaultGridSize).Basic(),
        Property<&T::ImageMargin, &T::SetImageMargin>("ImageMargin").WithDefault(0).Basic(),
        Property<&T::DisplayMargin, &T::SetDisplayMargin>("DisplayMargin").WithDefault(DefaultDisplayMargin).Basic(),
    });
    return description;
}

TTarnBitmapFont::TTarnBitmapFont() = default;
TTarnBitmapFont::~TTarnBitmapFont() = default;

void TTarnBitmapFont::Load(std::unique_ptr<TTarnImage> image, uint32_t columns, uint32_t rows, uint32_t imageMargin,
                           float displayMargin)
{
    // The batch is built from the old image, so it goes before that image is replaced.
    FBatch.reset();
    FImage = std::move(image);
    FImageColumns = columns;
    FImageRows = rows;
    FImageMargin = imageMargin;
    FDisplayMargin = displayMargin;

    // With cells in the image this makes Scale() 1 whatever size was set before, so another size
    // has to be set after loading.
    SetSize(CharHeight());
    FontSizesChanged();
}

void TTarnBitmapFont::Unload()
{
    FBatch.reset();
    FImage.reset();
    ForgetMetrics();
}

void TTarnBitmapFont::SetImageUrl(std::string value)
{
    if (FImageUrl == value)
        return;

    FImageUrl = std::move(value);
    Unload();
    if (FImageUrl.empty())
        return;

    try {
        Load(LoadImage(FImageUrl), FImageColumns, FImageRows, FImageMargin, FDisplayMargin);
    } catch (const EError& error) {
        if (!TarnDesignMode())
            throw;
        WritelnWarning("TTarnBitmapFont", "Failed to load image \"{}\": {}", UriDisplay(FImageUrl), error.Message());
    }
}

void TTarnBitmapFont::SetImageColumns(uint32_t value)
{
    if (std::exchange(FImageColumns, value) != value)
        FontSizesChanged();
}

void TTarnBitmapFont::SetImageRows(uint32_t value)
{
    if (std::exchange(FImageRows, value) == value)
        return;
    SetSize(CharHeight());
    FontSizesChanged();
}

void TTarnBitmapFont::SetImageMargin(uint32_t value)
{
    if (std::exchange(FImageMargin, value) != value)
        FontSizesChanged();
}

void TTarnBitmapFont::SetDisplayMargin(float value)
{
    if (std::exchange(FDisplayMargin, value) != value)
        FontSizesChanged();
}

uint32_t TTarnBitmapFont::CharWidth() const
{
    return FImage ? CellLength(FImage->Width(), FImageColumns, FImageMargin) : 0;
}

uint32_t TTarnBitmapFont::CharHeight() const
{
    return FImage ? CellLength(FImage->Height(), FImageRows, FImageMargin) : 0;
}

float TTarnBitmapFont::Scale() const
{
    return HasCells() ? Size() / CharHeight() : 0;
}

TGlyphBatch& TTarnBitmapFont::Batch()
{
    if (!FBatch)
        FBatch = std::make_unique<TGlyphBatch>(*FImage);
    // Set at each call, since the size can change while the batch lives. Cells drawn at their own
    // height need no smoothing.
    FBatch->SmoothScaling = Size() != CharHeight();
    return *FBatch;
}

void TTarnBitmapFont::PrepareResources()
{
    if (FImage)
        Batch().PrepareResources();
}

void TTarnBitmapFont::GLContextClose()
{
    FBatch.reset();
}

float TTarnBitmapFont::TextWidth(std::string_view text) const
{
    return HasCells() ? StringLength(text) * (ScaledCharWidth() + ScaledDisplayMargin()) : 0;
}

float TTarnBitmapFont::TextHeight(std::string_view) const
{
    return HasCells() ? ScaledCharHeight() + ScaledDisplayMargin() : 0;
}

std::optional<TRectangle> TTarnBitmapFont::Cell(char32_t code) const
{
    // Below the space this wraps to a huge index, which the test on the code itself rejects. In an
    // 8 by 8 grid 'A' has index 33, so row 4, column 1, while 'a' has index 65, so row 8, and gets
    // no cell. FImageColumns must not be 0 here, which Print ensures through HasCells().
    const uint32_t index = code - U' ';
    const uint32_t row = index / FImageColumns;
    if (code < U' ' || row >= FImageRows)
        return std::nullopt;

    const uint32_t left = index % FImageColumns * (CharWidth() + FImageMargin);
    // Rows count from the top, but the rectangle from the bottom: with a height of 256 and a step
    // of 32, row 4 starts at 256 - 5 * 32 = 96.
    const uint32_t bottom = FImage->Height() - (row + 1) * (CharHeight() + FImageMargin);
    return TRectangle(left, bottom, CharWidth(), CharHeight());
}

void TTarnBitmapFont::Print(float x, float y, const TTarnColor& color, std::string_view text)
{
    if (!HasCells())
        return;

    // Half the margin goes before the character, rounded down to whole pixels: a scaled margin of
    // 3 gives 1.
    const float inset = std::floor(ScaledDisplayMargin() / 2);
    const float step = ScaledCharWidth() + ScaledDisplayMargin();
    const TFloatRectangle first(x + inset, y + inset, ScaledCharWidth(), ScaledCharHeight());

    TGlyphBatch& batch = Batch();
    for (size_t drawn = 0; !text.empty();)
        if (const std::optional<TRectangle> cell = Cell(UnicodeStringNextChar(text)))
            batch.Add(first.Translate({drawn++ * step, 0}), *cell);

    // Into an image, the cells go in their own colours.
    batch.Flush(TargetImage ? White : color, TargetImage);
}

} // namespace tarn
