#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace tarn {

class TMenuItem;
class TShape;
class TTarnComponent;
class TTarnSceneCore;
struct TInputPressRelease;
enum class TUserNavigationType;
class TViewer;

/// Where the callbacks of the program arrive: menu clicks by the number their item carries, and the buttons and
/// choices that do what an item does.
class TEventsHandler {
public:
    explicit TEventsHandler(TViewer& viewer);

    /// Runs the item's command, then has every viewport redraw. Raises EInternalError for a number without one.
    void MenuClick(TMenuItem& item);
    void RunCommand(int item);
    bool HasCommand(int item) const { return FCommands.contains(item); }

    void OpenRecent(const std::string& url);
    void ClickButtonOpen();
    void ClickButtonScreenshot();
    void ClickButtonCollisions();
    void ClickButtonWarnings();
    void ClickButtonDonate();
    void ClickNavigationTypeButton(TUserNavigationType type);
    /// Of the main viewport: the views along the axes, and Ctrl with the right button selects the triangle under the
    /// pointer. Leaves the event unhandled, for the navigation to see it too.
    void Press(const TInputPressRelease& event);

    // Of the main scene and viewport.

    void GeometryChanged(TTarnSceneCore& scene, bool someLocalGeometryChanged, TShape* onlyShapeChanged);
    void PointingDeviceSensorsChange(TTarnComponent& sender);
    void BoundNavigationInfoChanged(TTarnComponent& sender);
    void HeadlightOnChanged(TTarnComponent& sender);
    void AnchorFollowing(TTarnSceneCore& scene);
    void AnchorLoaded(TTarnSceneCore& scene, const std::string& url);

private:
    TViewer& FViewer;
    /// By item number; the commands are static.
    std::unordered_map<int, void (*)(TViewer&)> FCommands;
};

} // namespace tarn
