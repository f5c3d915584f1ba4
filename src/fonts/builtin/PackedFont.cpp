/*
 * Turns a font into one string of bytes and back. Nothing in the string marks where a part begins,
 * so UnpackFont must read exactly the types, counts and order that PackFont wrote.
 */
#include "fonts/builtin/PackedFont.h"

#include "base/stream/ByteReader.h"
#include "images/Image.h"

#include <cstring>

namespace tarn {
namespace {

// One side is enough because the image is square.
struct THeader {
    uint32_t FontSize;
    uint32_t ImageSide;
    uint32_t GlyphsCount;
};

// Copies raw bytes, so T must be trivially copyable, here and in ReadItems.
template <class T>
void AppendItems(std::string& out, const T* items, size_t count)
{
    out.append(reinterpret_cast<const char*>(items), count * sizeof(T));
}

template <class T>
void ReadItems(TByteReader& in, T* items, size_t count)
{
    const std::string_view bytes = in.ReadBytes(count * sizeof(T));
    std::memcpy(items, bytes.data(), bytes.size());
}

} // namespace

std::string PackFont(const TTextureFontData& font)
{
    const auto glyphs = font.Glyphs();
    const THeader header{font.Size(), font.Image().Width(), uint32_t(glyphs.size())};

    std::string packed;
    AppendItems(packed, &header, 1);
    AppendItems(packed, glyphs.data(), glyphs.size());
    // A glyph 10 wide and 12 high adds 12 runs of 10 pixels, however wide the image is.
    for (const auto& [code, glyph] : glyphs)
        for (uint32_t row = 0; row < glyph.Height; ++row)
            AppendItems(packed, font.Image().PixelPtr(glyph.ImageX, glyph.ImageY + row), glyph.Width);
    return packed;
}

TTextureFontData UnpackFont(std::string_view packed, std::string url, std::string familyName, std::string styleName)
{
    TByteReader in(packed);
    THeader header;
    ReadItems(in, &header, 1);

    std::vector<TTextureFontData::TCharacterGlyph> glyphs(header.GlyphsCount);
    ReadItems(in, glyphs.data(), glyphs.size());

    auto image = std::make_unique<TGrayscaleImage>(header.ImageSide, header.ImageSide);
    image->SetTreatAsAlpha(true);
    image->SetUrl(std::move(url));
    // The records must have been read by now: they give the place and length of each run.
    for (const auto& [code, glyph] : glyphs)
        for (uint32_t row = 0; row < glyph.Height; ++row)
            ReadItems(in, image->PixelPtr(glyph.ImageX, glyph.ImageY + row), glyph.Width);

    // The URL travels with the image. Fields not named here keep their defaults: AntiAliased is
    // true, Bold and Italic are false.
    return {std::move(glyphs),
            std::move(image),
            {.Size = header.FontSize, .FamilyName = std::move(familyName), .StyleName = std::move(styleName)}};
}

} // namespace tarn
