/*
 * Keeps two parallel tables of twelve slots, one of functions that give font data and one of fonts
 * made from them, both addressed by `DefaultFontIndex`. `FontsInitialize` overwrites the first,
 * and `GetDefaultFont` fills the second slot by slot on demand. A replacement put in after a
 * slot's font was made therefore has no effect on that slot.
 */
#include "x3d/nodes/text/DefaultFonts.h"

#include "base/Immortal.h"
#include "fonts/Font.h"

#include <tuple>

namespace tarn {

// Set at compile time, so code that runs during static initialization can already replace entries.
constinit std::array<TFontDataAccessor, DefaultFontCount> DefaultFontData = [] {
    std::array<TFontDataAccessor, DefaultFontCount> fonts{};
    fonts.fill(Font_Default3D_Sans);
    return fonts;
}();

void FontsInitialize()
{
    using enum TX3DFontFamily;
    // Position 2 in a row is bold without italic, so bold sans goes to slot 1 * 4 + 2 = 6.
    const std::tuple<TX3DFontFamily, std::array<TFontDataAccessor, 4>> families[] = {
        {ffSerif, {Font_Default3D_Serif, Font_Default3D_SerifI, Font_Default3D_SerifB, Font_Default3D_SerifBI}},
        {ffSans, {Font_Default3D_Sans, Font_Default3D_SansI, Font_Default3D_SansB, Font_Default3D_SansBI}},
        {ffTypeWriter, {Font_Default3D_Mono, Font_Default3D_MonoI, Font_Default3D_MonoB, Font_Default3D_MonoBI}},
    };
    // Regular, italic, bold, bold italic.
    for (const auto& [family, styles] : families)
        for (size_t style = 0; style < styles.size(); ++style)
            DefaultFontData[DefaultFontIndex(family, style >= 2, style % 2 == 1)] = styles[style];
}

TTarnFont& GetDefaultFont(TX3DFontFamily family, bool bold, bool italic)
{
    auto& fonts = Immortal<std::array<std::unique_ptr<TTarnFont>, DefaultFontCount>>();

    const size_t index = DefaultFontIndex(family, bold, italic);
    std::unique_ptr<TTarnFont>& font = fonts[index];
    if (!font)
        font = std::make_unique<TTarnFont>(DefaultFontData[index]());
    return *font;
}

} // namespace tarn
