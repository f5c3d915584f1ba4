#pragma once

#include <cstdint>
#include <span>

namespace tarn {

/// Unpacks a pixel of an SFImage or a PixelTexture3D into its 1 to 4 components; the last is the lowest byte.
constexpr void DecodeX3DColor(uint32_t pixel, std::span<uint8_t> components)
{
    for (size_t i = components.size(); i-- > 0; pixel >>= 8)
        components[i] = static_cast<uint8_t>(pixel);
}

} // namespace tarn
