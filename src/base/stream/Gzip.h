#pragma once

#include "base/Errors.h"

#include <string>
#include <string_view>

namespace tarn {

struct EZlibError : EStreamError {
    using EStreamError::EStreamError;
};

constexpr bool HasGzipSignature(std::string_view bytes)
{
    return bytes.starts_with("\x1F\x8B");
}

/// What compressed data of that size may expand to before it is taken for a bomb, a small file that would fill the
/// memory: 100 times its size, as most content shrinks by far less, but 64 MB always and 1 GB at most.
size_t MaxExpandedSize(size_t compressedSize);

/// The content of a gzip file. Raises EZlibError when it is corrupt, cut short or no gzip data at all, or when it
/// expands to more than 100 times its size (64 MB are always allowed, 1 GB never exceeded).
std::string GzipDecompress(std::string_view compressed);

} // namespace tarn
