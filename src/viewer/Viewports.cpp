/*
 * Shows one world in one, two or four viewports. The constructor makes the three extra viewports
 * up front and moves their cameras into the main viewport's world. SetConfig then chooses which of
 * them are among the container's controls, gives newly shown ones a starting view and ends in
 * Resize, which anchors and sizes them. VisibleExtra, Resize and Render all go by FConfig, so it
 * has to hold the new layout before they are called.
 */
#include "viewer/Viewports.h"

#include "base/Log.h"
#include "renderer/Scene.h"
#include "transform/camera/Camera.h"
#include "ui/Container.h"
#include "viewport/navigation/AutoNavigationViewport.h"
#include "viewport/navigation/ExamineNavigation.h"
#include "viewport/navigation/Navigation2D.h"
#include "viewport/navigation/WalkNavigation.h"

namespace tarn {
namespace {

using enum TViewportsConfig;

// With one key given, the second is set to keyNone, so Insert or Delete alone works the height
// inputs.
void SetKeys(TInputShortcut& shortcut, TKey key1, TKey key2 = TKey::keyNone)
{
    shortcut.SetCurrent({.Key1 = key1, .Key2 = key2});
}

/// The viewer walks faster than the engine's default, may look straight up and down, and examines without colliding.
void ApplyDefaultNavigation(TTarnAutoNavigationViewport& viewport)
{
    TTarnWalkNavigation& walk = viewport.InternalWalkNavigation();
    walk.SetMoveSpeed(10);
    walk.MinAngleFromGravityUp = 0;
    walk.SetZoomEnabled(true);
    SetKeys(walk.Input_Jump(), TKey::keySpace, TKey::keyE);
    SetKeys(walk.Input_Crouch(), TKey::keyC, TKey::keyQ);
    SetKeys(walk.Input_IncreasePreferredHeight(), TKey::keyInsert);
    SetKeys(walk.Input_DecreasePreferredHeight(), TKey::keyDelete);

    viewport.InternalExamineNavigation().SetCheckCollisions(false);
    viewport.Internal2DNavigation().SetCheckCollisions(false);
}

void PlaceOnScreen(TTarnUserInterface& viewport, TTarnContainer& container)
{
    // Full size goes off first, so that the anchors and sizes from Place can count. A viewport
    // that is already among the controls is not inserted twice.
    viewport.SetFullSize(false);
    container.Controls().InsertBackIfNotExists(viewport);
}

void Place(TTarnUserInterface& viewport, THorizontalPosition horizontal, TVerticalPosition vertical, float width,
           float height)
{
    viewport.Anchor(horizontal);
    viewport.Anchor(vertical);
    viewport.SetWidth(width);
    viewport.SetHeight(height);
}

} // namespace

TViewports::TViewports(TTarnAutoNavigationViewport& mainViewport, const TViewportFactory& create) : FMain(mainViewport)
{
    for (std::unique_ptr<TTarnAutoNavigationViewport>& extra : FExtra) {
        extra = create();
        // All four cameras live in the one world, which the main viewport owns.
        TTarnCamera& camera = *extra->Camera();
        extra->Items().Remove(camera);
        FMain.Items().Add(camera);
        extra->SetItems(&FMain.Items());
        extra->SetAutoCamera(false);
        extra->SetAutoNavigation(false);
        ApplyDefaultNavigation(*extra);
    }
    ApplyDefaultNavigation(FMain);

    FBackground.SetFullSize(true);
    FBackground.SetColor({0.5f, 0.5f, 0.5f, 1});
}

// Defaulted here and not in the header, where the viewport class is only declared: unique_ptr
// needs the complete type to delete it.
TViewports::~TViewports() = default;

std::span<const std::unique_ptr<TTarnAutoNavigationViewport>> TViewports::VisibleExtra() const
{
    // Indexed by the value of TViewportsConfig, so the two must keep the same order. The main
    // viewport is not counted: vc4 gives 3 extras, which makes four on screen.
    constexpr size_t visibleCount[] = {0, 1, 3};
    return std::span(FExtra).first(visibleCount[static_cast<size_t>(FConfig)]);
}

void TViewports::SetMainScene(TTarnScene& scene)
{
    FMain.Items().Insert(0, scene);
    FMain.Items().SetMainScene(&scene);
}

void TViewports::SetConfig(TViewportsConfig value, TTarnContainer& container)
{
    if (value == FConfig)
        return;
    const TViewportsConfig old = FConfig;
    FConfig = value;

    FMain.SetFullSize(value == vc1);
    // FConfig is new by now, so the loop starts at the first extra that the new layout hides: for
    // vc2Horizontal that is index 1, and extras 1 and 2 go.
    for (size_t i = VisibleExtra().size(); i < FExtra.size(); ++i)
        container.Controls().Remove(*FExtra[i]);
    for (const std::unique_ptr<TTarnAutoNavigationViewport>& extra : VisibleExtra())
        PlaceOnScreen(*extra, container);

    // Those that come on screen start from a view that is on screen already.
    if (old == vc1) {
        for (const std::unique_ptr<TTarnAutoNavigationViewport>& extra : VisibleExtra())
            AssignCameraAndNavigation(*extra, FMain);
    } else if (old == vc2Horizontal && value == vc4) {
        // Each new viewport copies the one above it in the grid: the bottom left takes the main
        // view, the bottom right that of FExtra[0]. FExtra[0] was on screen already and keeps its
        // own view. Going from vc4 to vc2Horizontal brings nothing new, so nothing is copied.
        AssignCameraAndNavigation(*FExtra[1], FMain);
        AssignCameraAndNavigation(*FExtra[2], *FExtra[0]);
    }

    // Taken out and put in again after the viewports, so that its place among the controls is set
    // anew relative to those just added.
    container.Controls().Remove(FBackground);
    if (value != vc1)
        container.Controls().InsertBack(FBackground);
    Resize(container);
}

void TViewports::Resize(const TTarnContainer& container)
{
    using enum THorizontalPosition;
    using enum TVerticalPosition;
    const float width = container.UnscaledWidth();
    const float height = container.UnscaledHeight();
    // One unit on each side of the middle lets the background show between them.
    const float halfWidth = width / 2 - 1;
    // In a container of 800 by 600 the halves are 399 and 299; anchored to opposite edges, they
    // leave a gap of 2 units in the middle.
    const float halfHeight = height / 2 - 1;
    switch (FConfig) {
    // SetConfig has made the main viewport full size, so there is nothing to place.
    case vc1: break;
    case vc2Horizontal:
        Place(FMain, hpLeft, vpBottom, halfWidth, height);
        Place(*FExtra[0], hpRight, vpBottom, halfWidth, height);
        break;
    case vc4:
        Place(FMain, hpLeft, vpTop, halfWidth, halfHeight);
        Place(*FExtra[0], hpRight, vpTop, halfWidth, halfHeight);
        Place(*FExtra[1], hpLeft, vpBottom, halfWidth, halfHeight);
        Place(*FExtra[2], hpRight, vpBottom, halfWidth, halfHeight);
        break;
    }
}

void TViewports::AssignCameraAndNavigation(TTarnAutoNavigationViewport& target,
                                           const TTarnAutoNavigationViewport& source)
{
    // The type comes first, so that the navigation fetched next is the one that matches the
    // source's.
    target.SetNavigationType(source.NavigationType());
    TTarnNavigation* targetNavigation = target.Navigation();
    const TTarnNavigation* sourceNavigation = source.Navigation();
    // When neither has a navigation there is nothing to copy. When only one has, that is logged
    // and the camera is still copied.
    if (targetNavigation && sourceNavigation)
        targetNavigation->Assign(*sourceNavigation);
    else if (targetNavigation || sourceNavigation)
        WritelnLog("Both Source and Target have the same NavigationType, but only one of them has non-nil Navigation");
    target.Camera()->Assign(*source.Camera());
}

void TViewports::AssignExtraFromMain()
{
    for (const std::unique_ptr<TTarnAutoNavigationViewport>& extra : FExtra)
        AssignCameraAndNavigation(*extra, FMain);
}

void TViewports::Render(TTarnContainer& container)
{
    const TRectangle rect = container.PixelsRect();
    // Drawn before the viewports, which then cover all of it but the gaps.
    if (FConfig != vc1)
        container.RenderControl(FBackground, rect);
    for (const std::unique_ptr<TTarnAutoNavigationViewport>& extra : VisibleExtra())
        container.RenderControl(*extra, rect);
    container.RenderControl(FMain, rect);
}

void TViewports::SetTransparent(bool transparent)
{
    FMain.Transparent = transparent;
    // Hidden extras are set too, so a later change of layout needs no update.
    for (const std::unique_ptr<TTarnAutoNavigationViewport>& extra : FExtra)
        extra->Transparent = transparent;
}

} // namespace tarn
