#pragma once

#include "ui/UserInterface.h"

namespace tarn {

enum class TMaskRendering { mrChildrenWhereNoMask, mrChildrenWhereMask, mrChildrenIgnoreMask, mrMask };

/// Shows its children only where the children of Mask() would draw, or only where they would not. Without a stencil
/// buffer they show everywhere.
class TTarnMask : public TTarnUserInterface {
    TARN_COMPONENT

    TTarnMask();

    TTarnUserInterface& Mask() const { return FMask; }

    TMaskRendering MaskRendering() const { return FMaskRendering; }
    void SetMaskRendering(TMaskRendering value) { Change(FMaskRendering, value, chRender); }

protected:
    void InternalRenderLoop(const TRectangle& viewportRect) override;

private:
    void RenderMaskIntoStencil(const TRectangle& viewportRect);
    void RenderThroughStencil(const TRectangle& viewportRect);
    void RenderOtherChildren(const TRectangle& viewportRect);

    TTarnUserInterface& FMask;
    TMaskRendering FMaskRendering = TMaskRendering::mrChildrenWhereNoMask;
};

} // namespace tarn
