/*
 * Splits a colour depth into channels, describes the requirements in words and compares them with
 * what a context provider delivered.
 */
#include "glbase/context/ContextRequirements.h"

namespace tarn {

void TGLContextRequirements::SetColorBits(uint32_t bits)
{
    // Dividing rounds down, so 16 bits become 5, 6, 5 and 32 become 10, 12, 10; the sum is always
    // `bits`.
    RedBits = BlueBits = bits / 3;
    GreenBits = bits - RedBits - BlueBits;
}

std::string TGLContextRequirements::RequestedBufferAttributes() const
{
    std::string text = DoubleBuffer ? "double buffered" : "single buffered";
    // A demand of 0 bits is left out of the text, as is multisampling of 0 or 1.
    if (ColorBits() != 0)
        text += FormatDot(", with RGB colors bits ({}, {}, {}) (total {} color bits)", RedBits, GreenBits, BlueBits,
                          ColorBits());
    if (DepthBits != 0)
        text += FormatDot(", with {}-bits sized depth buffer", DepthBits);
    if (StencilBits != 0)
        text += FormatDot(", with {}-bits sized stencil buffer", StencilBits);
    if (AlphaBits != 0)
        text += FormatDot(", with {}-bits sized alpha channel", AlphaBits);
    if (MultiSampling > 1)
        text += FormatDot(", with multisampling ({} samples)", MultiSampling);
    return text;
}

void TGLContextRequirements::CheckRequestedBufferAttributes(std::string_view providerName, uint32_t stencilBits,
                                                            uint32_t depthBits, uint32_t alphaBits,
                                                            uint32_t samples) const
{
    // More than requested passes: 24 bits of depth satisfy a request for 16, while 0 against 8
    // stencil bits raises. A request of 0 can never fail.
    const auto check = [&](std::string_view buffer, uint32_t provided, uint32_t requested) {
        if (provided < requested)
            throw EGLContextNotPossible(
                "{} provided OpenGL context with {} {}-bits sized but at least {}-bits sized is required", providerName,
                buffer, provided, requested);
    };
    check("stencil buffer", stencilBits, StencilBits);
    check("depth buffer", depthBits, DepthBits);
    check("alpha channel", alphaBits, AlphaBits);

    // Requests of 0 and 1 both mean no multisampling, so a provider's 0 must not fail against a 1.
    if (MultiSampling > 1 && samples < MultiSampling)
        throw EGLContextNotPossible("{} provided OpenGL context with {} samples for multisampling (<= 1 means that no "
                                    "multisampling was provided) but at last {} samples for multisampling is required",
                                    providerName, samples, MultiSampling);
}

} // namespace tarn
