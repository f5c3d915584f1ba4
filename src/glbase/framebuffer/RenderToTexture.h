#pragma once

#include "base/Errors.h"
#include "glbase/GLName.h"
#include "glbase/framebuffer/SaveScreen.h"

#include <vector>

namespace tarn {

struct EFramebufferError : EError {
    using EError::EError;
};

struct EFramebufferSizeTooLow : EFramebufferError {
    using EFramebufferError::EFramebufferError;
};

struct EFramebufferInvalid : EFramebufferError {
    using EFramebufferError::EFramebufferError;
};

/// What goes into textures. With tbNone, the result can only be read back.
enum class TGLRenderToTextureBuffer { tbColor, tbDepth, tbColorAndDepth, tbNone };

/// Redirects drawing into textures, which stay the caller's. Where there is no framebuffer to be had, drawing goes to
/// the back buffer and RenderEnd copies it.
class TGLRenderToTexture {
public:
    /// Raises EFramebufferError when no context is open.
    TGLRenderToTexture(uint32_t width, uint32_t height);
    TGLRenderToTexture(const TGLRenderToTexture&) = delete;
    TGLRenderToTexture& operator=(const TGLRenderToTexture&) = delete;
    ~TGLRenderToTexture();

    /// These are read by GLContextOpen.
    TGLRenderToTextureBuffer Buffer = TGLRenderToTextureBuffer::tbColor;
    bool Stencil = true;
    /// Samples per pixel of the buffers that are not textures.
    uint32_t MultiSampling = 1;
    /// For tbNone.
    bool ColorBufferAlpha = false;
    /// For tbColorAndDepth. The target is GL_TEXTURE_2D at first, as are the others.
    uint32_t DepthTexture = 0;
    uint32_t DepthTextureTarget;

    /// What Texture() is bound to as a whole: GL_TEXTURE_CUBE_MAP when TextureTarget() is a side.
    uint32_t CompleteTextureTarget;

    uint32_t Width() const { return FWidth; }
    uint32_t Height() const { return FHeight; }

    /// Takes the colours; with tbDepth, the depths. It may be changed at any time.
    uint32_t Texture() const { return FTexture; }
    uint32_t TextureTarget() const { return FTextureTarget; }
    void SetTexture(uint32_t texture, uint32_t textureTarget);

    /// Makes the framebuffer. Raises EFramebufferError.
    void GLContextOpen();
    void GLContextClose();

    /// The pairs of different objects must nest. The viewport is the caller's to set.
    void RenderBegin();
    void RenderEnd(bool renderBeginFollows = false);

    void GenerateMipmap();

    /// Where to read what was drawn, before RenderEnd.
    TColorBuffer ColorBuffer() const;
    std::unique_ptr<TTarnImage> SaveScreen(TTarnImageClass imageClass, const TRectangle& rect);

private:
    bool PacksDepthWithStencil() const;
    void AttachBuffers();
    void AttachMainTexture();
    void AttachDepthTexture(uint32_t texture, uint32_t target);
    void AttachRenderbuffer(uint32_t format, std::initializer_list<uint32_t> attachments);
    void CopyBackBuffer(uint32_t texture, uint32_t completeTarget, uint32_t target) const;
    void Unbind();
    std::unique_ptr<TTarnImage> SaveResolved(TTarnImageClass imageClass, const TRectangle& rect);

    uint32_t FWidth;
    uint32_t FHeight;
    uint32_t FTexture = 0;
    uint32_t FTextureTarget;

    TGLFramebuffer FFramebuffer;
    std::vector<TGLRenderbuffer> FRenderbuffers;
    bool FFramebufferBound = false;
};

} // namespace tarn
