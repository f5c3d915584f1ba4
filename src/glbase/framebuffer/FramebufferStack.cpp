/*
 * Keeps a stack of bound framebuffers, so that nested users each return to the one before. The
 * screen's own framebuffer is not on the stack; it is queried when the first entry goes on and
 * bound again when the last comes off.
 */
#include "glbase/framebuffer/FramebufferStack.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

struct TFramebufferStack {
    std::vector<uint32_t> Bound;
    uint32_t Screen = 0;

    /// Asked each time that the screen is left, since each context may have its own.
    void QueryScreen()
    {
        const uint32_t screen = glGetInteger(GL_FRAMEBUFFER_BINDING);
        // Logs only when the number changes, not on each departure from the screen.
        if (std::exchange(Screen, screen) != screen && screen != 0)
            WritelnLog("",
                       "The screen FBO is not 0, it is {}. This known to happen on iOS, iPhone Simulator, GTK 3, Qt6.",
                       screen);
    }
};

bool HasFramebuffers()
{
    // GLFeatures may be null, so it is tested before use.
    return GLFeatures && GLFeatures->Framebuffer;
}

} // namespace

void BindFramebuffer(uint32_t framebuffer)
{
    auto& stack = Immortal<TFramebufferStack>();
    if (HasFramebuffers()) {
        if (stack.Bound.empty())
            stack.QueryScreen();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    // Recorded even without framebuffer support, so that each unbind still has its entry to
    // remove.
    stack.Bound.push_back(framebuffer);
}

void UnbindFramebuffer()
{
    auto& stack = Immortal<TFramebufferStack>();
    if (!stack.Bound.empty())
        stack.Bound.pop_back();
    // With an empty stack this binds the last queried screen framebuffer.
    if (HasFramebuffers())
        glBindFramebuffer(GL_FRAMEBUFFER, stack.Bound.empty() ? stack.Screen : stack.Bound.back());
}

} // namespace tarn
