/*
 * Maps an image class to its printable name by indexing a table with the enumerator's value, so
 * the table must keep the order of TEncodedImageClass.
 */
#include "images/ImageClass.h"

namespace tarn {

std::string_view ImageClassName(TEncodedImageClass imageClass)
{
    static constexpr std::string_view Names[] = {"TGrayscaleImage", "TGrayscaleAlphaImage", "TRGBImage",
                                                 "TRGBAlphaImage",  "TGrayscaleFloatImage", "TGrayscaleAlphaFloatImage",
                                                 "TRGBFloatImage",  "TRGBAlphaFloatImage",  "TGPUCompressedImage"};
    return Names[static_cast<int>(imageClass)];
}

} // namespace tarn
