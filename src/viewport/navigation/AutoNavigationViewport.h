#pragma once

#include "viewport/Viewport.h"
#include "viewport/navigation/NavigationType.h"

namespace tarn {

class TTarnExamineNavigation;
class TTarnWalkNavigation;
class TTarn2DNavigation;
struct TNavigationSettings;

/// A viewport that makes its navigation itself, and switches it to follow the NavigationInfo bound in the main scene.
///
/// It keeps one examine, one walk and one 2D navigation and reuses them: turntable is examining with Turntable on,
/// flying is walking without gravity, and none is walking that takes no input. Only one of them is a child at a time.
class TTarnAutoNavigationViewport : public TTarnViewport {
    TARN_COMPONENT

    using TTarnViewport::TTarnViewport;
    ~TTarnAutoNavigationViewport() override;

    /// Make the navigation at the first frame, and follow changes of the bound NavigationInfo. Explicit calls work
    /// without it too.
    bool AutoNavigation() const { return FAutoNavigation; }
    void SetAutoNavigation(bool value) { FAutoNavigation = value; }

    TNavigationType NavigationType() const { return InternalGetNavigationType(*this); }
    void SetNavigationType(TNavigationType value);

    /// The kept navigations, made when first asked for. They are owned by the viewport and never saved.
    TTarnExamineNavigation& InternalExamineNavigation();
    TTarnWalkNavigation& InternalWalkNavigation();
    TTarn2DNavigation& Internal2DNavigation();

    /// The navigation as one of examine (not 2D) or walk, switching to it when asked; null otherwise.
    TTarnExamineNavigation* ExamineNavigation(bool switchNavigationTypeIfNeeded = true);
    TTarnWalkNavigation* WalkNavigation(bool switchNavigationTypeIfNeeded = true);

    /// The navigation, made from the main scene when there is none yet.
    TTarnNavigation& RequiredNavigation();
    virtual void AssignDefaultNavigation();

    void ApplyProjection() override;

protected:
    void BoundViewpointChanged() override;
    void BoundNavigationInfoChanged() override;

private:
    template <class T>
    T& Kept(TObserver<T>& slot);
    /// Makes the navigation current, with the common settings of the one before.
    void SwitchTo(TTarnNavigation& navigation);
    void UpdateFromScene(TTarnNavigation& navigation, const TNavigationSettings& settings);
    /// Brings the sizes and speed that the kept navigations took from the scene to the bound viewpoint's scale.
    void RescaleToBoundViewpoint();

    TObserver<TTarnExamineNavigation> FExamineNavigation;
    TObserver<TTarnWalkNavigation> FWalkNavigation;
    TObserver<TTarn2DNavigation> F2DNavigation;
    bool FAutoNavigation = false;
    bool FWithinSetNavigationType = false;
    bool FInsideBoundNavigationInfoChanged = false;
    /// That of the viewpoint under which the navigations last took the NavigationInfo's sizes and speed.
    float FViewpointScale = 1;
};

} // namespace tarn
