/*
 * Asks the render context for the object's name, and has it forgotten on destruction.
 */
#include "glbase/VertexArrayObject.h"

#include "glbase/RenderContext.h"

namespace tarn {

TVertexArrayObject::~TVertexArrayObject()
{
    TRenderContext::Forget(*this);
}

uint32_t TVertexArrayObject::InternalHandle(TRenderContext& context) const
{
    return context.VertexArrayName(*this);
}

} // namespace tarn
