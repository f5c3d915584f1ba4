#pragma once

#include "glbase/context/ContextRequirements.h"

namespace tarn {

/// An OpenGL context of some platform. A new one shares its objects with the oldest that is initialized.
class TGLContext {
public:
    TGLContext() = default;
    TGLContext(const TGLContext&) = delete;
    TGLContext& operator=(const TGLContext&) = delete;
    /// Warns when Finalize was not called.
    virtual ~TGLContext();

    /// Does not make the context current. Raises EGLContextNotPossible. Neither does anything the second time.
    void Initialize(const TGLContextRequirements& requirements);
    void Finalize();
    bool Initialized() const;

    virtual void MakeCurrent() = 0;
    virtual void SwapBuffers() = 0;

    static size_t InitializedContextsCount();
    /// Null when none is initialized.
    static TGLContext* SharedContext();

protected:
    virtual void InitializeCore(const TGLContextRequirements& requirements) = 0;
    /// Also called after a failed InitializeCore. Must not raise.
    virtual void FinalizeCore() = 0;
};

} // namespace tarn
