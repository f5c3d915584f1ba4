#pragma once

namespace tarn {

/// How units of the user interface become pixels.
enum class TUIScaling {
    usNone,
    /// All of the reference size fits in the surface.
    usEncloseReferenceSize,
    /// The same, with the reference size turned to the orientation of the surface.
    usEncloseReferenceSizeAutoOrientation,
    /// The reference size covers the surface.
    usFitReferenceSize,
    usExplicitScale,
    usDpiScale,
};

/// The density at which usDpiScale gives 1.
constexpr float DefaultDpi = 96;

constexpr bool UsesReferenceSize(TUIScaling scaling)
{
    using enum TUIScaling;
    return scaling == usEncloseReferenceSize || scaling == usEncloseReferenceSizeAutoOrientation ||
           scaling == usFitReferenceSize;
}

/// Pixels for each unit, on a surface of that size. A reference size of 0 leaves its direction out of account.
float InternalCalculateUIScale(TUIScaling scaling, float referenceWidth, float referenceHeight, float explicitScale,
                               float dpi, float width, float height);

} // namespace tarn
