/*
 * Lists the libpng functions that the codec fetches from a dynamic library at run time, with png.h
 * supplying the types. Callers reach them through PngApi, which raises if no usable library was
 * found.
 */
#pragma once

#include "base/os/DynamicLibrary.h"

#include <png.h>

// Only for the sources of the PNG codec.

namespace tarn {

struct TPngApi : TLibraryApi {
    // All of these belong to libpng 1.x, the major version that detection accepts.
    static constexpr const char* FileNames[] = {"libpng16.so.16", "libpng14.so.14", "libpng12.so.0"};

    TARN_LIBRARY_FUNCTION(png_access_version_number);
    TARN_LIBRARY_FUNCTION(png_create_read_struct);
    TARN_LIBRARY_FUNCTION(png_create_write_struct);
    TARN_LIBRARY_FUNCTION(png_create_info_struct);
    TARN_LIBRARY_FUNCTION(png_destroy_read_struct);
    TARN_LIBRARY_FUNCTION(png_destroy_write_struct);

    // Callbacks set by these two calls recover the caller's own pointer with png_get_io_ptr.
    TARN_LIBRARY_FUNCTION(png_set_read_fn);
    TARN_LIBRARY_FUNCTION(png_set_write_fn);
    TARN_LIBRARY_FUNCTION(png_get_io_ptr);

    TARN_LIBRARY_FUNCTION(png_read_info);
    // Call it after the png_set_ transformations and before png_get_rowbytes, or the row size will
    // not reflect them.
    TARN_LIBRARY_FUNCTION(png_read_update_info);
    TARN_LIBRARY_FUNCTION(png_read_image);
    TARN_LIBRARY_FUNCTION(png_read_end);
    TARN_LIBRARY_FUNCTION(png_get_valid);
    TARN_LIBRARY_FUNCTION(png_get_rowbytes);
    TARN_LIBRARY_FUNCTION(png_get_image_width);
    TARN_LIBRARY_FUNCTION(png_get_image_height);
    TARN_LIBRARY_FUNCTION(png_get_bit_depth);
    TARN_LIBRARY_FUNCTION(png_get_color_type);
    TARN_LIBRARY_FUNCTION(png_get_bKGD);

    TARN_LIBRARY_FUNCTION(png_set_palette_to_rgb);
    TARN_LIBRARY_FUNCTION(png_set_tRNS_to_alpha);
    TARN_LIBRARY_FUNCTION(png_set_gray_to_rgb);
    TARN_LIBRARY_FUNCTION(png_set_rgb_to_gray_fixed);
    TARN_LIBRARY_FUNCTION(png_set_strip_alpha);
    TARN_LIBRARY_FUNCTION(png_set_strip_16);
    TARN_LIBRARY_FUNCTION(png_set_filler);
    TARN_LIBRARY_FUNCTION(png_set_background);
    TARN_LIBRARY_FUNCTION(png_set_interlace_handling);
    // Old 1.2 releases lack this function, so its absence must not rule out the whole library.
    TARN_OPTIONAL_LIBRARY_FUNCTION(png_set_expand_gray_1_2_4_to_8);

    // Writing follows the order of these four: header, leading chunks, rows, end.
    TARN_LIBRARY_FUNCTION(png_set_IHDR);
    TARN_LIBRARY_FUNCTION(png_write_info);
    TARN_LIBRARY_FUNCTION(png_write_image);
    TARN_LIBRARY_FUNCTION(png_write_end);
};

/// Raises ELibPngNotAvailable.
const TPngApi& PngApi();

/// Says in the log, once, why PNG files load slowly.
void WarningNoLibPng();

} // namespace tarn
