/*
 * Implements the life of a control, the reporting of its changes, its events and its design-time
 * support. A setter stores a new value and calls VisibleChange, which drops remembered sizes,
 * tells the container and the control's handler, and then climbs from parent to parent. The
 * virtual event methods pass input to the assigned handlers and return whether it was handled. A
 * handler may destroy its own control, so Handle and VisibleChange watch the control through an
 * observer while the handler runs. Destruction passes through Destroying, which unhooks the
 * control from its parent, its children and the components it refers to.
 */
#include "ui/UserInterface.h"

#include "base/Log.h"
#include "base/component/SerializationProcess.h"
#include "base/text/Strings.h"
#include "math/persistent/ValueProperties.h"
#include "ui/Container.h"
#include "ui/Theme.h"

namespace tarn {
namespace {

/// Takes a copy of the handler, which may replace itself or destroy its control.
template <class THandler, class... TArgs>
void Call(THandler handler, TArgs&&... args)
{
    // An event that nobody assigned is an empty std::function, and calling one throws
    // std::bad_function_call.
    if (handler)
        handler(std::forward<TArgs>(args)...);
}

/// An event that destroys its control counts as handled, so that no override goes on with it.
template <class THandler, class TEvent>
bool Handle(const THandler& handler, TTarnUserInterface& sender, const TEvent& event)
{
    // Must be set up before the call, because afterwards the sender may be gone.
    const TObserver<TTarnUserInterface> alive(&sender);
    bool handled = false;
    Call(handler, sender, event, handled);
    // `handled` is a local, so it can be read even when the sender no longer exists. A handler
    // that destroys the sender and leaves `handled` false still yields true.
    return handled || !alive;
}

} // namespace

void TEditorResize::Forbid(bool width, bool height, std::string_view reason)
{
    // A direction once forbidden stays so: after Forbid(true, true), a call of Forbid(true, false)
    // leaves Height false.
    Width = Width && !width;
    Height = Height && !height;
    Reason = SAppendPart(std::move(Reason), "\n", reason);
}

const TComponentClass& TTarnUserInterface::StaticClass()
{
    using T = TTarnUserInterface;
    using enum THorizontalPosition;
    using enum TVerticalPosition;
    // Built once, on the first call. The defaults repeat the initial values of the fields in the
    // class, so change both together.
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::Exists, &T::SetExists>("Exists").WithDefault(true).Basic(),
        Property<&T::Cursor, &T::SetCursor>("Cursor").WithDefault(TMouseCursor::mcDefault),
        Property<&T::Left, &T::SetLeft>("Left").WithDefault(0),
        Property<&T::Bottom, &T::SetBottom>("Bottom").WithDefault(0),
        Property<&T::FullSize, &T::SetFullSize>("FullSize").WithDefault(false).Basic().Layout(),
        Property<&T::Width, &T::SetWidth>("Width").WithDefault(DefaultWidth).Layout(),
        Property<&T::Height, &T::SetHeight>("Height").WithDefault(DefaultHeight).Layout(),
        Property<&T::WidthFraction, &T::SetWidthFraction>("WidthFraction").WithDefault(0).Layout(),
        Property<&T::HeightFraction, &T::SetHeightFraction>("HeightFraction").WithDefault(0).Layout(),
        Property<&T::AutoSizeToChildren, &T::SetAutoSizeToChildren>("AutoSizeToChildren").WithDefault(false).Layout(),
        Property<&T::AutoSizeToChildrenPaddingRight, &T::SetAutoSizeToChildrenPaddingRight>(
            "AutoSizeToChildrenPaddingRight")
            .WithDefault(0)
            .Layout(),
        Property<&T::AutoSizeToChildrenPaddingTop, &T::SetAutoSizeToChildrenPaddingTop>("AutoSizeToChildrenPaddingTop")
            .WithDefault(0)
            .Layout(),
        Property<&T::HorizontalAnchorSelf, &T::SetHorizontalAnchorSelf>("HorizontalAnchorSelf")
            .WithDefault(hpLeft)
            .Layout(),
        Property<&T::HorizontalAnchorParent, &T::SetHorizontalAnchorParent>("HorizontalAnchorParent")
            .WithDefault(hpLeft)
            .Layout(),
        Property<&T::VerticalAnchorSelf, &T::SetVerticalAnchorSelf>("VerticalAnchorSelf")
            .WithDefault(vpBottom)
            .Layout(),
        Property<&T::VerticalAnchorParent, &T::SetVerticalAnchorParent>("VerticalAnchorParent")
            .WithDefault(vpBottom)
            .Layout(),
        Property<&T::Culling, &T::SetCulling>("Culling").WithDefault(false),
        Property<&T::ClipChildren, &T::SetClipChildren>("ClipChildren").WithDefault(false),
        Property<&T::CustomTheme, &T::SetCustomTheme>("CustomTheme"),
        Property<&T::TooltipControl, &T::SetTooltipControl>("TooltipControl"),
        Property<&T::EditorSelectOnHover, &T::SetEditorSelectOnHover>("EditorSelectOnHover").WithDefault(true),
        SubComponentProperty<&T::FBorder>("Border").Layout(),
        ColorProperty<&T::BorderColor, &T::SetBorderColor>("BorderColorPersistent").Layout(),
        VectorProperty<&T::Translation, &T::SetTranslation>("TranslationPersistent").Layout(),
    });
    return description;
}

// The control observes itself, so that the notice of its own freeing leads through SelfFreed to
// Destroying. The other two observers ask for a redraw when the theme or the tooltip control is
// freed.
TTarnUserInterface::TTarnUserInterface()
    : FSelfObserver(this, Bind<&TTarnUserInterface::SelfFreed>(this)),
      FCustomTheme(nullptr, Bind<&TTarnUserInterface::ReferenceFreed>(this)),
      FTooltipControl(nullptr, Bind<&TTarnUserInterface::ReferenceFreed>(this))
{
    // Callers edit the border in place through Border(), where no setter could notice the change.
    FBorder.OnChange = [this](TBorder&) { VisibleChange(chRectangle); };
}

TTarnUserInterface::~TTarnUserInterface()
{
    // Destroying needs FList, FControls and the observers, which are gone by the time the base
    // destructor runs. If a descendant's destructor has already begun the destruction, Destroying
    // is not called again.
    BeginDestruction();
}

void TTarnUserInterface::Destroying()
{
    // This only warns; the destruction goes on.
    if (!FProcessingEvent.empty())
        WritelnWarning("",
                       "Component \"{}\" (class \"{}\") is being destroyed while processing its own event \"{}\". This "
                       "can lead to undefined behavior and crashes. Defer destroying it to later, e.g. with "
                       "ApplicationProperties.FreeDelayed.",
                       Name(), ClassName(), FProcessingEvent);

    if (FGLInitialized)
        GLContextClose();
    // A parent does not own its children, so a control that goes first has to take itself out of
    // the parent's list.
    if (FList)
        FList->Remove(*this);
    // Detaches the children without freeing them. It happens while FControls, the list their FList
    // refers to, still exists.
    FControls.Clear();

    // A descendant may own what these watch, and must not hear of its going while half destroyed.
    FCustomTheme = nullptr;
    FTooltipControl = nullptr;
}

void TTarnUserInterface::InternalSetContainer(TTarnContainer* container)
{
    FContainer = container;
    // Sizes worked out for the previous container must not be used in the new one, so they are
    // dropped before the children are told.
    FSizeFromChildren.reset();
    InternalForgetRectangles();
    FControls.SetContainer(container);
}

void TTarnUserInterface::MoveToFront()
{
    // The list runs from back to front, so the last index is the front: with four siblings, a
    // control at index 1 is moved to 3. IndexOf has a value here because FList is the list that
    // holds this control.
    if (FList)
        FList->Move(FList->IndexOf(*this).value(), FList->Count() - 1);
}

void TTarnUserInterface::SetExists(bool value)
{
    // Change already passes chExists up to the parent, but that flag does not reset
    // FSizeFromChildren. The second report, chChildrenExists, does, so a parent sized to its
    // children is measured again.
    if (Change(FExists, value, chExists) && Parent())
        Parent()->VisibleChange(chChildrenExists);
}

bool TTarnUserInterface::ExistsInRoot() const
{
    // One ancestor that does not exist is enough for false. A control without a parent counts as
    // the root, whether or not it has a container.
    return FExists && (!Parent() || Parent()->ExistsInRoot());
}

std::string TTarnUserInterface::DebugName() const
{
    return Name().empty() ? FormatDot("<unnamed> ({})", ClassName()) : FormatDot("\"{}\" ({})", Name(), ClassName());
}

void TTarnUserInterface::VisibleChange(TTarnUserInterfaceChanges changes, bool changeInitiatedByChildren)
{
    // The epoch is shared by all controls, so even a change of cursor makes every remembered
    // rectangle stale.
    InternalForgetRectangles();
    if (changes.Intersects({chRectangle, chChildren, chChildrenExists}))
        FSizeFromChildren.reset();

    // The climb below repeats this call at each level. In a container, a change to a grandchild of
    // a top-level control is reported three times, first with `changeInitiatedByChildren` as given
    // and then twice with true.
    if (FContainer)
        FContainer->ControlsVisibleChange(changes, changeInitiatedByChildren);
    if (OnVisibleChange) {
        const TObserver<TTarnUserInterface> alive(this);
        Call(OnVisibleChange, *this, changes, changeInitiatedByChildren);
        // Parent() reads a field of this control, so the climb has to end here if the handler
        // destroyed it.
        if (!alive)
            return;
    }
    if (Parent())
        Parent()->VisibleChange(changes, true);
}

void TTarnUserInterface::SetCulling(bool value)
{
    // Turning culling off makes the control visible at once; turning it on leaves the state as it
    // was. This comes before Change so that handlers already see the result.
    FVisible = FVisible || !value;
    Change(FCulling, value, chRender);
}

TTarnTheme* TTarnUserInterface::CustomTheme() const
{
    return FCustomTheme;
}

void TTarnUserInterface::SetCustomTheme(TTarnTheme* value)
{
    if (value == CustomTheme())
        return;
    FCustomTheme = value;
    VisibleChange(chRender);
}

TTarnTheme& TTarnUserInterface::Theme() const
{
    // The observer becomes null when the custom theme is freed, and the control then falls back to
    // the global theme.
    return FCustomTheme ? *FCustomTheme : tarn::Theme();
}

void TTarnUserInterface::SetTooltipControl(TTarnUserInterface* value)
{
    if (value == TooltipControl())
        return;
    FTooltipControl = value;
    VisibleChange(chRender);
}

void TTarnUserInterface::InternalSetTooltipExists(bool value)
{
    // SetExists ignores a value that is already set, so repeated calls cause no further reports.
    if (FTooltipControl)
        FTooltipControl->SetExists(value);
}

bool TTarnUserInterface::Press(const TInputPressRelease& event)
{
    // True can also mean that the control is gone, so an override that gets true from here must
    // return without touching its members.
    return Handle(OnPress, *this, event);
}

bool TTarnUserInterface::Release(const TInputPressRelease& event)
{
    return Handle(OnRelease, *this, event);
}

bool TTarnUserInterface::Motion(const TInputMotion& event)
{
    return Handle(OnMotion, *this, event);
}

bool TTarnUserInterface::SensorRotation(double, double, double, double, float)
{
    return false;
}

bool TTarnUserInterface::SensorTranslation(double, double, double, double, float)
{
    return false;
}

void TTarnUserInterface::Update(float secondsPassed, bool& handleInput)
{
    // `handleInput` goes to the handler by reference, so the handler can clear it for the controls
    // behind.
    Call(OnUpdate, *this, secondsPassed, handleInput);
}

void TTarnUserInterface::SetFocused(bool value)
{
    // The new value is stored before the comparison, so the enter and leave handlers find
    // Focused() up to date. Setting true twice raises one enter event.
    if (std::exchange(FFocused, value) == value)
        return;
    if (value)
        DoInternalMouseEnter();
    else
        DoInternalMouseLeave();
}

void TTarnUserInterface::DoInternalMouseEnter()
{
    Call(OnInternalMouseEnter, *this);
}

void TTarnUserInterface::DoInternalMouseLeave()
{
    Call(OnInternalMouseLeave, *this);
}

void TTarnUserInterface::CustomSerialization(TSerializationProcess& process)
{
    TTarnComponent::CustomSerialization(process);
    // The children are listed from back to front, which suits a reader that adds each one with
    // InsertFront.
    process.ReadWriteComponents<TTarnUserInterface>(
        "Children", {FControls.begin(), FControls.end()}, [this](TTarnUserInterface& child) { InsertFront(child); },
        [this](TTarnUserInterface& child) { RemoveControl(child); });

    // Zero stands for "not given" and leaves Translation alone. If Translation is (0, 5) at this
    // point, a horizontal delta of 10 makes it (10, 5).
    TVector2 oldTranslation;
    process.ReadWriteSingle("HorizontalAnchorDelta", oldTranslation.X, false);
    process.ReadWriteSingle("VerticalAnchorDelta", oldTranslation.Y, false);
    if (oldTranslation.X != 0)
        SetHorizontalAnchorDelta(oldTranslation.X);
    if (oldTranslation.Y != 0)
        SetVerticalAnchorDelta(oldTranslation.Y);
}

void TTarnUserInterface::Loaded()
{
    if (FLeft != 0)
        WritelnWarning("", "Left is deprecated (on TTarnUserInterface \"{}\"). Instead: Add it to Translation.X",
                       Name());
    if (FBottom != 0)
        WritelnWarning("", "Bottom is deprecated (on TTarnUserInterface \"{}\"). Instead: Add it to Translation.Y",
                       Name());
}

// Every obstacle is collected, even one that another overrides, since removing the first would
// leave the next in force. With FullSize on and WidthFraction at 0.5, both directions are
// forbidden and two reasons are given.
TEditorResize TTarnUserInterface::EditorAllowResize() const
{
    TEditorResize resize;
    if (FAutoSizeToChildren)
        resize.Forbid(true, true, "Turn off \"AutoSizeToChildren\" to change size.");
    if (FFullSize)
        resize.Forbid(true, true, "Turn off \"FullSize\" to change size.");
    if (FWidthFraction != 0)
        resize.Forbid(true, false, "Set \"WidthFraction\" to 0 to be able to freely change \"Width\".");
    if (FHeightFraction != 0)
        resize.Forbid(false, true, "Set \"HeightFraction\" to 0 to be able to freely change \"Height\".");
    return resize;
}

void TTarnUserInterface::DesignerInfo(std::vector<std::string>& lines) const
{
    const TFloatRectangle rect = RenderRectWithBorder();
    if (rect.IsEmpty()) {
        lines.push_back("Size: Empty");
        return;
    }

    // This line is in units, the next in pixels: at a UI scale of 2, a width of 100 here appears
    // as 200 below.
    lines.push_back(FormatDot("Effective size: {:.2f} x {:.2f}", EffectiveWidth(), EffectiveHeight()));
    lines.push_back(FormatDot("Render rectangle (scaled and with anchors):\n"
                              "  Left x Bottom: {:.2f} x {:.2f}\n"
                              "  Size: {:.2f} x {:.2f}",
                              rect.Left, rect.Bottom, rect.Width, rect.Height));
    if (const TEditorResize resize = EditorAllowResize(); !resize.Width || !resize.Height)
        lines.push_back("Cannot be resized at design-time because of:\n" + resize.Reason);
}

void TTarnUserInterface::DesignerWarnings(std::vector<std::string>& lines) const
{
    // The child is taken with its border but the parent without, so a child that reaches over the
    // parent's border is reported too. A top-level control has no parent to compare with and gets
    // no warning.
    if (Parent() && !Parent()->RenderRect().Contains(RenderRectWithBorder()))
        lines.push_back(
            "The rectangle occupied by this control is outside of the parent rectangle. The events (like "
            "mouse clicks) may not reach this control. You must always fit child control inside the parent.");
}

} // namespace tarn
