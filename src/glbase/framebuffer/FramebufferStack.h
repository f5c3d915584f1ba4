#pragma once

#include <cstdint>

namespace tarn {

/// These nest: unbinding returns to the framebuffer that was bound before, and in the end to that of the screen.
void BindFramebuffer(uint32_t framebuffer);
void UnbindFramebuffer();

/// Binds a framebuffer until the scope ends.
class [[nodiscard]] TFramebufferScope {
public:
    explicit TFramebufferScope(uint32_t framebuffer) { BindFramebuffer(framebuffer); }
    TFramebufferScope(const TFramebufferScope&) = delete;
    TFramebufferScope& operator=(const TFramebufferScope&) = delete;
    ~TFramebufferScope() { UnbindFramebuffer(); }
};

} // namespace tarn
