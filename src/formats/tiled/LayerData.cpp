/*
 * Turns the "data" element of a tile layer into a list of global tile ids, where 0 stands for an
 * empty cell. ReadLayerData first settles encoding and compression from the element's attributes,
 * then sends the element, or each of its chunks, through ReadBudgetedGids. That decodes the ids by
 * way of ReadGids and charges them to the caller's budget, which may shorten the list. The budget
 * carries state from one call to the next, so layers read earlier leave less for later ones.
 * Compressed data that is broken ends the read with EZlibError, while unknown attribute values
 * only warn.
 */
#include "formats/tiled/LayerData.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "base/stream/Base64.h"
#include "base/stream/ByteOrder.h"
#include "base/stream/Gzip.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <climits>

namespace tarn {
namespace {

using TMap = TTarnTiledMapData;

/// Detects a zlib or a gzip header by itself.
constexpr int AnyHeaderWindowBits = MAX_WBITS + 32;

/// Inflates no more than `limit` bytes: what lies beyond them is not needed, and a small file could claim far more.
std::string Inflate(std::string_view compressed, size_t limit)
{
    // Zeroed members make zlib use its own allocator; inflateInit2 reads them, so they must be set
    // before it.
    z_stream stream = {};
    if (inflateInit2(&stream, AnyHeaderWindowBits) != Z_OK)
        throw std::bad_alloc();
    const TScopeExit end([&] { inflateEnd(&stream); });

    std::string content;
    char buffer[16384];
    stream.next_in = reinterpret_cast<const Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(std::min<size_t>(compressed.size(), UINT_MAX));
    // The output may pass the limit by part of a buffer, which the resize after the loop cuts off.
    // Once the limit is reached the rest of the stream is not looked at, so damage there goes
    // unnoticed.
    while (content.size() < limit) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        const int result = inflate(&stream, Z_NO_FLUSH);
        content.append(buffer, sizeof(buffer) - stream.avail_out);
        if (result == Z_STREAM_END)
            break;
        // No progress was possible: the buffer is empty at each call, so the input has run out
        // before the end of the stream.
        if (result == Z_BUF_ERROR)
            throw EZlibError("Unexpected end of compressed Tiled layer data");
        if (result != Z_OK)
            throw EZlibError("Invalid compressed Tiled layer data: {}", stream.msg ? stream.msg : zError(result));
    }
    content.resize(std::min(content.size(), limit));
    return content;
}

// Bytes after the last whole id are dropped: 10 bytes give 2 ids.
std::vector<uint32_t> LittleEndianGids(std::string_view bytes)
{
    std::vector<uint32_t> gids(bytes.size() / sizeof(uint32_t));
    for (size_t i = 0; i < gids.size(); ++i)
        gids[i] = LoadValue<uint32_t>(bytes.data() + i * sizeof(uint32_t));
    return gids;
}

std::vector<uint32_t> CsvGids(std::string_view text, uint64_t maxCells)
{
    std::vector<uint32_t> gids;
    while (gids.size() < maxCells) {
        const std::string_view token = NextToken(text, "\t\n\r ,");
        if (token.empty())
            break;
        gids.push_back(static_cast<uint32_t>(StrToQWord(token)));
    }
    return gids;
}

// Compression matters for base64 alone. Gzip and zlib need no separate cases, as Inflate tells
// them apart by the header.
std::vector<uint32_t> ReadGids(TDOMElement element, const TMap::TData& data, uint64_t maxCells)
{
    std::vector<uint32_t> gids;
    switch (data.Encoding) {
    case TMap::TEncoding::None:
        for (const TDOMElement tile : element.ChildrenIterator("tile")) {
            if (gids.size() >= maxCells)
                break;
            // A tile without a "gid" still adds a 0, since an id's index in the list is what
            // places it on the map.
            gids.push_back(tile.AttributeCardinalDef("gid", 0));
        }
        break;
    case TMap::TEncoding::Csv: gids = CsvGids(element.TextData(), maxCells); break;
    case TMap::TEncoding::Base64: {
        // The clamp on the cell count keeps the multiplication by 4 from overflowing size_t.
        const size_t maxBytes = static_cast<size_t>(std::min<uint64_t>(maxCells, SIZE_MAX / 8) * sizeof(uint32_t));
        std::string bytes = DecodeBase64(element.TextData());
        if (data.Compression != TMap::TCompression::None)
            bytes = Inflate(bytes, maxBytes);
        bytes.resize(std::min(bytes.size(), maxBytes));
        gids = LittleEndianGids(bytes);
        break;
    }
    }
    return gids;
}

/// One more cell than the budget leaves is read, so that a cut is known.
std::vector<uint32_t> ReadBudgetedGids(TDOMElement element, const TMap::TData& data, uint64_t maxCells,
                                       TTiledCellBudget& budget)
{
    // With 10 cells left and 20 in the data, 11 are read: Take keeps 10 and warns. Had exactly 10
    // been read, the cut would look like a complete layer.
    std::vector<uint32_t> gids = ReadGids(element, data, std::min(maxCells, budget.CellsLeft() + 1));
    budget.Take(gids);
    return gids;
}

} // namespace

// Keeps an unbroken run from the start, so the remaining ids hold their places. With one tile and
// three cells left, {5, 0, 7} becomes {5, 0}: the 7 finds no tile left, and one cell stays in the
// budget.
bool TTiledCellBudget::Take(std::vector<uint32_t>& gids)
{
    size_t kept = 0;
    for (; kept < gids.size(); ++kept) {
        const bool isTile = gids[kept] != 0;
        if (FCellsLeft == 0 || (isTile && FTilesLeft == 0))
            break;
        --FCellsLeft;
        if (isTile)
            --FTilesLeft;
    }
    if (kept == gids.size())
        return true;
    if (!FSaid) {
        // When both bounds are used up together, the cells are the ones named.
        if (FCellsLeft == 0)
            WritelnWarning("Tiled", "The map's layers hold more than {} cells: the cells past them are left out",
                           FCells);
        else
            WritelnWarning("Tiled",
                           "The map's layers hold more than {} tiles: the cells from the first past them are "
                           "left out",
                           FTiles);
    }
    FSaid = true;
    gids.resize(kept);
    return false;
}

TMap::TData ReadLayerData(TDOMElement element, uint64_t maxCells, TTiledCellBudget& budget)
{
    TMap::TData data;
    if (const auto encoding = element.TryAttributeString("encoding")) {
        if (*encoding == "base64")
            data.Encoding = TMap::TEncoding::Base64;
        else if (*encoding == "csv")
            data.Encoding = TMap::TEncoding::Csv;
        else
            WritelnWarning("Tiled", "Invalid Tiled encoding \"{}\"", *encoding);
    }
    if (const auto compression = element.TryAttributeString("compression")) {
        if (*compression == "gzip")
            data.Compression = TMap::TCompression::Gzip;
        else if (*compression == "zlib")
            data.Compression = TMap::TCompression::Zlib;
        else {
            // Its bytes read as they stand would be tiles of no meaning.
            if (*compression == "zstd")
                WritelnWarning("Tiled", "Tiled layer data compressed with zstd is not read: its tiles are left out");
            else
                WritelnWarning("Tiled", "Invalid Tiled compression \"{}\": the layer's tiles are left out",
                               *compression);
            // Returns before any ids are read, so the layer has neither ids nor chunks and takes
            // nothing from the budget.
            return data;
        }
    }

    // An infinite map gives its tiles in chunks, each read as the data of a small map.
    for (const TDOMElement chunk : element.ChildrenIterator("chunk")) {
        TMap::TChunk& read = data.Chunks.emplace_back();
        read.Start = {chunk.AttributeIntegerDef("x", 0), chunk.AttributeIntegerDef("y", 0)};
        read.Width = chunk.AttributeCardinalDef("width", 0);
        read.Height = chunk.AttributeCardinalDef("height", 0);
        // Widened before multiplying: 65536 by 65536 would wrap to 0 in 32 bits. A chunk lacking a
        // width or height has a product of 0 and gets no ids, yet stays in the list.
        read.Gids = ReadBudgetedGids(chunk, data, uint64_t{read.Width} * read.Height, budget);
    }
    // Ids directly in the element are read only when it has no chunks; `maxCells` bounds these
    // alone.
    if (data.Chunks.empty())
        data.Gids = ReadBudgetedGids(element, data, maxCells, budget);
    return data;
}

} // namespace tarn
