/*
 * Opens font files through FreeType and renders their characters to bitmaps with a byte of
 * coverage per pixel. RequestFont reads a file into a TMgrFont and hands out its index as the id,
 * which the other calls look up again. Rendering decodes the text, fetches each glyph from a cache
 * by size and character, and rasterizes it in the requested mode. FreeType handles sit in owning
 * pointers, and FTCheck turns a nonzero error code into an exception.
 */
#include "fonts/atlas/FontManager.h"

#include "base/text/Unicode.h"
#include "base/url/Download.h"
#include "fonts/atlas/FreeType.h"

#include <algorithm>
#include <unordered_map>

namespace tarn {
namespace {

const TFreeTypeApi& FreeType()
{
    if (!FreeTypeLibraryInitialized())
        throw EFreeTypeLibraryNotFound("Cannot load FreeType library, loading font files not possible");
    return *LibraryApi<TFreeTypeApi>();
}

template <class... TArgs>
void FTCheck(FT_Error error, TFormat<TArgs...> action, const TArgs&... args)
{
    if (error)
        throw FreeTypeException("Error {} while {}", error, FormatDot(action, args...));
}

struct TRelease {
    void operator()(FT_Library library) const { FreeType().FT_Done_FreeType(library); }
    void operator()(FT_Face face) const { FreeType().FT_Done_Face(face); }
    void operator()(FT_Glyph glyph) const { FreeType().FT_Done_Glyph(glyph); }
};

template <class THandle>
using TOwned = std::unique_ptr<std::remove_pointer_t<THandle>, TRelease>;

// FreeType leaves a name null when the font file has none, and a std::string cannot be made from
// null.
std::string NameOrEmpty(const char* name)
{
    return name ? name : "";
}

/// A face may hold ready bitmaps of any depth, whichever mode was asked for.
uint8_t Coverage(const FT_Bitmap& bitmap, const uint8_t* row, size_t column)
{
    // Pixels are packed from the highest bit down. At 2 bits, column 5 starts at bit 10, so byte 1
    // is shifted right by 8 - 2 - 2 = 4, and a value of 2 out of 3 becomes 170.
    const auto packed = [&](int bits) {
        const int largest = (1 << bits) - 1;
        const size_t firstBit = column * bits;
        return uint8_t((row[firstBit / 8] >> (8 - bits - firstBit % 8) & largest) * 255 / largest);
    };

    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO: return packed(1);
    case FT_PIXEL_MODE_GRAY2: return packed(2);
    case FT_PIXEL_MODE_GRAY4: return packed(4);
    case FT_PIXEL_MODE_BGRA: return row[column * 4 + 3];
    default: return row[column];
    }
}

TFontBitmap CopyBitmap(const FT_BitmapGlyphRec& glyph)
{
    const FT_Bitmap& bitmap = glyph.bitmap;
    // FreeType gives the advance in 1/65536 of a pixel, and the shift by 6 leaves 1/1024: 11.5
    // pixels go from 753664 to 11776.
    TFontBitmap result{.Width = int(bitmap.width),
                       .Height = int(bitmap.rows),
                       .X = glyph.left,
                       .Y = -glyph.top,
                       .AdvanceX = int(glyph.root.advance.x >> 6),
                       .AdvanceY = int(glyph.root.advance.y >> 6)};

    result.Data.reserve(size_t{bitmap.width} * bitmap.rows);
    for (size_t row = 0; row < bitmap.rows; ++row) {
        // With a negative pitch the bottom row is stored first.
        const size_t storedRow = bitmap.pitch < 0 ? bitmap.rows - 1 - row : row;
        // Stored rows may be padded, so the pitch, not the width, leads from one to the next.
        const uint8_t* pixels = bitmap.buffer + storedRow * std::abs(bitmap.pitch);
        for (size_t column = 0; column < bitmap.width; ++column)
            result.Data.push_back(Coverage(bitmap, pixels, column));
    }
    return result;
}

TFontBitmap Rasterize(FT_Glyph glyph, FT_Render_Mode mode)
{
    // The call replaces this copy of the handle with a new bitmap glyph. Its last argument, false,
    // keeps the cached glyph alive for later calls.
    FT_Glyph rendered = glyph;
    FTCheck(FreeType().FT_Glyph_To_Bitmap(&rendered, mode, nullptr, false), "making string bitmaps step 4");

    // A glyph that is a bitmap already comes back as it is.
    const TOwned<FT_Glyph> owned(rendered == glyph ? nullptr : rendered);
    return CopyBitmap(*reinterpret_cast<FT_BitmapGlyph>(rendered));
}

} // namespace

struct TFontManager::TLibrary {
    TOwned<FT_Library> Handle;
};

class TFontManager::TMgrFont {
public:
    TMgrFont(FT_Library library, std::string_view url, int faceIndex)
        : FUrl(url), FFaceIndex(faceIndex), FFile(Download(url))
    {
        FT_Face face = nullptr;
        const auto* bytes = reinterpret_cast<const FT_Byte*>(FFile.data());
        FTCheck(FreeType().FT_New_Memory_Face(library, bytes, FFile.size(), faceIndex, &face),
                "loading font {} from file {}", faceIndex, FUrl);
        FFace.reset(face);
    }

    bool Is(std::string_view url, int faceIndex) const { return url == FUrl && faceIndex == FFaceIndex; }

    TFaceDescription Describe() const
    {
        return {.FamilyName = NameOrEmpty(FFace->family_name),
                .StyleName = NameOrEmpty(FFace->style_name),
                .Bold = (FFace->style_flags & FT_STYLE_FLAG_BOLD) != 0,
                .Italic = (FFace->style_flags & FT_STYLE_FLAG_ITALIC) != 0};
    }

    TStringBitMaps MakeString(std::string_view text, uint32_t size, FT_Render_Mode mode)
    {
        TStringBitMaps bitmaps;
        while (!text.empty())
            bitmaps.push_back(Rasterize(GetGlyph(UnicodeStringNextChar(text), size), mode));
        return bitmaps;
    }

private:
    FT_Glyph GetGlyph(uint32_t code, uint32_t size)
    {
        // The cache holds glyphs as loaded, before rasterizing, so both render modes share an
        // entry. Size 20 and 'A' give the key 20 * 2^32 + 65. If loading throws, the entry stays
        // null and the next request tries again.
        TOwned<FT_Glyph>& cached = FGlyphs[uint64_t{size} << 32 | code];
        if (!cached) {
            SetSize(size);
            const FT_UInt index = FreeType().FT_Get_Char_Index(FFace.get(), code);
            FTCheck(FreeType().FT_Load_Glyph(FFace.get(), index, FT_LOAD_DEFAULT), "loading glyph {} (FT_Load_Glyph)",
                    code);

            // The face has a single glyph slot that the next load overwrites, so the glyph is
            // copied out of it.
            FT_Glyph glyph = nullptr;
            FTCheck(FreeType().FT_Get_Glyph(FFace->glyph, &glyph), "getting glyph {} (FT_Get_Glyph)", code);
            cached.reset(glyph);
        }
        return cached.get();
    }

    void SetSize(uint32_t size)
    {
        if (FSize == size)
            return;

        // Forgotten first, so that if FreeType refuses, the next call sets the size afresh instead
        // of relying on the old one.
        FSize.reset();
        if (FT_HAS_FIXED_SIZES(FFace)) {
            RequireFixedSize(size);
            FTCheck(FreeType().FT_Set_Pixel_Sizes(FFace.get(), size, size), "setting pixel size {}", size);
        } else {
            // The unit is 1/64 of a point, so 20 becomes 1280. Zero resolutions mean 72 dpi, where
            // a point is a pixel.
            const FT_F26Dot6 points = FT_F26Dot6{size} * 64;
            FTCheck(FreeType().FT_Set_Char_Size(FFace.get(), points, points, 0, 0), "setting char size {}", size);
        }
        FSize = size;
    }

    void RequireFixedSize(int64_t size) const
    {
        const auto matches = [&](const FT_Bitmap_Size& fixed) { return fixed.width == size && fixed.height == size; };
        if (std::none_of(FFace->available_sizes, FFace->available_sizes + FFace->num_fixed_sizes, matches))
            throw FreeTypeException("Size {} not available for {} {}", size, NameOrEmpty(FFace->style_name),
                                    NameOrEmpty(FFace->family_name));
    }

    std::string FUrl;
    int FFaceIndex;
    /// The face reads from it until it is closed.
    std::string FFile;
    // Members are destroyed from the last to the first: the glyphs, then the face, then the bytes
    // it reads.
    TOwned<FT_Face> FFace;
    /// What the face is set to.
    std::optional<uint32_t> FSize;
    /// By size, in the upper half of the key, and character.
    std::unordered_map<uint64_t, TOwned<FT_Glyph>> FGlyphs;
};

TFontManager::TFontManager() : FLibrary(std::make_unique<TLibrary>())
{
    FT_Library library = nullptr;
    FTCheck(FreeType().FT_Init_FreeType(&library), "initializing FreeType");
    FLibrary->Handle.reset(library);
}

TFontManager::~TFontManager() = default;

int TFontManager::RequestFont(std::string_view url, int faceIndex)
{
    if (url.empty())
        return -1;

    const auto found = std::ranges::find_if(FFonts, [&](const auto& font) { return font->Is(url, faceIndex); });
    // Taken before the insertion, which may invalidate the iterator. When nothing matches, this is
    // the old count, which is the index of the font about to be added. If opening that font
    // throws, the list stays as it was.
    const int fontId = int(found - FFonts.begin());
    if (found == FFonts.end())
        FFonts.push_back(std::make_unique<TMgrFont>(FLibrary->Handle.get(), url, faceIndex));
    return fontId;
}

TFontManager::TMgrFont& TFontManager::GetFont(int fontId) const
{
    // The cast turns -1, the id of an empty URL, into a huge number, so one comparison rejects
    // both ends.
    if (size_t(fontId) >= FFonts.size())
        throw FreeTypeException("No font has the id {}", fontId);
    return *FFonts[fontId];
}

TFaceDescription TFontManager::Describe(int fontId) const
{
    return GetFont(fontId).Describe();
}

TStringBitMaps TFontManager::GetString(int fontId, std::string_view text, uint32_t size)
{
    return GetFont(fontId).MakeString(text, size, FT_RENDER_MODE_MONO);
}

TStringBitMaps TFontManager::GetStringGray(int fontId, std::string_view text, uint32_t size)
{
    return GetFont(fontId).MakeString(text, size, FT_RENDER_MODE_NORMAL);
}

bool FreeTypeLibraryInitialized()
{
    return LibraryApi<TFreeTypeApi>() != nullptr;
}

TFontManager& FontMgr()
{
    // If the constructor throws, the static stays uninitialized and the next call tries again.
    static TFontManager manager;
    return manager;
}

} // namespace tarn
