/*
 * Maps X3D navigation names and live navigation objects to TNavigationType values. One path reads
 * the bound NavigationInfo and picks a type from its strings; the other looks at the class and
 * settings of the viewport's current navigation. The two share no state, so their answers can
 * differ for one scene.
 */
#include "viewport/navigation/NavigationType.h"

#include "base/Log.h"
#include "base/text/Format.h"
#include "scene/SceneCore.h"
#include "scene/bindables/BindableStack.h"
#include "viewport/Viewport.h"
#include "viewport/navigation/Navigation2D.h"
#include "viewport/navigation/WalkNavigation.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"

namespace tarn {

std::optional<TNavigationType> StringToNavigationType(std::string_view text)
{
    using enum TNavigationType;
    if (text == "WALK")
        return ntWalk;
    if (text == "FLY")
        return ntFly;
    if (text == "NONE")
        return ntNone;
    if (text == "EXAMINE")
        return ntExamine;
    if (text == "LOOKAT") {
        WritelnWarning("X3D", "TODO: Navigation type \"LOOKAT\" is not yet supported, treating like \"EXAMINE\"");
        return ntExamine;
    }
    if (text == "ARCHITECTURE" || text == "TURNTABLE")
        return ntTurntable;
    // Another browser spells the plane with its web domains.
    if (text == "2D" || text == "PLANE" || text == "PLANE_create3000.de" || text == "PLANE_create3000.github.io")
        return nt2D;
    // ANY yields no type yet draws no warning, so a list of ANY and then FLY passes over it and
    // ends at ntFly.
    if (text != "ANY")
        WritelnWarning("X3D", FormatDot("Unknown NavigationInfo.type \"{}\"", text));
    return std::nullopt;
}

TNavigationType NavigationTypeFromNavigationInfo(const TTarnSceneCore& scene)
{
    // A null top of the stack and a list without a known string both fall through to examine. NONE
    // counts as known, so it ends the search with ntNone.
    if (const TNavigationInfoNode* info = scene.NavigationInfoStack().Top())
        for (const std::string& type : info->Type())
            if (const std::optional<TNavigationType> known = StringToNavigationType(type))
                return *known;
    return TNavigationType::ntExamine;
}

TNavigationType InternalGetNavigationType(const TTarnViewport& viewport)
{
    using enum TNavigationType;
    const TTarnNavigation* navigation = viewport.Navigation();
    if (!navigation || navigation->Input().IsEmpty())
        return ntNone;
    // The 2D navigation is an examine navigation too.
    if (dynamic_cast<const TTarn2DNavigation*>(navigation))
        return nt2D;
    if (const auto* examine = dynamic_cast<const TTarnExamineNavigation*>(navigation))
        return examine->Turntable() ? ntTurntable : ntExamine;
    if (const auto* walk = dynamic_cast<const TTarnWalkNavigation*>(navigation))
        return walk->Gravity() ? ntWalk : ntFly;
    // Reached by a navigation that is neither examine nor walk.
    return ntNone;
}

} // namespace tarn
