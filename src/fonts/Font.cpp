/*
 * Draws and measures text with glyphs from an atlas, which the font either owns or only refers to.
 * The Load variants and Unload all end in UseData, which swaps the batch, the data and the
 * ownership together, so FBatch and FFont are either both set or both null. Property setters store
 * the value and go through Reload, which builds the atlas again from the current properties.
 * Measures come from the atlas in its own pixels and are multiplied by Scale(), while the outline
 * is added unscaled.
 */
#include "fonts/Font.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/component/Property.h"
#include "base/text/UnicodeCharSet.h"
#include "base/url/Uri.h"
#include "fonts/GlyphBatch.h"
#include "fonts/atlas/FontManager.h"
#include "fonts/atlas/TextureFontData.h"
#include "fonts/builtin/EmbeddedFonts.h"
#include "images/Image.h"

#include <cmath>

namespace tarn {
namespace {

/// The corners, and for high quality the sides too.
constexpr TVector2 OutlineOffsets[] = {{0, 0}, {0, 2}, {2, 2}, {2, 0}, {1, 0}, {1, 2}, {0, 1}, {2, 1}};
// Offsets count in outline widths. With an outline of 3 the outline copies lie at 0, 3 or 6 along
// each axis and the text at 3, in their middle.
constexpr TVector2 TextOffset[] = {{1, 1}};

} // namespace

const TComponentClass& TTarnFont::StaticClass()
{
    using T = TTarnFont;
    static const auto description = DescribeComponent<T, TTarnAbstractFont>({
        Property<&T::Url, &T::SetUrl>("Url").Basic(),
        Property<&T::DistanceField, &T::SetDistanceField>("DistanceField").WithDefault(false).Basic(),
        Property<&T::OptimalSize, &T::SetOptimalSize>("OptimalSize").WithDefault(DefaultOptimalSize).Basic(),
        Property<&T::AntiAliased, &T::SetAntiAliased>("AntiAliased").WithDefault(true).Basic(),
        Property<&T::LoadBasicCharacters, &T::SetLoadBasicCharacters>("LoadBasicCharacters").WithDefault(true).Basic(),
        Property<&T::LoadCharacters, &T::SetLoadCharacters>("LoadCharacters").Basic(),
    });
    return description;
}

TTarnFont::TTarnFont() = default;

TTarnFont::TTarnFont(TTextureFontData& data)
{
    // The data is not owned, so the caller keeps it alive while the font uses it.
    Load(data);
}

TTarnFont::TTarnFont(std::string_view url, uint32_t size, bool antiAliased, const TUnicodeCharSet* characters)
{
    Load(url, size, antiAliased, characters);
}

TTarnFont::~TTarnFont()
{
    BeginDestruction();
}

// A built-in face ignores the size, smoothing and characters asked for. Other data is made before
// UseData runs, so if making it throws, the font keeps what it had.
void TTarnFont::Load(std::string_view url, uint32_t size, bool antiAliased, const TUnicodeCharSet* characters,
                     bool adjustProperties)
{
    if (url.empty())
        Unload();
    else if (TTextureFontData* embedded = GetEmbeddedFont(url))
        Load(*embedded, adjustProperties);
    else
        Load(std::make_unique<TTextureFontData>(url, size, antiAliased, characters, FDistanceField), adjustProperties);
}

void TTarnFont::Load(TTextureFontData& data, bool adjustProperties)
{
    // When the font is given the data it already owns, the ownership is handed through UseData and
    // back. Passing null would destroy the data just put to use.
    UseData(&data, &data == FFont ? std::move(FOwnedFont) : nullptr, adjustProperties);
}

void TTarnFont::Load(std::unique_ptr<TTextureFontData> data, bool adjustProperties)
{
    // Taken first, because the arguments below may be evaluated in any order, and get() gives null
    // once the pointer has been moved from.
    TTextureFontData* const font = data.get();
    UseData(font, std::move(data), adjustProperties);
}

void TTarnFont::Unload()
{
    // The properties stay as they are, so Reload can still name the URL in its warning.
    UseData(nullptr, nullptr, false);
}

void TTarnFont::UseData(TTextureFontData* data, std::unique_ptr<TTextureFontData> owned, bool adjustProperties)
{
    // The old batch goes while the image it was made from still exists, as the old owned data is
    // destroyed only two lines below.
    FBatch = data ? std::make_unique<TGlyphBatch>(data->Image(), data->DistanceField()) : nullptr;
    FFont = data;
    FOwnedFont = std::move(owned);

    // The fields are written directly, since the setters would start another load.
    if (adjustProperties) {
        FUrl = data ? data->Url() : "";
        FOptimalSize = data ? data->Size() : DefaultOptimalSize;
        FAntiAliased = !data || data->AntiAliased();
        SetSize(FOptimalSize);
    }
    FontSizesChanged();
}

// A built-in face is kept only while its URL is still the one asked for. After a change of URL the
// two differ, and loading goes ahead.
void TTarnFont::Reload()
{
    // A face built into the program exists only as the glyphs it was made with: nothing can make it again.
    if (FFont && !FOwnedFont && FFont->Url() == FUrl && UriProtocolIs(FUrl, "embedded-font")) {
        WritelnWarning("TTarnFont",
                       "Font \"{}\" is built into the program, and keeps its glyphs whatever its settings say",
                       UriDisplay(FUrl));
        return;
    }

    TUnicodeCharSet characters = FLoadBasicCharacters ? BasicCharacters() : TUnicodeCharSet();
    characters.Add(FLoadCharacters);

    try {
        Load(FUrl, FOptimalSize, FAntiAliased, &characters);
    } catch (const EError& error) {
        // A missing FreeType library is tolerated outside design mode too. The font is then left
        // without glyphs, and the program goes on.
        if (!TarnDesignMode() && !dynamic_cast<const EFreeTypeLibraryNotFound*>(&error))
            throw;
        Unload();
        WritelnWarning("TTarnFont", "Failed to load font \"{}\": {}", UriDisplay(FUrl), error.Message());
    }
}

// Each real change loads at once. While FUrl is empty that only unloads, so setting the URL after
// the other properties loads the font once.
template <class T>
void TTarnFont::SetAndReload(T& property, T value)
{
    if (property == value)
        return;
    property = std::move(value);
    Reload();
}

void TTarnFont::SetUrl(std::string value)
{
    SetAndReload(FUrl, std::move(value));
}

void TTarnFont::SetDistanceField(bool value)
{
    SetAndReload(FDistanceField, value);
}

void TTarnFont::SetOptimalSize(uint32_t value)
{
    SetAndReload(FOptimalSize, value);
}

void TTarnFont::SetAntiAliased(bool value)
{
    SetAndReload(FAntiAliased, value);
}

void TTarnFont::SetLoadBasicCharacters(bool value)
{
    SetAndReload(FLoadBasicCharacters, value);
}

void TTarnFont::SetLoadCharacters(std::string value)
{
    SetAndReload(FLoadCharacters, std::move(value));
}

// The fallback of 1 keeps Scale() from dividing by zero without a font. With an atlas of 20 and a
// size of 30 the scale is 1.5.
float TTarnFont::AtlasSize() const
{
    return FFont && FFont->Size() > 0 ? FFont->Size() : 1;
}

float TTarnFont::Scale() const
{
    return Size() / AtlasSize();
}

void TTarnFont::SetScale(float value)
{
    SetSize(AtlasSize() * value);
}

void TTarnFont::PrepareResources()
{
    if (FBatch)
        FBatch->PrepareResources();
}

void TTarnFont::GLContextClose()
{
    if (FBatch)
        FBatch->GLContextClose();
}

float TTarnFont::TextWidth(std::string_view text) const
{
    return TextMove(text).X;
}

float TTarnFont::TextHeight(std::string_view text) const
{
    return FFont ? FFont->TextHeight(text) * Scale() + 2.0f * Outline() : 0;
}

float TTarnFont::TextHeightBase(std::string_view text) const
{
    return FFont ? FFont->TextHeightBase(text) * Scale() + 2.0f * Outline() : 0;
}

TVector2 TTarnFont::TextMove(std::string_view text) const
{
    if (!FFont)
        return {0, 0};

    const TVector2Integer move = FFont->TextMove(text);
    // Each character is widened by an outline on both sides: 3 characters with an outline of 2 add
    // 12. The vertical move gets none, as in PrintPass.
    const float outlines = Outline() > 0 ? 2.0f * Outline() * StringLength(text) : 0;
    return {move.X * Scale() + outlines, move.Y * Scale()};
}

void TTarnFont::Print(float x, float y, const TTarnColor& color, std::string_view text)
{
    if (!FFont)
        return;

    // Only the start is rounded to whole pixels; later glyphs may fall between them at a
    // fractional scale.
    const TVector2 pen(std::nearbyint(x), std::nearbyint(y));
    // The outline is flushed first so that the text covers its middle. Both passes get their own
    // copy of the pen and so start at the same point.
    if (Outline() > 0)
        PrintPass(pen, OutlineColor, text, std::span(OutlineOffsets).first(OutlineHighQuality ? 8 : 4));
    PrintPass(pen, color, text, TextOffset);
}

void TTarnFont::PrintPass(TVector2 pen, const TTarnColor& color, std::string_view text,
                          std::span<const TVector2> offsets)
{
    const float scale = Scale();
    const float outline = Outline();

    while (!text.empty()) {
        const TTextureFontData::TGlyph* glyph = FFont->Glyph(UnicodeStringNextChar(text));
        if (!glyph)
            continue;

        const TRectangle source = FFont->GlyphDrawImageRect(*glyph);
        // A glyph without pixels, such as a usual space, draws nothing but still moves the pen
        // below.
        if (!source.IsEmpty()) {
            // The glyph's X and Y place the pen inside its image: with X = -2 and scale 1.5, a pen
            // at 100 puts the left edge at 103.
            const TVector2 corner = pen - TVector2(glyph->X, glyph->Y) * scale;
            for (const TVector2& offset : offsets)
                FBatch->Add(FloatRectangle(corner + offset * outline, source.Width * scale, source.Height * scale),
                            source);
        }
        // An advance of 12 at scale 1.5 with an outline of 2 moves the pen by 18 + 4 = 22.
        pen += TVector2(glyph->AdvanceX * scale + 2 * outline, glyph->AdvanceY * scale);
    }
    FBatch->Flush(color, TargetImage);
}

} // namespace tarn
