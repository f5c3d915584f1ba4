/*
 * Renders into a texture through a framebuffer object, or, where none can be used, renders to the
 * back buffer and copies the result into the texture. GLContextOpen builds the framebuffer from
 * the settings, and a null FFramebuffer afterwards selects the copying way everywhere else.
 * Drawing goes between RenderBegin and RenderEnd, which flush batched draws so that these land in
 * the right target. Binding goes through the framebuffer stack, so such renderings can nest.
 */
#include "glbase/framebuffer/RenderToTexture.h"

#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/Log.h"
#include "glbase/GLErrors.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"
#include "glbase/GLVersion.h"
#include "glbase/RenderContext.h"
#include "glbase/framebuffer/FramebufferStack.h"
#include "glbase/textures/TextureParameters.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

using enum TGLRenderToTextureBuffer;

std::string FramebufferFailureText(GLenum status)
{
    switch (status) {
    // glCheckFramebufferStatus returns 0 when the check itself fails.
    case 0: return "OpenGL error during CheckFramebufferStatus";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "INCOMPLETE_ATTACHMENT: Not all framebuffer attachment points are \"framebuffer attachment complete\"";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "INCOMPLETE_MISSING_ATTACHMENT: None image attached to the framebuffer. On some GPUs/drivers (fglrx) it "
               "may also mean that desired image size is too large";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
        return "INCOMPLETE_DIMENSIONS: Not all attached images have the same width and height";
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
        return "INCOMPLETE_FORMATS: Not all images attached to the attachment points COLOR_ATTACHMENT* have the same "
               "internal format";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER:
        return "INCOMPLETE_DRAW_BUFFER: The value of FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE is NONE for some color "
               "attachment point(s) named by DRAW_BUFFERi";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER:
        return "INCOMPLETE_READ_BUFFER: READ_BUFFER is not NONE, and the value of FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE "
               "is NONE for the color attachment point named by READ_BUFFER";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
        return "INCOMPLETE_MULTISAMPLE: The value of RENDERBUFFER_SAMPLES is not the same for all attached images.";
    default: return "Unknown FramebufferStatus error: " + GLErrorString(status);
    }
}

/// False when the driver cannot do it. Raises when the fault is ours.
bool BoundFramebufferWorks()
{
    // Reports errors left by the attaching calls first, so they are not mistaken for a result of
    // the check.
    CheckGLErrors("Check errors before checking FBO status");

    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    // Unsupported is the one failure a correct set-up can meet, as it depends on the driver; any
    // other status raises.
    if (status != GL_FRAMEBUFFER_UNSUPPORTED)
        throw EFramebufferInvalid("Framebuffer check failed: {} (FBO error number {})", FramebufferFailureText(status),
                                  status);

    WritelnWarning("FBO",
                   "Unsupported framebuffer configuration, will fallback to glCopyTexSubImage2D approach. If your "
                   "window is invisible (like for \"{} --screenshot\"), you may get only a black screen.",
                   ApplicationName());
    return false;
}

} // namespace

TGLRenderToTexture::TGLRenderToTexture(uint32_t width, uint32_t height)
    : DepthTextureTarget(GL_TEXTURE_2D), CompleteTextureTarget(GL_TEXTURE_2D), FWidth(width), FHeight(height),
      FTextureTarget(GL_TEXTURE_2D)
{
    // Only checks the context and creates nothing in OpenGL. The framebuffer is made by
    // GLContextOpen, which reads Buffer, Stencil and the other settings, so these must be set
    // before it.
    if (!ApplicationProperties().IsGLContextOpen())
        throw EFramebufferError(
            "Cannot create TGLRenderToTexture when OpenGL context is not available. Do this later, e.g. from events "
            "like TTarnUserInterface.Render, TTarnUserInterface.GLContextOpen, Application.OnInitialize.");
}

TGLRenderToTexture::~TGLRenderToTexture()
{
    GLContextClose();
}

void TGLRenderToTexture::GLContextOpen()
{
    // Opening again starts afresh: the old framebuffer and renderbuffers go first.
    GLContextClose();
    // Returning without a framebuffer is no error; RenderEnd will copy from the back buffer
    // instead.
    if (!GLFeatures->Framebuffer || (GLVersion->BuggyFBOCubeMap && TargetIsCubeMapSide(FTextureTarget)))
        return;

    const uint32_t limit = GLFeatures->MaxRenderbufferSize;
    if (limit < FWidth || limit < FHeight)
        throw EFramebufferSizeTooLow("Maximum renderbuffer (within framebuffer) size is {} x {} in your OpenGL "
                                     "implementation, while we require {} x {}",
                                     limit, limit, FWidth, FHeight);

    bool works = false;
    // Declared before `bound`, so it runs after it: the framebuffer is unbound first and deleted
    // second. It acts both when the driver refuses the set-up and when an exception passes
    // through.
    const TScopeExit dropUnlessWorking = [&] {
        if (!works)
            GLContextClose();
    };

    FFramebuffer = TGLFramebuffer::Create();
    const TFramebufferScope bound(FFramebuffer);
    AttachBuffers();
    works = BoundFramebufferWorks();
}

void TGLRenderToTexture::GLContextClose()
{
    // Takes our entry off the stack before the framebuffer it names is deleted.
    Unbind();
    FRenderbuffers.clear();
    FFramebuffer.Reset();
}

bool TGLRenderToTexture::PacksDepthWithStencil() const
{
    return Stencil && GLFeatures->PackedDepthStencil;
}

void TGLRenderToTexture::AttachBuffers()
{
    // With tbNone no texture receives the colour, so a renderbuffer stands in for it.
    if (Buffer == tbNone)
        AttachRenderbuffer(ColorBufferAlpha ? GL_RGBA : GL_RGB, {GL_COLOR_ATTACHMENT0});
    else
        AttachMainTexture();

    // Depth comes from exactly one source: the main texture, a separate depth texture, or a
    // renderbuffer. A packed format makes that same source hold the stencil as well.
    if (Buffer == tbDepth) {
        // Each framebuffer has its own of these, so they need no restoring.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    } else if (Buffer == tbColorAndDepth) {
        AttachDepthTexture(DepthTexture, DepthTextureTarget);
    } else if (PacksDepthWithStencil()) {
        AttachRenderbuffer(GL_DEPTH_STENCIL, {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT});
    } else {
        AttachRenderbuffer(GL_DEPTH_COMPONENT, {GL_DEPTH_ATTACHMENT});
    }

    // Without a packed format the stencil needs a renderbuffer of its own, whichever way depth was
    // attached.
    if (Stencil && !PacksDepthWithStencil())
        AttachRenderbuffer(GL_STENCIL_INDEX, {GL_STENCIL_ATTACHMENT});
}

void TGLRenderToTexture::AttachMainTexture()
{
    if (Buffer == tbDepth)
        AttachDepthTexture(FTexture, FTextureTarget);
    else
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, FTextureTarget, FTexture, 0);
}

void TGLRenderToTexture::AttachDepthTexture(uint32_t texture, uint32_t target)
{
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, target, texture, 0);
    if (PacksDepthWithStencil()) {
        WritelnLog("FBO", "Setting GL_DEPTH_ATTACHMENT and GL_STENCIL_ATTACHMENT to the same texture");
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, target, texture, 0);
    }
}

void TGLRenderToTexture::AttachRenderbuffer(uint32_t format, std::initializer_list<uint32_t> attachments)
{
    const uint32_t renderbuffer = FRenderbuffers.emplace_back(TGLRenderbuffer::Create());
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    if (MultiSampling > 1 && GLFeatures->FBOMultiSampling)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, MultiSampling, format, FWidth, FHeight);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, FWidth, FHeight);
    // The storage belongs to the renderbuffer and attaching goes by name, so it need not stay
    // bound.
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    for (const uint32_t attachment : attachments)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
}

void TGLRenderToTexture::SetTexture(uint32_t texture, uint32_t textureTarget)
{
    // Both parts are compared, since the sides of a cube map share one texture and differ only in
    // the target.
    if (texture == FTexture && textureTarget == FTextureTarget)
        return;

    FTexture = texture;
    FTextureTarget = textureTarget;
    if (FFramebuffer) {
        // Draws still batched were meant for the old texture and must reach it before the
        // attachment changes. Without a framebuffer the new values are simply kept for the next
        // open or copy.
        FlushBatchedDraws();
        const TFramebufferScope bound(FFramebuffer);
        AttachMainTexture();
    }
}

void TGLRenderToTexture::RenderBegin()
{
    FlushBatchedDraws();
    // The flag lets a RenderBegin that follows RenderEnd(true) go on with the bound framebuffer
    // instead of pushing it a second time. It stays false when there is no framebuffer.
    if (FFramebuffer && !std::exchange(FFramebufferBound, true))
        BindFramebuffer(FFramebuffer);
}

void TGLRenderToTexture::RenderEnd(bool renderBeginFollows)
{
    FlushBatchedDraws();
    if (FFramebuffer) {
        // Staying bound saves a switch to the previous framebuffer and back.
        if (!renderBeginFollows)
            Unbind();
        return;
    }

    // The back buffer holds the picture at this point, so the copy must happen before anything
    // else is drawn there.
    if (Buffer != tbNone)
        CopyBackBuffer(FTexture, CompleteTextureTarget, FTextureTarget);
    if (Buffer == tbColorAndDepth)
        CopyBackBuffer(DepthTexture, DepthTextureTarget, DepthTextureTarget);
}

void TGLRenderToTexture::Unbind()
{
    // Clears the flag as it unbinds, so repeated calls take only one entry off the stack.
    if (std::exchange(FFramebufferBound, false))
        UnbindFramebuffer();
}

void TGLRenderToTexture::CopyBackBuffer(uint32_t texture, uint32_t completeTarget, uint32_t target) const
{
    // Binding needs the complete target, such as the whole cube map, while the copy names the
    // single side.
    glBindTexture(completeTarget, texture);
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(target, 0, 0, 0, 0, 0, FWidth, FHeight);
}

void TGLRenderToTexture::GenerateMipmap()
{
    glBindTexture(CompleteTextureTarget, FTexture);
    // Qualified because the member of the same name hides the free function.
    tarn::GenerateMipmap(CompleteTextureTarget);
}

TColorBuffer TGLRenderToTexture::ColorBuffer() const
{
    // Names the buffer where the rendered pixels are, which differs between the two ways of
    // rendering.
    return FFramebuffer ? TColorBuffer::cbColorAttachment0 : TColorBuffer::cbBack;
}

std::unique_ptr<TTarnImage> TGLRenderToTexture::SaveScreen(TTarnImageClass imageClass, const TRectangle& rect)
{
    if (!FFramebuffer)
        return SaveScreen_NoFlush(imageClass, rect, ColorBuffer());
    if (MultiSampling > 1 && GLFeatures->FBOMultiSampling)
        return SaveResolved(imageClass, rect);

    const TFramebufferScope bound(FFramebuffer);
    return SaveScreen_NoFlush(imageClass, rect, ColorBuffer());
}

/// OpenGL reads no pixels from a multisampled framebuffer, but it does copy them to a plain one.
std::unique_ptr<TTarnImage> TGLRenderToTexture::SaveResolved(TTarnImageClass imageClass, const TRectangle& rect)
{
    if (!GLFeatures->FramebufferBlit)
        throw EError("Cannot get FBO contents without glBlitFramebuffer supported. You need a newer GPU for this "
                     "application to work.");

    TGLRenderToTexture plain(FWidth, FHeight);
    plain.Buffer = tbNone;
    plain.ColorBufferAlpha = ColorBufferAlpha;
    plain.GLContextOpen();

    // Declared after `plain`, so it is unbound before `plain` deletes its framebuffer. It binds
    // for both reading and drawing; drawing stays on it below while reading moves to ours.
    const TFramebufferScope bound(plain.FFramebuffer);
    // A blit obeys the scissor test, which would cut the copy down to the scissor area. The old
    // state returns afterwards.
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FFramebuffer);
    // Source and destination areas are equal, as resolving multisampled pixels does not allow
    // scaling.
    glBlitFramebuffer(0, 0, FWidth, FHeight, 0, 0, FWidth, FHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Reading must go back to the plain framebuffer, or SaveScreen_NoFlush would still face the
    // multisampled one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, plain.FFramebuffer);
    GLSetEnabled(GL_SCISSOR_TEST, scissored);

    return SaveScreen_NoFlush(imageClass, rect, plain.ColorBuffer());
}

} // namespace tarn
