#pragma once

#include "glbase/GLName.h"
#include "math/Rectangle.h"

namespace tarn {

/// While it lives, glReadPixels gets the colours of the rectangle with all their samples averaged. Mesa's software
/// driver reads only the first sample of a multisampled context, which loses the anti-aliasing.
///
/// Make it after glReadBuffer. It does nothing unless the context's own framebuffer is being read and is multisampled.
class [[nodiscard]] TResolvedColors {
public:
    explicit TResolvedColors(const TRectangle& rect);

private:
    /// Deleting a bound framebuffer binds the context's own again.
    TGLFramebuffer FFramebuffer;
    TGLRenderbuffer FColors;
};

} // namespace tarn
