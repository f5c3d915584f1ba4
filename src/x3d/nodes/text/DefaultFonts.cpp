#include "x3d/nodes/text/DefaultFonts.h"

#include "base/Immortal.h"
#include "fonts/Font.h"

namespace tarn {

constinit std::array<TFontDataAccessor, DefaultFontCount> DefaultFontData = [] {
    std::array<TFontDataAccessor, DefaultFontCount> fonts{};
    fonts.fill(Font_Default3D_Sans);
    return fonts;
}();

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
