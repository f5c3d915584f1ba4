#pragma once

#include "viewport/navigation/NavigationType.h"
#include "viewport/navigation/TouchControl.h"

namespace tarn {

class TTarnViewport;

/// The sets of levers that a touch navigation shows.
enum class TTouchInterface { tiNone, tiWalk, tiWalkRotate, tiFlyWalk, tiPan };

/// On-screen levers over a viewport, for touch devices. Every update the displacements of the levers become 3D-mouse
/// input of the viewport's navigation; the set of levers may follow the viewport's navigation type.
class TTarnTouchNavigation : public TTarnUserInterface {
    TARN_COMPONENT

    TTarnTouchNavigation();
    ~TTarnTouchNavigation() override;

    /// Not owned.
    TTarnViewport* Viewport() const;
    void SetViewport(TTarnViewport* value);

    TTouchInterface TouchInterface() const { return FTouchInterface; }
    void SetTouchInterface(TTouchInterface value);
    /// Follow the navigation type of the viewport, with these sets for walking and examining.
    bool AutoTouchInterface() const { return FAutoTouchInterface; }
    void SetAutoTouchInterface(bool value);
    TTouchInterface AutoWalkTouchInterface() const { return FAutoWalkTouchInterface; }
    void SetAutoWalkTouchInterface(TTouchInterface value);
    TTouchInterface AutoExamineTouchInterface() const { return FAutoExamineTouchInterface; }
    void SetAutoExamineTouchInterface(TTouchInterface value);

    /// Of the levers.
    float Scale() const { return FScale; }
    void SetScale(float value);

    /// Whether a lever is under the pointer, so that a navigation leaves the drag to it.
    static bool MouseOverTouchGizmo(const TTarnContainer& container);

    void Update(float secondsPassed, bool& handleInput) override;

private:
    void UpdateAutoTouchInterface();
    void ApplyLevers();
    void SetLever(TObserver<TTarnTouchControl>& slot, std::optional<TTarnTouchCtlMode> mode,
                  TTarnTouchPosition position);
    bool TouchInterfaceStored() const { return !FAutoTouchInterface; }

    TObserver<TTarnViewport> FViewport;
    TTouchInterface FTouchInterface = TTouchInterface::tiNone;
    bool FAutoTouchInterface = false;
    TTouchInterface FAutoWalkTouchInterface = TTouchInterface::tiWalk;
    TTouchInterface FAutoExamineTouchInterface = TTouchInterface::tiPan;
    float FScale = 1;
    TNavigationType FLastSeenNavigationType = TNavigationType::ntNone;
    TObserver<TTarnTouchControl> FLeftLever;
    TObserver<TTarnTouchControl> FRightLever;
};

} // namespace tarn
