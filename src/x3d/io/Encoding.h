/*
 * Names the two encodings of X3D text, classic and XML.
 */
#pragma once

#include <cstdint>

namespace tarn {

enum class TX3DEncoding : uint8_t {
    xeClassic,
    xeXML,
};

} // namespace tarn
