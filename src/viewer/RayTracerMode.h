#pragma once

#include "math/Color.h"

#include <functional>
#include <string>
#include <string_view>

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
/// headlight; `backgroundColor` shows where the scene's background node gives no colour. A picture that cannot be saved
/// is said with the name of its file that `outputName` gives, the file's own when it is empty.
void RaytraceToWin(TTarnWindow& window, const TLightInstancesList& baseLights, TTarnScene& scene,
                   const TViewVectors& camera, const TProjection& projection, const TTarnColorRGB& backgroundColor,
                   std::function<std::string(std::string_view url)> outputName = {});

/// The same for what the viewer's main viewport shows.
void Raytrace(TViewer& viewer);

} // namespace tarn
