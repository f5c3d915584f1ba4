/*
 * Puts three font classes into the component registry, each with a caption, while a static flag
 * makes repeated calls return without registering anything twice.
 */
#include "fonts/Register.h"

#include "base/component/ComponentRegistry.h"
#include "fonts/BitmapFont.h"
#include "fonts/Font.h"
#include "fonts/FontFamily.h"

namespace tarn {

void RegisterFonts()
{
    static bool registered = false;
    if (std::exchange(registered, true))
        return;

    RegisterSerializableComponent<TTarnFont>("Font");
    RegisterSerializableComponent<TTarnBitmapFont>("Bitmap Font");
    RegisterSerializableComponent<TTarnFontFamily>("Font Family");
}

} // namespace tarn
