/*
 * Turns enum values into text by using each value as an index into a constant table. A table must
 * therefore keep the order and the length of its enum in RenderEnums.h, since a value outside it
 * would read past the end. The returned views point at string literals, so they outlive the local
 * tables.
 */
#include "glbase/RenderEnums.h"

namespace tarn {

std::string_view ShadowSamplingName(TShadowSampling sampling)
{
    constexpr std::string_view Names[] = {"Simple", "PCF 4", "PCF 4 Bilinear", "PCF 16",
                                          "Variance Shadow Maps (Experimental)"};
    return Names[static_cast<size_t>(sampling)];
}

std::string_view ShaderTypeName(TShaderType type)
{
    constexpr std::string_view Names[] = {"Vertex", "Geometry", "Fragment"};
    return Names[static_cast<size_t>(type)];
}

std::string_view BlendingFactorName(TBlendingSourceFactor factor)
{
    constexpr std::string_view Names[] = {"SRC_ALPHA",
                                          "ONE_MINUS_SRC_ALPHA",
                                          "ZERO",
                                          "ONE",
                                          "DST_COLOR",
                                          "SRC_COLOR",
                                          "DST_ALPHA",
                                          "ONE_MINUS_DST_COLOR",
                                          "ONE_MINUS_SRC_COLOR",
                                          "ONE_MINUS_DST_ALPHA",
                                          "SRC_ALPHA_SATURATE",
                                          "CONSTANT_COLOR",
                                          "ONE_MINUS_CONSTANT_COLOR",
                                          "CONSTANT_ALPHA",
                                          "ONE_MINUS_CONSTANT_ALPHA"};
    return Names[static_cast<size_t>(factor)];
}

std::string_view BlendingFactorName(TBlendingDestinationFactor factor)
{
    // The source table serves both enums. bdConstantColor is 10, AsSourceFactor steps over the
    // saturating factor and makes it 11, and entry 11 is "CONSTANT_COLOR".
    return BlendingFactorName(AsSourceFactor(factor));
}

} // namespace tarn
