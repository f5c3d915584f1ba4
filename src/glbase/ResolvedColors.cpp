/*
 * Copies the multisampled colours of the context's own framebuffer into a single-sampled
 * renderbuffer, which stays bound for reading until the object is destroyed.
 */
#include "glbase/ResolvedColors.h"

#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"

#include <epoxy/gl.h>

namespace tarn {

TResolvedColors::TResolvedColors(const TRectangle& rect)
{
    if (GLFeatures->CurrentMultiSampling <= 1 || !GLFeatures->Framebuffer || rect.Right() <= 0 || rect.Top() <= 0 ||
        glGetInteger(GL_READ_FRAMEBUFFER_BINDING) != 0)
        return;

    // Samples can be resolved only to the same place that they have.
    FColors = TGLRenderbuffer::Create();
    glBindRenderbuffer(GL_RENDERBUFFER, FColors);
    // The storage reaches from the origin to the rectangle's far corner: a rectangle of 100 x 50
    // at (10, 20) takes 110 x 70, and its pixels keep their coordinates.
    glRenderbufferStorage(GL_RENDERBUFFER, GLFeatures->AlphaBits > 0 ? GL_RGBA8 : GL_RGB8, rect.Right(), rect.Top());

    const GLuint drawTarget = glGetInteger(GL_DRAW_FRAMEBUFFER_BINDING);
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    FFramebuffer = TGLFramebuffer::Create();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FFramebuffer);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, FColors);
    // A scissor would clip the blit, so it is off until the copy is done.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(rect.Left, rect.Bottom, rect.Right(), rect.Top(), rect.Left, rect.Bottom, rect.Right(),
                      rect.Top(), GL_COLOR_BUFFER_BIT, GL_NEAREST);

    GLSetEnabled(GL_SCISSOR_TEST, scissored);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawTarget);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FFramebuffer);
}

} // namespace tarn
