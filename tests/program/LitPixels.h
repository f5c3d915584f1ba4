#pragma once

#include "images/Image.h"
#include "images/ImageFiles.h"
#include "images/Register.h"

#include <memory>
#include <string>

namespace tarn {

/// How many pixels of the picture saved as `path` have more than 150 of red: those of a model that a light shows
/// against the dark background.
inline size_t LitPixels(const std::string& path)
{
    RegisterImages();
    const std::unique_ptr<TTarnImage> image = LoadImage(path);
    size_t lit = 0;
    for (int y = 0; y < static_cast<int>(image->Height()); ++y)
        for (int x = 0; x < static_cast<int>(image->Width()); ++x)
            lit += image->PixelPtr(x, y)[0] > 150;
    return lit;
}

} // namespace tarn
