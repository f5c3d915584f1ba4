#pragma once

#include "math/Color.h"

namespace tarn {

class TLightInstancesList;
class TTarnScene;
class TTarnWindow;
class TViewer;
struct TProjection;
struct TViewVectors;

/// Renders the scene with the ray tracer that the user chooses, inside the window: the picture grows over the window's
/// old contents row by row, with the progress in the caption, and can be stopped with Escape; when it is done it may
/// be saved. Returns when the user goes back, with the window as it was. `baseLights` shine on every shape, such as the
/// headlight; `backgroundColor` shows where the scene's background node gives no colour.
void RaytraceToWin(TTarnWindow& window, const TLightInstancesList& baseLights, TTarnScene& scene,
                   const TViewVectors& camera, const TProjection& projection, const TTarnColorRGB& backgroundColor);

/// The same for what the viewer's main viewport shows.
void Raytrace(TViewer& viewer);

} // namespace tarn
