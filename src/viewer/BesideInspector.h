#pragma once

#include "math/Rectangle.h"
#include "ui/UserInterface.h"

#include <functional>
#include <vector>

namespace tarn {

/// The parts of a rectangle outside all of the others, as rectangles that do not overlap.
std::vector<TRectangle> Uncovered(const TRectangle& rect, const std::vector<TRectangle>& covers);

/// Calls `draw` once for each part of `area` (container pixels) that the panels of the container's open inspector
/// leave free, with drawing confined to that part; once and unconfined when no inspector is open. The panels let the
/// world show through as the user chose their opacity, and the program's own controls beneath them would only blur
/// what they hold.
void RenderBesideInspector(const TTarnUserInterface& control, const TRectangle& area,
                           const std::function<void()>& draw);

/// Holds controls that stand in front of the viewports, and draws each of them only beside an open inspector's
/// panels. Full size; it handles no input of its own.
class TBesideInspector : public TTarnUserInterface {
public:
    TBesideInspector();

protected:
    void InternalRenderLoop(const TRectangle& viewportRect) override;
};

} // namespace tarn
