#pragma once

#include "base/Errors.h"

#include <cstdint>

namespace tarn {

/// No context meets the requirements; one with lower requirements may be possible.
struct EGLContextNotPossible : EError {
    using EError::EError;
};

/// The least that a context must offer; 0 bits is no demand.
struct TGLContextRequirements {
    bool DoubleBuffer = true;
    uint32_t RedBits = 0;
    uint32_t GreenBits = 0;
    uint32_t BlueBits = 0;
    uint32_t DepthBits = 24;
    uint32_t AlphaBits = 0;
    uint32_t StencilBits = 8;
    /// Samples per pixel; 0 and 1 both mean no multisampling.
    uint32_t MultiSampling = 1;

    uint32_t ColorBits() const { return RedBits + GreenBits + BlueBits; }
    /// Green gets what does not divide by three.
    void SetColorBits(uint32_t bits);

    /// For people: "double buffered, with 24-bits sized depth buffer".
    std::string RequestedBufferAttributes() const;

    /// Raises EGLContextNotPossible when what was provided falls short.
    void CheckRequestedBufferAttributes(std::string_view providerName, uint32_t stencilBits, uint32_t depthBits,
                                        uint32_t alphaBits, uint32_t samples) const;
};

} // namespace tarn
