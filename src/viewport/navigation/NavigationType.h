#pragma once

#include <optional>
#include <string_view>

namespace tarn {

class TTarnSceneCore;
class TTarnViewport;

/// The kinds of navigation that a NavigationInfo asks for, and that the viewer's buttons offer.
enum class TNavigationType { ntExamine, ntTurntable, ntWalk, ntFly, nt2D, ntNone };

/// One string of NavigationInfo.type, compared exactly. Warns of a string that it does not know, except "ANY".
std::optional<TNavigationType> StringToNavigationType(std::string_view text);

/// The first string of the bound NavigationInfo that is known; examine without one.
TNavigationType NavigationTypeFromNavigationInfo(const TTarnSceneCore& scene);

/// What the viewport's navigation is now; none without a navigation, or for one that takes no input.
TNavigationType InternalGetNavigationType(const TTarnViewport& viewport);

} // namespace tarn
