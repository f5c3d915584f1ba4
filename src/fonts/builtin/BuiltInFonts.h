#pragma once

// The fonts inside the program, which need neither a file nor FreeType. Each is unpacked by the first call of its
// function, and stays until the program ends.

namespace tarn {

class TTextureFontData;

using TFontDataAccessor = TTextureFontData& (*)();

/// Size 20.
TTextureFontData& Font_DefaultUi();

/// Size 25; B is bold and I italic. Of these only Font_Default3D_MonoB has the Turkish letters Ğ, ğ, İ and ı.
TTextureFontData& Font_Default3D_Sans();
TTextureFontData& Font_Default3D_SansB();
TTextureFontData& Font_Default3D_SansI();
TTextureFontData& Font_Default3D_SansBI();
TTextureFontData& Font_Default3D_Serif();
TTextureFontData& Font_Default3D_SerifB();
TTextureFontData& Font_Default3D_SerifI();
TTextureFontData& Font_Default3D_SerifBI();
TTextureFontData& Font_Default3D_Mono();
TTextureFontData& Font_Default3D_MonoB();
TTextureFontData& Font_Default3D_MonoI();
TTextureFontData& Font_Default3D_MonoBI();

} // namespace tarn
