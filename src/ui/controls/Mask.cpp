/*
 * Draws children through the shape of another control by way of the OpenGL stencil buffer. The
 * mask is drawn first with colour and depth writes off, leaving a 1 wherever it passes, and the
 * other children are then tested against those marks. Draws are batched, so each change of this
 * state is preceded by a flush.
 */
#include "ui/controls/Mask.h"

#include "base/Guards.h"
#include "base/component/Property.h"
#include "glbase/GLFeatures.h"
#include "glbase/RenderContext.h"

#include <epoxy/gl.h>

namespace tarn {

using enum TMaskRendering;

const TComponentClass& TTarnMask::StaticClass()
{
    using T = TTarnMask;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        SubComponentProperty<&T::Mask>("Mask").Basic(),
        Property<&T::MaskRendering, &T::SetMaskRendering>("MaskRendering").WithDefault(mrChildrenWhereNoMask).Basic(),
    });
    return description;
}

TTarnMask::TTarnMask() : FMask(CreateSubComponent<TTarnUserInterface>("Mask"))
{
    FMask.SetFullSize(true);
    // The mask is an ordinary child, which is why RenderOtherChildren has to leave it out.
    InsertFront(FMask);
}

void TTarnMask::InternalRenderLoop(const TRectangle& viewportRect)
{
    if (FMaskRendering == mrMask)
        FMask.InternalRecursiveRender(viewportRect);
    else if (FMaskRendering == mrChildrenIgnoreMask || !GLFeatures || GLFeatures->StencilBits == 0)
        RenderOtherChildren(viewportRect);
    else
        RenderThroughStencil(viewportRect);
}

void TTarnMask::RenderThroughStencil(const TRectangle& viewportRect)
{
    // Draws queued before this control must go out now, or they would be subjected to the stencil
    // test.
    FlushBatchedDraws();
    RenderContext->Clear(TClearBuffer::cbStencil, Black);
    glEnable(GL_STENCIL_TEST);
    const TScopeExit disable = [] { glDisable(GL_STENCIL_TEST); };

    RenderMaskIntoStencil(viewportRect);

    glStencilFunc(FMaskRendering == mrChildrenWhereMask ? GL_EQUAL : GL_NOTEQUAL, 1, 1);
    // A glClear ignores the stencil test, so colours have to be cleared by drawing to stay within
    // the mask.
    const TScopedValue clearByDraw(RenderContext->InternalClearColorsByDraw, true);
    RenderOtherChildren(viewportRect);
    FlushBatchedDraws();
}

void TTarnMask::RenderMaskIntoStencil(const TRectangle& viewportRect)
{
    const TScopeExit restore = [depthUpdate = RenderContext->DepthBufferUpdate(),
                                channels = RenderContext->ColorChannels()] {
        RenderContext->SetDepthBufferUpdate(depthUpdate);
        RenderContext->SetColorChannels(channels);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    };
    RenderContext->SetDepthBufferUpdate(false);
    RenderContext->SetColorChannels({});
    // The test passes whatever the buffer holds; the 1 matters as the value that GL_REPLACE
    // writes.
    glStencilFunc(GL_ALWAYS, 1, 0);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);

    FMask.InternalRecursiveRender(viewportRect);
    // Must happen before the scope ends and colour writes return, or the queued mask would become
    // visible.
    FlushBatchedDraws();
}

void TTarnMask::RenderOtherChildren(const TRectangle& viewportRect)
{
    // By index, since drawing a child may change the list.
    for (size_t i = 0; i < ControlsCount(); ++i)
        if (&Controls(i) != &FMask)
            Controls(i).InternalRecursiveRender(viewportRect);
}

} // namespace tarn
