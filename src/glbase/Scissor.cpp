/*
 * Passes changes of a clipping rectangle's enabled flag to the render context, ignoring calls that
 * change nothing.
 */
#include "glbase/Scissor.h"

#include "glbase/RenderContext.h"

namespace tarn {

void TScissor::SetEnabled(bool enabled)
{
    if (std::exchange(FEnabled, enabled) == enabled)
        return;

    if (!enabled)
        TRenderContext::Forget(*this);
    else if (RenderContext)
        RenderContext->AddScissor(*this);
}

} // namespace tarn
