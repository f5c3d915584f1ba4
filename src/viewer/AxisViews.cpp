/*
 * Turns a choice of axis view into a camera move, and a pressed number key into such a choice.
 * AxisViewKeys finds the key in ViewKeys and hands one of its two views to ShowAxisView. That
 * function uses the view as an index into ViewAxes and has a viewpoint computed that fits the
 * whole scene.
 */
#include "viewer/AxisViews.h"

#include "input/InputEvents.h"
#include "transform/Orientation.h"
#include "transform/camera/SeenFieldOfView.h"
#include "viewer/Viewer.h"

namespace tarn {
namespace {

struct TAxes {
    int Direction, Up;
    bool DirectionPositive, UpPositive;
};

// The value of TAxisView is the index here, so the rows must stay in the order of that
// enumeration. Right has the value 4 and so takes {0, 1, false, true}: direction along axis 0
// negative, up along axis 1 positive.
constexpr TAxes ViewAxes[] = {
    {1, 2, false, false}, {1, 2, true, false}, {2, 1, false, true},
    {2, 1, true, true},   {0, 1, false, true}, {0, 1, true, true},
};

struct TViewKey {
    TKey Digit, Numpad;
    TAxisView Plain, WithCtrl;
};

constexpr TViewKey ViewKeys[] = {
    {TKey::key7, TKey::keyNumpad7, TAxisView::Top, TAxisView::Bottom},
    {TKey::key1, TKey::keyNumpad1, TAxisView::Front, TAxisView::Back},
    {TKey::key3, TKey::keyNumpad3, TAxisView::Right, TAxisView::Left},
};

} // namespace

void ShowAxisView(TViewer& viewer, TAxisView view)
{
    TTarnCamera* camera = viewer.MainViewport.Camera();
    if (!camera)
        return;
    const TAxes& axes = ViewAxes[static_cast<size_t>(view)];
    const TViewVectors wanted =
        CameraViewpointForWholeScene(viewer.Scene.BoundingBox(), axes.Direction, axes.Up, axes.DirectionPositive,
                                     axes.UpPositive, SeenFieldOfView(*camera));
    camera->AnimateTo(wanted, 0.5);
    camera->SetGravityUp(wanted.Up);
}

void AxisViewKeys(TViewer& viewer, const TInputPressRelease& event)
{
    for (const TViewKey& key : ViewKeys) {
        if (!event.IsKey(key.Digit) && !event.IsKey(key.Numpad))
            continue;
        if (event.ModifiersDown.IsEmpty())
            ShowAxisView(viewer, key.Plain);
        else if (event.ModifiersDown == TModifierKeys{TModifierKey::mkCtrl})
            ShowAxisView(viewer, key.WithCtrl);
        return;
    }
}

} // namespace tarn
