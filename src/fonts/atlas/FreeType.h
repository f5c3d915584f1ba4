/*
 * Lists the FreeType functions that are looked up in the shared library at run time, while the
 * headers supply the types and constants, so a function has to be added here before it can be
 * called through TFreeTypeApi.
 */
#pragma once

#include "base/os/DynamicLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

namespace tarn {

struct TFreeTypeApi : TLibraryApi {
    static constexpr const char* FileNames[] = {"libfreetype.so.6"};

    TARN_LIBRARY_FUNCTION(FT_Init_FreeType);
    TARN_LIBRARY_FUNCTION(FT_Done_FreeType);
    TARN_LIBRARY_FUNCTION(FT_New_Memory_Face);
    TARN_LIBRARY_FUNCTION(FT_Done_Face);
    TARN_LIBRARY_FUNCTION(FT_Set_Char_Size);
    TARN_LIBRARY_FUNCTION(FT_Set_Pixel_Sizes);
    TARN_LIBRARY_FUNCTION(FT_Get_Char_Index);
    TARN_LIBRARY_FUNCTION(FT_Load_Glyph);
    TARN_LIBRARY_FUNCTION(FT_Get_Glyph);
    TARN_LIBRARY_FUNCTION(FT_Glyph_To_Bitmap);
    TARN_LIBRARY_FUNCTION(FT_Done_Glyph);
};

} // namespace tarn
