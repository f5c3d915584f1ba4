#pragma once

#include "glbase/context/GLContext.h"

namespace tarn {

/// A context that needs no display: it draws into an EGL pbuffer, whose one colour buffer serves as front and back.
/// The profile is the compatibility one, unless TGLFeatures is asked to force a modern context.
/// Read a multisampled one under a TResolvedColors.
class TOffscreenContext final : public TGLContext {
public:
    TOffscreenContext(uint32_t width, uint32_t height) : FWidth(width), FHeight(height) {}
    ~TOffscreenContext() override { Finalize(); }

    uint32_t Width() const { return FWidth; }
    uint32_t Height() const { return FHeight; }
    /// Loses the picture, but keeps the OpenGL state and objects. After EGLContextNotPossible nothing has changed.
    void Resize(uint32_t width, uint32_t height);

    void MakeCurrent() override;
    void SwapBuffers() override;

private:
    void InitializeCore(const TGLContextRequirements& requirements) override;
    void FinalizeCore() override;
    bool IsCurrent() const;

    uint32_t FWidth;
    uint32_t FHeight;
    uint32_t FMaxSize = 0;
    /// Handles of EGL.
    void* FConfig = nullptr;
    void* FSurface = nullptr;
    void* FContext = nullptr;
};

} // namespace tarn
