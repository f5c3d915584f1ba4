/*
 * Hands out the fonts built into the program. Each accessor keeps its font in a function-local
 * static: the first call decompresses and unpacks it, later calls return the same object, and a
 * font that is never asked for is never unpacked. C++ runs such an initialisation once, even when
 * several threads make the first call together. The references are not const, so a change such as
 * UseFallbackGlyph is seen by every user of that font.
 */
#include "fonts/builtin/BuiltInFonts.h"

#include "base/stream/Gzip.h"
#include "fonts/PackedFonts.h"
#include "fonts/builtin/PackedFont.h"

namespace tarn {
namespace {

std::string Packed(const std::string& name)
{
    return GzipDecompress(PackedFonts[name + ".gz"]);
}

// Both fonts made here get the same URL and names, so only size and content tell them apart.
TTextureFontData UnpackRegularSans(const std::string& name)
{
    // The decompressed string is a temporary that lives until UnpackFont returns; that is enough,
    // as the records and pixels are copied out of it.
    return UnpackFont(Packed(name), "embedded-font:/DejaVu%20Sans", "DejaVu Sans", "Book");
}

TTextureFontData Unpack(const std::string& name)
{
    return UnpackFont(Packed(name), "embedded-font:/TarnTextureFont_" + name, "", "");
}

} // namespace

TTextureFontData& Font_DefaultUi()
{
    static TTextureFontData data = UnpackRegularSans("DefaultUi");
    return data;
}

TTextureFontData& Font_Default3D_Sans()
{
    static TTextureFontData data = UnpackRegularSans("Default3D_Sans");
    return data;
}

TTextureFontData& Font_Default3D_SansB()
{
    static TTextureFontData data = Unpack("Default3D_SansB");
    return data;
}

TTextureFontData& Font_Default3D_SansI()
{
    static TTextureFontData data = Unpack("Default3D_SansI");
    return data;
}

TTextureFontData& Font_Default3D_SansBI()
{
    static TTextureFontData data = Unpack("Default3D_SansBI");
    return data;
}

TTextureFontData& Font_Default3D_Serif()
{
    static TTextureFontData data = Unpack("Default3D_Serif");
    return data;
}

TTextureFontData& Font_Default3D_SerifB()
{
    static TTextureFontData data = Unpack("Default3D_SerifB");
    return data;
}

TTextureFontData& Font_Default3D_SerifI()
{
    static TTextureFontData data = Unpack("Default3D_SerifI");
    return data;
}

TTextureFontData& Font_Default3D_SerifBI()
{
    static TTextureFontData data = Unpack("Default3D_SerifBI");
    return data;
}

TTextureFontData& Font_Default3D_Mono()
{
    static TTextureFontData data = Unpack("Default3D_Mono");
    return data;
}

TTextureFontData& Font_Default3D_MonoB()
{
    static TTextureFontData data = Unpack("Default3D_MonoB");
    return data;
}

TTextureFontData& Font_Default3D_MonoI()
{
    static TTextureFontData data = Unpack("Default3D_MonoI");
    return data;
}

TTextureFontData& Font_Default3D_MonoBI()
{
    static TTextureFontData data = Unpack("Default3D_MonoBI");
    return data;
}

} // namespace tarn
