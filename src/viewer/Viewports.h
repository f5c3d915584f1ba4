#pragma once

#include "ui/controls/RectangleControl.h"

#include <array>
#include <functional>
#include <memory>
#include <span>

namespace tarn {

class TTarnAutoNavigationViewport;
class TTarnContainer;
class TTarnScene;

/// How many viewports are on screen: one, two side by side, or four in a grid.
enum class TViewportsConfig { vc1, vc2Horizontal, vc4 };

/// The main viewport and three more that look at the same world, each through a camera and navigation of its own. The
/// extra viewports are owned here and kept while off screen, so that they keep their views; a layout that brings them
/// back copies the main view only into those that had none on screen before.
class TViewports {
public:
    using TViewportFactory = std::function<std::unique_ptr<TTarnAutoNavigationViewport>()>;

    /// Makes the extra viewports with `create` and gives all four the viewer's navigation settings. The main viewport
    /// stays the caller's.
    TViewports(TTarnAutoNavigationViewport& mainViewport, const TViewportFactory& create);
    TViewports(const TViewports&) = delete;
    TViewports& operator=(const TViewports&) = delete;
    ~TViewports();

    TTarnAutoNavigationViewport& Main() const { return FMain; }
    std::span<const std::unique_ptr<TTarnAutoNavigationViewport>> Extra() const { return FExtra; }
    /// The extra viewports on screen, in the order they are drawn.
    std::span<const std::unique_ptr<TTarnAutoNavigationViewport>> VisibleExtra() const;

    /// Puts the scene first in the shared world, before the cameras, as its main scene.
    void SetMainScene(TTarnScene& scene);

    TViewportsConfig Config() const { return FConfig; }
    void SetConfig(TViewportsConfig value, TTarnContainer& container);
    /// Lays the viewports on screen out for the container's size.
    void Resize(const TTarnContainer& container);

    /// Makes the target look and navigate as the source does.
    static void AssignCameraAndNavigation(TTarnAutoNavigationViewport& target,
                                          const TTarnAutoNavigationViewport& source);
    /// After a load, on screen or not.
    void AssignExtraFromMain();

    /// Draws the background and the viewports on screen into the current target, the main viewport last.
    void Render(TTarnContainer& container);
    void SetTransparent(bool transparent);

private:
    TTarnAutoNavigationViewport& FMain;
    std::array<std::unique_ptr<TTarnAutoNavigationViewport>, 3> FExtra;
    /// Shows in the gaps between the viewports.
    TTarnRectangleControl FBackground;
    TViewportsConfig FConfig = TViewportsConfig::vc1;
};

} // namespace tarn
