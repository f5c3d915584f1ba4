/*
 * Packs and unpacks bytes in a run-length code, and splits pixels into byte planes and joins them
 * again. RleCompress lets LeftoverLength and RunLength pick the next chunk, and both forms of
 * RleDecompress rely on AppendUnpacked to reverse it. Planes bring the same channel of
 * neighbouring pixels together, which tends to give longer runs than mixed channels do.
 */
#include "images/embedded/DataCompression.h"

#include "base/Errors.h"

#include <algorithm>

namespace tarn {
namespace {

constexpr uint8_t LeftoverFlag = 0x80;
// The length shares its byte with the flag, which leaves seven bits for it.
constexpr size_t MaxChunkLength = 0x7F;

// The data must not be empty, as the first byte counts without a test. A run of 300 equal bytes is
// cut into chunks of 127, 127 and 46.
size_t RunLength(std::span<const uint8_t> data)
{
    size_t length = 1;
    while (length < std::min(data.size(), MaxChunkLength) && data[length] == data.front())
        ++length;
    return length;
}

// Counts the bytes before the next run of two or more. For 7 8 5 5 5 it gives 2, and 0 means that
// the data starts with a run. The length test comes first, so RunLength never gets an empty span.
size_t LeftoverLength(std::span<const uint8_t> data)
{
    size_t length = 0;
    while (length < std::min(data.size(), MaxChunkLength) && RunLength(data.subspan(length)) == 1)
        ++length;
    return length;
}

void AppendUnpacked(std::span<const uint8_t> packed, std::vector<uint8_t>& data)
{
    // The bytes 0x82 7 8 0x03 5 unpack to 7 8 5 5 5.
    for (size_t position = 0; position < packed.size();) {
        const uint8_t control = packed[position++];
        const bool isLeftover = control & LeftoverFlag;
        const size_t length = control & MaxChunkLength;

        // A repeat chunk has one data byte whatever its count. The end is tested before that data
        // is read, so a cut-off block raises an error instead of reading past the span.
        const size_t end = position + (isLeftover ? length : 1);
        if (end > packed.size())
            throw EError(
                "Compressed stream ended in the middle of {} chunk (has size {}, should have size at least {})",
                isLeftover ? "leftover" : "repeat", packed.size(), end);

        if (isLeftover)
            data.insert(data.end(), packed.begin() + position, packed.begin() + end);
        else
            data.insert(data.end(), length, packed[position]);
        position = end;
    }
}

} // namespace

std::vector<uint8_t> RleCompress(std::span<const uint8_t> data)
{
    std::vector<uint8_t> packed;
    // Each round consumes at least one byte, because RunLength is at least 1 when LeftoverLength
    // is 0. Empty data gives an empty block.
    while (!data.empty()) {
        size_t length = LeftoverLength(data);
        if (length > 0) {
            packed.push_back(LeftoverFlag | length);
            packed.insert(packed.end(), data.begin(), data.begin() + length);
        } else {
            length = RunLength(data);
            packed.push_back(length);
            packed.push_back(data.front());
        }
        data = data.subspan(length);
    }
    return packed;
}

std::vector<uint8_t> RleDecompress(std::span<const uint8_t> packed)
{
    std::vector<uint8_t> data;
    AppendUnpacked(packed, data);
    return data;
}

std::vector<uint8_t> RleDecompress(std::span<const uint8_t> packed, size_t expectedSize)
{
    std::vector<uint8_t> data;
    // The expected size only reserves memory here; it is compared after the whole block has been
    // unpacked.
    data.reserve(expectedSize);
    AppendUnpacked(packed, data);
    if (data.size() != expectedSize)
        throw EError("Decompressed stream size {} is different than expected {}", data.size(), expectedSize);
    return data;
}

TChannelsSplit DataChannelsSplit(std::span<const uint8_t> data, size_t channelsCount)
{
    TChannelsSplit planes(channelsCount);
    for (size_t channel = 0; channel < channelsCount; ++channel) {
        std::vector<uint8_t>& plane = planes[channel];
        plane.resize(data.size() / channelsCount);
        for (size_t pixel = 0; pixel < plane.size(); ++pixel)
            plane[pixel] = data[pixel * channelsCount + channel];
    }
    return planes;
}

void DataChannelsCombine(std::span<uint8_t> data, const TChannelsSplit& planes)
{
    const size_t channelsCount = planes.size();
    // Without planes neither loop runs, so the division by channelsCount never meets a zero.
    for (const auto& plane : planes)
        if (plane.size() != data.size() / channelsCount)
            throw EInternalError("Invalid input size to DataChannelsCombine");

    for (size_t channel = 0; channel < channelsCount; ++channel) {
        const std::span<const uint8_t> plane = planes[channel];
        for (size_t pixel = 0; pixel < plane.size(); ++pixel)
            data[pixel * channelsCount + channel] = plane[pixel];
    }
}

} // namespace tarn
