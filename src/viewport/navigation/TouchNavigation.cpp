/*
 * Shows up to two on-screen levers and feeds their readings to the viewport's navigation on each
 * update. TouchInterface decides which levers exist: its setter calls ApplyLevers, which creates,
 * changes or frees them through SetLever. With AutoTouchInterface on, UpdateAutoTouchInterface
 * sets TouchInterface from the type of the current navigation, and Update calls it again when that
 * type changes.
 */
#include "viewport/navigation/TouchNavigation.h"

#include "base/component/Property.h"
#include "ui/Container.h"
#include "viewport/Viewport.h"
#include "viewport/navigation/Navigation.h"

namespace tarn {
namespace {

using enum TTouchInterface;
using enum TTarnTouchCtlMode;

struct TLeverSet {
    std::optional<TTarnTouchCtlMode> Left;
    std::optional<TTarnTouchCtlMode> Right;
};

// An empty side means no lever there, and SetLever frees one left from before.
TLeverSet LeversOf(TTouchInterface touchInterface)
{
    switch (touchInterface) {
    case tiNone: return {};
    case tiWalk: return {std::nullopt, ctcmWalking};
    case tiWalkRotate: return {ctcmWalking, ctcmHeadRotation};
    case tiFlyWalk: return {ctcmFlyUpdown, ctcmWalking};
    case tiPan: return {std::nullopt, ctcmPanXY};
    }
    throw EInternalError("TouchInterface?");
}

} // namespace

const TComponentClass& TTarnTouchNavigation::StaticClass()
{
    using T = TTarnTouchNavigation;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::Viewport, &T::SetViewport>("Viewport").Basic(),
        Property<&T::TouchInterface, &T::SetTouchInterface>("TouchInterface")
            .WithDefault(tiNone)
            .StoredIf<&T::TouchInterfaceStored>()
            .Basic(),
        Property<&T::AutoTouchInterface, &T::SetAutoTouchInterface>("AutoTouchInterface").WithDefault(false).Basic(),
        Property<&T::AutoWalkTouchInterface, &T::SetAutoWalkTouchInterface>("AutoWalkTouchInterface")
            .WithDefault(tiWalk),
        Property<&T::AutoExamineTouchInterface, &T::SetAutoExamineTouchInterface>("AutoExamineTouchInterface")
            .WithDefault(tiPan),
        Property<&T::Scale, &T::SetScale>("Scale").WithDefault(1.0f).Basic(),
    });
    return description;
}

TTarnTouchNavigation::TTarnTouchNavigation() = default;

TTarnTouchNavigation::~TTarnTouchNavigation() = default;

TTarnViewport* TTarnTouchNavigation::Viewport() const
{
    return FViewport;
}

void TTarnTouchNavigation::SetViewport(TTarnViewport* value)
{
    if (FViewport.Get() == value)
        return;
    FViewport = value;
    // With a null viewport this returns at once, so the levers already shown stay.
    UpdateAutoTouchInterface();
}

void TTarnTouchNavigation::SetTouchInterface(TTouchInterface value)
{
    // The exchange stores the new value before the test, as ApplyLevers reads the field. An equal
    // value leaves the levers untouched.
    if (std::exchange(FTouchInterface, value) != value)
        ApplyLevers();
}

void TTarnTouchNavigation::SetAutoTouchInterface(bool value)
{
    if (std::exchange(FAutoTouchInterface, value) != value)
        UpdateAutoTouchInterface();
}

void TTarnTouchNavigation::SetAutoWalkTouchInterface(TTouchInterface value)
{
    if (std::exchange(FAutoWalkTouchInterface, value) != value)
        UpdateAutoTouchInterface();
}

void TTarnTouchNavigation::SetAutoExamineTouchInterface(TTouchInterface value)
{
    if (std::exchange(FAutoExamineTouchInterface, value) != value)
        UpdateAutoTouchInterface();
}

void TTarnTouchNavigation::SetScale(float value)
{
    // Only levers that exist are updated below; SetLever gives FScale to those made later.
    if (std::exchange(FScale, value) == value)
        return;
    for (TTarnTouchControl* lever : {FLeftLever.Get(), FRightLever.Get()})
        if (lever)
            lever->SetScale(value);
}

void TTarnTouchNavigation::UpdateAutoTouchInterface()
{
    // With the automatic choice off, TouchInterface stays as set; with it on, each run from here
    // overwrites a value set by hand.
    if (!FViewport || !FAutoTouchInterface)
        return;
    // Recorded so that Update can notice a later change. Walk navigation with gravity, for
    // example, gives ntWalk, and with AutoWalkTouchInterface at tiWalk that means a single walking
    // lever on the right.
    FLastSeenNavigationType = InternalGetNavigationType(*FViewport);
    switch (FLastSeenNavigationType) {
    case TNavigationType::ntExamine:
    case TNavigationType::ntTurntable: SetTouchInterface(FAutoExamineTouchInterface); break;
    case TNavigationType::ntWalk: SetTouchInterface(FAutoWalkTouchInterface); break;
    case TNavigationType::ntFly: SetTouchInterface(tiFlyWalk); break;
    case TNavigationType::nt2D:
    case TNavigationType::ntNone: SetTouchInterface(tiNone); break;
    }
}

void TTarnTouchNavigation::ApplyLevers()
{
    const TLeverSet levers = LeversOf(FTouchInterface);
    SetLever(FLeftLever, levers.Left, TTarnTouchPosition::tpLeft);
    SetLever(FRightLever, levers.Right, TTarnTouchPosition::tpRight);
}

void TTarnTouchNavigation::SetLever(TObserver<TTarnTouchControl>& slot, std::optional<TTarnTouchCtlMode> mode,
                                    TTarnTouchPosition position)
{
    if (!mode) {
        if (TTarnTouchControl* lever = slot.Get()) {
            // Emptied first, so nothing that runs while the lever is freed finds it through the
            // slot.
            slot = nullptr;
            lever->Free();
        }
        return;
    }
    // An existing lever is kept and only its mode changes. Going from tiWalkRotate to tiFlyWalk,
    // the left one turns from walking to up and down, the right one from head rotation to walking.
    if (!slot) {
        TTarnTouchControl& lever = Create<TTarnTouchControl>();
        lever.SetScale(FScale);
        lever.SetTransient();
        lever.SetPosition(position);
        InsertFront(lever);
        slot = &lever;
    }
    slot->SetTouchMode(*mode);
}

bool TTarnTouchNavigation::MouseOverTouchGizmo(const TTarnContainer& container)
{
    const TTarnUserInterfaceList& focus = container.Focus();
    // Looks for any lever in the container's focus list, so a lever of another touch navigation
    // counts as well.
    return std::ranges::any_of(focus, [](const TTarnUserInterface* control) {
        return dynamic_cast<const TTarnTouchControl*>(control) != nullptr;
    });
}

void TTarnTouchNavigation::Update(float secondsPassed, bool& handleInput)
{
    TTarnUserInterface::Update(secondsPassed, handleInput);

    if (FLeftLever || FRightLever) {
        // The right lever's readings replace those of the left where both give one.
        TTouchSensorValues values;
        for (const TTarnTouchControl* lever : {FLeftLever.Get(), FRightLever.Get()})
            if (lever)
                lever->GetSensorValues(values);
        if (TTarnNavigation* navigation = FViewport ? FViewport->Navigation() : nullptr) {
            navigation->SensorTranslation(values.Translation.X, values.Translation.Y, values.Translation.Z,
                                          values.Length, secondsPassed);
            navigation->SensorRotation(values.Rotation.X, values.Rotation.Y, values.Rotation.Z, values.Angle,
                                       secondsPassed);
        }
    }

    // The type is polled on each update. The readings above have already gone out, so levers for a
    // new type take part from the next update.
    if (FViewport && InternalGetNavigationType(*FViewport) != FLastSeenNavigationType)
        UpdateAutoTouchInterface();
}

} // namespace tarn
