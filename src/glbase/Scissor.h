#pragma once

#include "math/Rectangle.h"

namespace tarn {

/// A clipping rectangle. Drawing is confined to the intersection of all that are enabled in the render context.
class TScissor {
public:
    TScissor() = default;
    TScissor(const TScissor&) = delete;
    TScissor& operator=(const TScissor&) = delete;
    ~TScissor() { SetEnabled(false); }

    /// In pixels of the framebuffer, whatever the viewport. Set it before enabling.
    TRectangle Rect;

    bool Enabled() const { return FEnabled; }
    /// Enabling joins the current render context.
    void SetEnabled(bool enabled);

private:
    bool FEnabled = false;
};

} // namespace tarn
