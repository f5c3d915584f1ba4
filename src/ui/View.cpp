/*
 * Runs a view through its life: InternalStart() loads the design and calls Start(),
 * InternalResume() and InternalPause() bracket its time in front, and InternalStop() undoes the
 * start. The components of a design belong to a TDesignOwner, which keeps registered fields in
 * step with their names, so freeing that owner unloads the design. Requests from
 * WaitForRenderAndCall() pass through two queues, one emptied by Render() and one by Update().
 * Virtual steps and callbacks may destroy the view, so an observer is checked after them.
 */
#include "ui/View.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/component/ComponentFactory.h"
#include "base/component/NamedReferences.h"
#include "base/component/OwnedNamesListener.h"
#include "base/component/Property.h"
#include "base/time/Profiler.h"
#include "ui/container/ViewStack.h"

namespace tarn {
namespace {

constexpr std::string_view Category = "TTarnView";

/// Owns the components of a view's design, and keeps the view's fields pointing at them.
class TDesignOwner final : public TTarnComponent, public TOwnedNamesListener {
public:
    explicit TDesignOwner(const TNamedReferences& fields) : FFields(fields) {}

    void OwnedNameChanged(TTarnComponent& component, std::string_view oldName) override
    {
        // The old name is withdrawn before the new one is assigned, so a renamed component does
        // not stay in the field of its former name.
        FFields.Withdraw(oldName, component);
        FFields.Assign(component.Name(), component);
    }

private:
    // Belongs to the view and must outlive this owner. TTarnView declares FDesignedFields ahead of
    // FDesignLoadedOwner, so members are destroyed in the right order.
    const TNamedReferences& FFields;
};

struct TOwnerUntilStopped : TTarnComponent {};

// When this throws, the components have already been made and stay with the owner that was passed
// for loading.
TTarnUserInterface& RequireControl(TTarnComponent& root)
{
    if (auto* control = dynamic_cast<TTarnUserInterface*>(&root))
        return *control;
    throw EInvalidComponentFile("The root of the design is a {}, not a TTarnUserInterface", root.ClassName());
}

} // namespace

TTarnUserInterface& UserInterfaceLoad(std::string_view url, TTarnComponent& owner)
{
    return RequireControl(ComponentLoad(url, owner));
}

TTarnUserInterface& UserInterfaceLoad(const TTarnComponentFactory& factory, TTarnComponent& owner)
{
    return RequireControl(factory.ComponentLoad(owner));
}

const TComponentClass& TTarnView::StaticClass()
{
    using T = TTarnView;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::FullSize, &T::SetFullSize>("FullSize").WithDefault(true).Basic().Layout(),
    });
    return description;
}

TTarnView::TTarnView() : FDesignedFields(std::make_unique<TNamedReferences>())
{
    SetFullSize(true);
}

TTarnView::~TTarnView()
{
    // Called here, while the object is still a TTarnView, so that virtual calls reach the
    // overrides of this class.
    BeginDestruction();
}

void TTarnView::Destroying()
{
    // The view is stopped first, so that Stop() still finds the design and the components of
    // FreeAtStop(). The resets below also cover a view that never started, as FreeAtStop() may be
    // used before the start.
    if (FStack)
        FStack->StopAndForget(*this);
    FDesignLoadedOwner.reset();
    FFreeAtStop.reset();
    UnPreloadDesign();
    TTarnUserInterface::Destroying();
}

TTarnComponent& TTarnView::OwnerUntilStopped()
{
    return Immortal<TOwnerUntilStopped>();
}

TTarnContainer& TTarnView::RequireMainContainer()
{
    if (TTarnContainer* container = GetMainContainer())
        return *container;
    throw EError("Assign Application.MainWindow before starting TTarnView");
}

// Prefers the container that started the view, then the one that holds it as a control, and last
// the main one.
TTarnContainer& TTarnView::PredictedContainer() const
{
    if (FStartContainer)
        return *FStartContainer;
    // A modal loop puts its dialog straight among the controls of any window.
    if (TTarnContainer* holder = TTarnUserInterface::Container())
        return *holder;
    return RequireMainContainer();
}

TRectangle TTarnView::ContainerRect() const
{
    const TTarnContainer& container = PredictedContainer();
    return container.IsDestroying() ? TRectangle::Empty() : container.PixelsRect();
}

float TTarnView::UIScale() const
{
    return EnableUIScaling() ? PredictedContainer().UIScale() : 1;
}

void TTarnView::LogChange(std::string_view step) const
{
    if (LogViewChanges)
        WritelnLog(Category, "{}: {}: {}", step, Name(), ClassName());
}

void TTarnView::InternalStart(TTarnContainer& container)
{
    const TProfilerScope profile(FormatDot("Started view {}: {}", Name(), ClassName()), LogViewChanges);

    FWaitingForRender.clear();
    FCallBeforeUpdate.clear();
    // Keeps the time spent on loading out of the next update's seconds.
    container.Fps().ZeroNextSecondsPassed();
    // Set ahead of LoadDesign() and Start(), so that Active() is true and Container() is the right
    // one in both. The view joins the controls only after Start() has returned.
    FStartContainer = &container;
    LoadDesign();

    const TObserver<TTarnView> alive(this);
    Start();
    if (alive)
        container.Controls().InsertFront(*this);
}

void TTarnView::InternalResume()
{
    LogChange("Resuming");
    // The flag is set before Resume(), and InternalPause() clears it after Pause(), so Resumed()
    // is true inside both.
    if (std::exchange(FResumed, true))
        WritelnWarning(Category, "Resuming view that is already resumed, submit a bug");
    Resume();
}

void TTarnView::InternalPause()
{
    LogChange("Paused");
    if (!FResumed)
        WritelnWarning(Category, "Pausing view that is already paused, submit a bug");

    const TObserver<TTarnView> alive(this);
    Pause();
    if (alive)
        FResumed = false;
}

void TTarnView::InternalStop()
{
    const TObserver<TTarnView> alive(this);
    // The view leaves the controls first, but Stop() and Finish() still run with the design loaded
    // and the container set. Both are given up only afterwards.
    FStartContainer->Controls().Remove(*this);
    if (alive)
        Stop();
    if (alive)
        Finish();
    if (!alive)
        return;

    FDesignLoadedOwner.reset();
    FStartContainer = nullptr;
    FFreeAtStop.reset();
    LogChange("Stopped");
}

TTarnComponent& TTarnView::FreeAtStop()
{
    if (!FFreeAtStop)
        FFreeAtStop = std::make_unique<TTarnComponent>();
    return *FFreeAtStop;
}

bool TTarnView::Press(const TInputPressRelease& event)
{
    // The inherited handler runs first in either case. Interception only changes the answer, so
    // that an event which nobody used still counts as handled.
    return TTarnUserInterface::Press(event) || FInterceptInput;
}

bool TTarnView::Release(const TInputPressRelease& event)
{
    return TTarnUserInterface::Release(event) || FInterceptInput;
}

bool TTarnView::Motion(const TInputMotion& event)
{
    return TTarnUserInterface::Motion(event) || FInterceptInput;
}

void TTarnView::Update(float secondsPassed, bool& handleInput)
{
    const TObserver<TTarnView> alive(this);
    TTarnUserInterface::Update(secondsPassed, handleInput);
    if (!alive)
        return;

    if (FInterceptInput)
        handleInput = false;
    if (FCallBeforeUpdate.empty())
        return;

    if (FFreeWhenStopped && FStack) {
        // Stopping such a view would free it in the middle of its own callbacks, so the refusal is
        // held until they have run.
        const auto refusal = FStack->RefuseChanges();
        RunCallbacks();
    } else {
        RunCallbacks();
    }
}

void TTarnView::WaitForRenderAndCall(std::function<void(TTarnView& sender)> event)
{
    FWaitingForRender.push_back(std::move(event));
}

// Moves the requests on to the queue for the next update. An override that does not call this
// leaves them waiting.
void TTarnView::Render()
{
    for (auto& callback : std::exchange(FWaitingForRender, {}))
        FCallBeforeUpdate.push_back(std::move(callback));
}

void TTarnView::RunCallbacks()
{
    const TObserver<TTarnView> alive(this);
    // The list is taken out of the view first, so it survives if a callback destroys the view. A
    // request made by a callback waits for another drawing.
    for (const auto& callback : std::exchange(FCallBeforeUpdate, {}))
        if (alive)
            callback(*this);
}

void TTarnView::SetDesignUrl(std::string value)
{
    if (value == FDesignUrl)
        return;

    // What belongs to the old address goes before the new one is stored. Preloading comes ahead of
    // LoadDesign(), so that an active view builds its new design from the parsed factory. Start()
    // is not called again.
    FDesignLoadedOwner.reset();
    UnPreloadDesign();
    FDesignUrl = std::move(value);
    PreloadDesign();
    if (Active())
        LoadDesign();
}

void TTarnView::SetDesignPreload(bool value)
{
    if (std::exchange(FDesignPreload, value) == value)
        return;
    // PreloadDesign() returns at once if the setting is now off, so this pair serves both
    // directions. A design that is already loaded is not touched.
    UnPreloadDesign();
    PreloadDesign();
}

void TTarnView::LoadDesign()
{
    if (FDesignUrl.empty())
        return;

    // The owner exists before loading, so it can fill the fields as components receive their
    // names.
    FDesignLoadedOwner = std::make_unique<TDesignOwner>(*FDesignedFields);
    FDesignLoaded = FPreloadedFactory ? &UserInterfaceLoad(*FPreloadedFactory, *FDesignLoadedOwner)
                                      : &UserInterfaceLoad(FDesignUrl, *FDesignLoadedOwner);
    InsertFront(*FDesignLoaded);
}

void TTarnView::PreloadDesign()
{
    if (!FDesignPreload || FDesignUrl.empty())
        return;

    // The instance is never shown: it keeps the images and fonts of the design in their caches.
    FPreloadedFactory = std::make_unique<TTarnComponentFactory>(FDesignUrl);
    // A plain owner and not a TDesignOwner, as the fields of the view must not point into this
    // hidden instance.
    FPreloadedOwner = std::make_unique<TTarnComponent>();
    UserInterfaceLoad(*FPreloadedFactory, *FPreloadedOwner);
}

void TTarnView::UnPreloadDesign()
{
    FPreloadedOwner.reset();
    FPreloadedFactory.reset();
}

TTarnComponent* TTarnView::DesignedComponent(std::string_view name, bool required) const
{
    if (!FDesignLoadedOwner)
        throw EError("DesignedComponent can only be used if the desing was loaded, which means that TTarnView has "
                     "started and DesignUrl is not empty");
    return required ? &FDesignLoadedOwner->FindRequiredComponent(name) : FDesignLoadedOwner->FindComponent(name);
}

TTarnView::TInsertedDesign TTarnView::InsertUserInterface(std::string_view designUrl, TTarnComponent& finalOwner)
{
    TTarnComponent& owner = finalOwner.Create<TTarnComponent>();
    TTarnUserInterface& root = UserInterfaceLoad(designUrl, owner);
    InsertFront(root);
    return {root, owner};
}

} // namespace tarn
