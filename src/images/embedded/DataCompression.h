#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The packed form of images that are compiled into the program: byte planes, each in a run-length code.
//
// A packed block is a row of chunks. A control byte with bit 7 set is followed by as many literal bytes as its other
// bits say; any other control byte is followed by one byte, to be repeated that many times.

namespace tarn {

std::vector<uint8_t> RleCompress(std::span<const uint8_t> data);

/// Raises EError when the block ends inside a chunk.
std::vector<uint8_t> RleDecompress(std::span<const uint8_t> packed);
/// Raises EError too when the block unpacks to another size.
std::vector<uint8_t> RleDecompress(std::span<const uint8_t> packed, size_t expectedSize);

/// Plane N holds byte N of every pixel.
using TChannelsSplit = std::vector<std::vector<uint8_t>>;

/// Bytes after the last whole pixel are left out.
TChannelsSplit DataChannelsSplit(std::span<const uint8_t> data, size_t channelsCount);
/// Raises EInternalError, and writes nothing, unless every plane has one byte for each whole pixel of `data`.
void DataChannelsCombine(std::span<uint8_t> data, const TChannelsSplit& planes);

} // namespace tarn
