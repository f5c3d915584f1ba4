/*
 * Inflates gzip data held in memory, in a loop that feeds zlib and lets the output string grow by
 * doubling. The limit on that growth comes from the compressed size, while the size declared in
 * the data only helps to choose the first buffer. Corrupt, truncated and overlong data all end in
 * EZlibError.
 */
#include "base/stream/Gzip.h"

#include "base/Guards.h"
#include "base/stream/ByteOrder.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>

namespace tarn {
namespace {

// Adding 16 makes zlib expect a gzip header and trailer instead of its own.
constexpr int GzipWindowBits = MAX_WBITS + 16;

// zlib counts in uInt, so a larger size is cut here and the rest goes in on later passes of the
// loop.
uInt ZlibCount(size_t size)
{
    return static_cast<uInt>(std::min<size_t>(size, UINT_MAX));
}

/// The last four bytes tell the size of the content, but are believed only as far as usual data would compress.
size_t ExpectedSize(std::string_view compressed)
{
    constexpr size_t UsualMaxRatio = 16;
    if (compressed.size() < sizeof(uint32_t))
        return 0;
    const auto declared = LoadValue<uint32_t>(compressed.data() + compressed.size() - sizeof(uint32_t));
    return std::min<size_t>(declared, compressed.size() * UsualMaxRatio);
}

} // namespace

size_t MaxExpandedSize(size_t compressedSize)
{
    constexpr size_t MaxRatio = 100;
    constexpr size_t MinAllowedSize = 64 << 20;
    constexpr size_t MaxAllowedSize = size_t(1) << 30;
    // Capping the size before multiplying keeps the product within 64 bits. 100 KB of input gets
    // the minimum of 64 MB, 1 MB gets 100 MB, and 20 MB gets the maximum of 1 GB.
    return std::clamp(std::min(compressedSize, MaxAllowedSize) * MaxRatio, MinAllowedSize, MaxAllowedSize);
}

std::string GzipDecompress(std::string_view compressed)
{
    z_stream stream = {};
    if (inflateInit2(&stream, GzipWindowBits) != Z_OK)
        throw std::bad_alloc();
    const TScopeExit end([&] { inflateEnd(&stream); });

    const size_t allowed = MaxExpandedSize(compressed.size());
    // The extra bytes keep the buffer from being empty, since doubling a size of 0 would never
    // make room.
    std::string content(std::min(ExpectedSize(compressed) + 64, allowed), '\0');
    for (size_t size = 0;;) {
        if (size == content.size()) {
            if (size == allowed)
                throw EZlibError("Gzip data expands to more than {} MB, too much for its size; not reading it",
                                 allowed >> 20);
            content.resize(std::min(size * 2, allowed));
        }

        // The pointers are set anew on each pass, because resize may have moved the content.
        stream.next_in = reinterpret_cast<const Bytef*>(compressed.data());
        stream.avail_in = ZlibCount(compressed.size());
        stream.next_out = reinterpret_cast<Bytef*>(content.data() + size);
        stream.avail_out = ZlibCount(content.size() - size);
        const int result = inflate(&stream, Z_NO_FLUSH);
        compressed.remove_prefix(reinterpret_cast<const char*>(stream.next_in) - compressed.data());
        size = reinterpret_cast<char*>(stream.next_out) - content.data();

        if (result == Z_STREAM_END) {
            // Several members in a row make one file; anything else after the end is padding.
            if (!HasGzipSignature(compressed)) {
                content.resize(size);
                return content;
            }
            // The next member is appended to the same content, so the limit holds for all members
            // together.
            inflateReset(&stream);
        } else if (result == Z_BUF_ERROR) {
            // There is output room on each pass, so a lack of progress means that the input has
            // run out.
            throw EZlibError("Unexpected end of gzip data");
        } else if (result != Z_OK) {
            throw EZlibError("Invalid gzip data: {}", stream.msg ? stream.msg : zError(result));
        }
    }
}

} // namespace tarn
