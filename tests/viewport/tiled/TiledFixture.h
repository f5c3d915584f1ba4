#pragma once

#include "base/text/Format.h"
#include "images/Image.h"
#include "images/ImageFiles.h"
#include "support/TemporaryFolder.h"

#include <string>

namespace tarn {

/// A map of 2 x 2 tiles of 8 x 8 pixels in a folder of its own, with a tileset of a red and a green tile.
class TTiledFiles {
public:
    TTiledFiles()
    {
        TRGBImage tiles(16, 8);
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 16; ++x)
                *tiles.PixelPtr(int(x), int(y)) = x < 8 ? TVector3Byte(255, 0, 0) : TVector3Byte(0, 255, 0);
        SaveImage(tiles, Folder.Path("tiles.png"));
    }

    /// `cells` are the layer's global ids as CSV, top row first; `tileset` goes inside the "tileset" element, and
    /// `more` after the layer.
    std::string Write(std::string_view cells, std::string_view tileset = {}, std::string_view more = {})
    {
        return Folder.Write("map.tmx", FormatDot(R"(<?xml version="1.0"?>
<map version="1.10" orientation="orthogonal" width="2" height="2" tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="tiles" tilewidth="8" tileheight="8" tilecount="2" columns="2">
  <image source="tiles.png" width="16" height="8"/>{}
 </tileset>
 <layer id="1" name="ground" width="2" height="2"><data encoding="csv">{}</data></layer>{}
</map>)",
                                                 tileset, cells, more));
    }

    TTemporaryFolder Folder;
};

} // namespace tarn
