/*
 * Keeps the list of initialized contexts, which tells whether a context is initialized and which
 * one new contexts share with.
 */
#include "glbase/context/GLContext.h"

#include "base/Immortal.h"
#include "base/Lists.h"
#include "base/Log.h"

namespace tarn {
namespace {

/// The oldest first.
std::vector<TGLContext*>& InitializedContexts()
{
    return Immortal<std::vector<TGLContext*>>();
}

} // namespace

TGLContext::~TGLContext()
{
    // The derived part is already gone, so its FinalizeCore cannot be called here; erasing still
    // keeps a dangling pointer out of the list.
    if (std::erase(InitializedContexts(), this))
        WritelnWarning(
            "TGLContext",
            "Destroying TGLContext instance with initialized OpenGL context; you should call Finalize first");
}

void TGLContext::Initialize(const TGLContextRequirements& requirements)
{
    if (Initialized())
        return;

    try {
        InitializeCore(requirements);
    } catch (...) {
        FinalizeCore();
        throw;
    }
    // Joins the list after InitializeCore, so that SharedContext cannot return the context that is
    // still being made.
    InitializedContexts().push_back(this);
}

void TGLContext::Finalize()
{
    if (std::erase(InitializedContexts(), this))
        FinalizeCore();
}

bool TGLContext::Initialized() const
{
    return Contains(InitializedContexts(), this);
}

size_t TGLContext::InitializedContextsCount()
{
    return InitializedContexts().size();
}

TGLContext* TGLContext::SharedContext()
{
    return InitializedContexts().empty() ? nullptr : InitializedContexts().front();
}

} // namespace tarn
