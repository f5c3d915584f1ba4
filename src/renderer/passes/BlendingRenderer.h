#pragma once

#include "glbase/RenderEnums.h"

namespace tarn {

class TShape;
class TTarnRenderOptions;

/// The state of a blended pass: blending is on, and depths are not written.
class TBlendingRenderer {
public:
    static constexpr auto DefaultSourceFactor = TBlendingSourceFactor::bsSrcAlpha;
    static constexpr auto DefaultDestinationFactor = TBlendingDestinationFactor::bdOneMinusSrcAlpha;

    void RenderBegin();

    /// These do nothing outside such a pass.
    void BeforeRenderShape(TShape& shape, const TTarnRenderOptions& renderOptions) const;
    void RenderEnd();

private:
    bool FActive = false;
};

} // namespace tarn
