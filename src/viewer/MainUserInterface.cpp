/*
 * Builds the toolbar from a JSON design, connects its buttons to the viewer and keeps their look
 * in step with the viewer's state. The constructor does the wiring once; after that the root's
 * OnUpdate runs EveryFrame, which sees to the pictures, the warnings button, the pressed
 * navigation button, the toolbar's scale and the donate button, in that order. Changes of the
 * status and of collisions come in through SetShowStatus and SetCollisions instead. The flags
 * themselves live in the viewer, its scene and its display settings; the class remembers what it
 * last assigned and fitted, to skip work that would change nothing.
 */
#include "viewer/MainUserInterface.h"

#include "base/Errors.h"
#include "base/component/Design.h"
#include "ui/Container.h"
#include "ui/Theme.h"
#include "ui/controls/Button.h"
#include "ui/controls/ImageControl.h"
#include "ui/controls/Label.h"
#include "ui/controls/PackedGroup.h"
#include "ui/controls/RectangleControl.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerDesigns.h"
#include "viewer/ViewerImages.h"
#include "window/menu/MenuItem.h"

namespace tarn {
namespace {

// The components of the design go to the owner, so the reference returned is good for as long as
// the owner lives.
TTarnUserInterface& LoadDesign(TTarnComponent& owner)
{
    auto* root = dynamic_cast<TTarnUserInterface*>(&StringToComponent(ViewerDesigns["Toolbar.json"], owner));
    // The cast gives null when the design's root is some other kind of component; the constructor
    // needs a user interface to put into FFront.
    if (!root)
        throw EInternalError("The toolbar's design is not a user interface");
    return *root;
}

/// Moves the control under another parent, in front of its children, unless it is there already.
void EnsureParent(TTarnUserInterface& control, TTarnUserInterface& parent)
{
    if (control.Parent() == &parent)
        return;
    // A control has one parent at a time, so it leaves the old one first. One without a parent is
    // simply inserted.
    if (TTarnUserInterface* old = control.Parent())
        old->RemoveControl(control);
    parent.InsertFront(control);
}

// Changes the shared theme rather than single buttons, so other buttons that draw with that theme
// change their look as well.
void UseViewerLookForButtons()
{
    for (const auto& [kind, image] : {std::pair(TThemeImage::tiButtonNormal, TViewerImage::ButtonNormal),
                                      {TThemeImage::tiButtonPressed, TViewerImage::ButtonPressed},
                                      {TThemeImage::tiButtonFocused, TViewerImage::ButtonFocused},
                                      {TThemeImage::tiButtonDisabled, TViewerImage::ButtonDisabled}}) {
        TTarnImagePersistent& slot = Theme().GetImagePersistent(kind);
        slot.SetImage(&ViewerImage(image));
        slot.ProtectedSides().SetAllSides(2);
    }
}

// The toolbar's buttons are drawn smaller in a narrow window, but no smaller than this.
constexpr float MinToolbarScale = 0.6f;
// The margin and the padding hold at a toolbar scale of 1. SetToolbarScale multiplies both, so at
// the smallest scale of 0.6 each is 6.
constexpr float DefaultImageMargin = 10;
constexpr float DefaultPaddingHorizontal = 10;
/// From the right edge of the window to the donate button, and from it to the toolbar.
constexpr float DonateMargin = 5;

} // namespace

// The order of the members matters here: FDesign must exist before LoadDesign fills it, and the
// references below are looked up by name in the filled design. A name in the design can therefore
// not change without its counterpart here.
TMainUserInterface::TMainUserInterface(TViewer& viewer)
    : FViewer(viewer), FDesign(std::make_unique<TTarnComponent>()), FRoot(LoadDesign(*FDesign)), StatusText(viewer),
      ToolbarPanel(FDesign->FindRequiredComponent<TTarnUserInterface>("ToolbarPanel")),
      ToolbarPanelShorter(FDesign->FindRequiredComponent<TTarnUserInterface>("ToolbarPanelShorter")),
      ToolbarHorizGroup(FDesign->FindRequiredComponent<TTarnHorizontalGroup>("ToolbarHorizGroup")),
      ToolbarHorizGroupShorter(FDesign->FindRequiredComponent<TTarnHorizontalGroup>("ToolbarHorizGroupShorter")),
      ButtonOpen(FDesign->FindRequiredComponent<TTarnButton>("ButtonOpen")),
      ButtonCollisions(FDesign->FindRequiredComponent<TTarnButton>("ButtonCollisions")),
      ButtonScreenshot(FDesign->FindRequiredComponent<TTarnButton>("ButtonScreenshot")),
      ButtonAnimations(FDesign->FindRequiredComponent<TTarnButton>("ButtonAnimations")),
      ButtonWarnings(FDesign->FindRequiredComponent<TTarnButton>("ButtonWarnings")),
      ButtonDonate(FDesign->FindRequiredComponent<TTarnButton>("ButtonDonate"))
{
    UseViewerLookForButtons();
    // Each InsertFront puts its control before those already there: the status text lies at the
    // back, the toolbar over it, and the navigation display, inserted further down, over both.
    auto& controls = FViewer.Window.Controls();
    controls.InsertFront(StatusText);
    FFront.InsertFront(FRoot);
    controls.InsertFront(FFront);

    // The handlers hold references to the viewer and its events handler, not copies, so both must
    // outlive the buttons.
    TEventsHandler& events = FViewer.EventsHandler;
    ButtonOpen.OnClick = [&events](TTarnUserInterface&) { events.ClickButtonOpen(); };
    ButtonCollisions.OnClick = [&events](TTarnUserInterface&) { events.ClickButtonCollisions(); };
    // Sets only the starting look; later changes reach the button through SetCollisions.
    ButtonCollisions.SetPressed(FViewer.Scene.Collides);
    ButtonScreenshot.OnClick = [&events](TTarnUserInterface&) { events.ClickButtonScreenshot(); };
    ButtonAnimations.SetToggle(true);
    ButtonAnimations.OnClick = [&viewer](TTarnUserInterface&) { viewer.AnimationsPanel.Toggle(); };
    ButtonWarnings.OnClick = [&events](TTarnUserInterface&) { events.ClickButtonWarnings(); };
    ButtonDonate.OnClick = [&events](TTarnUserInterface&) { events.ClickButtonDonate(); };

    auto& navigationGroup = FDesign->FindRequiredComponent<TTarnHorizontalGroup>("NavigationButtonsGroup");
    // The index is the way of moving: button 0 gets the first value of TUserNavigationType, and so
    // on. AssignImages relies on the same order.
    for (size_t i = 0; i < NavigationButtons.size(); ++i) {
        auto& button = NavigationButtons[i];
        button = std::make_unique<TNavigationTypeButton>(static_cast<TUserNavigationType>(i));
        button->OnClick = [&events, type = button->NavigationType()](TTarnUserInterface&) {
            events.ClickNavigationTypeButton(type);
        };
        navigationGroup.InsertFront(*button);
    }
    // Must follow the loop above, because it reaches into every navigation button. It starts with
    // the single-size pictures; the first frame changes to the doubled ones if the scale asks for
    // them.
    AssignImages(false);
    // The viewer's flags are not made yet, and there are no warnings before the first model.
    ButtonWarnings.SetExists(false);
    UpdateStatusToolbarVisible();

    NavigationUi = std::make_unique<TNavigationUi>(
        FViewer.MainViewport, FDesign->FindRequiredComponent<TTarnRectangleControl>("LabelMoveSpeedContainer"),
        FDesign->FindRequiredComponent<TTarnLabel>("LabelMoveSpeed"));
    controls.InsertFront(*NavigationUi);
    FViewer.MainViewport.OnPress = [&events](TTarnUserInterface&, const TInputPressRelease& event, bool&) {
        events.Press(event);
    };
    // From here on the work of each frame hangs on the root, and the handler keeps a pointer to
    // this object.
    FRoot.OnUpdate = [this](TTarnUserInterface&, float, bool&) { EveryFrame(); };
    UpdateNavigationButtons();
}

// Takes out of the window and the design whatever this object owns, before the members are
// destroyed. Otherwise the window's list and the navigation group would still refer to controls
// that are gone.
TMainUserInterface::~TMainUserInterface()
{
    auto& controls = FViewer.Window.Controls();
    controls.Remove(*NavigationUi);
    controls.Remove(FFront);
    FFront.RemoveControl(FRoot);
    controls.Remove(StatusText);
    // These buttons belong to the array, not to the design, though their parent is a group of the
    // design.
    for (auto& button : NavigationButtons)
        button->Parent()->RemoveControl(*button);
}

bool TMainUserInterface::ShowStatus() const
{
    return FViewer.Display.ShowStatus;
}

// The flag is kept in the viewer's display settings, so setting it there directly changes nothing
// on screen until UpdateStatusToolbarVisible runs.
void TMainUserInterface::SetShowStatus(bool value)
{
    FViewer.Display.ShowStatus = value;
    UpdateStatusToolbarVisible();
}

void TMainUserInterface::UpdateStatusToolbarVisible()
{
    // Gives three cases: the status shown brings the full toolbar, the status hidden brings the
    // shorter one, and a screenshot hides both, whatever the flag says. It has to be called again
    // when a screenshot begins or ends, as nothing here watches for that.
    const bool screenShot = FViewer.ScreenShots.MakingScreenShot();
    const bool full = ShowStatus() && !screenShot;
    ToolbarPanel.SetExists(full);
    StatusText.SetExists(full);
    ButtonDonate.SetExists(full && DonateFits());
    ToolbarPanelShorter.SetExists(!ShowStatus() && !screenShot);
    // Hidden with the toolbar, the warnings button waits at the top right; back, it follows the animations button.
    EnsureParent(ButtonWarnings, ShowStatus() ? ToolbarHorizGroup : ToolbarHorizGroupShorter);
}

// Compares the toolbar's right edge with the donate button's left one. With a root 1000 wide, a
// translation of -5 and a button 100 wide, the left edge is at 895, and a toolbar that ends at 895
// still fits.
bool TMainUserInterface::DonateFits() const
{
    // On a narrow window the toolbar reaches under the logo at the top right; the Help menu offers it still.
    const float donateLeft = FRoot.EffectiveWidth() + ButtonDonate.Translation().X - ButtonDonate.Width();
    return ToolbarHorizGroup.EffectiveRect().Right() <= donateLeft;
}

void TMainUserInterface::UpdateButtonWarnings()
{
    const size_t count = FViewer.SceneWarnings.Count();
    ButtonWarnings.SetCaption(FViewer.SceneWarnings.Caption());
    // Two conditions must hold: the viewer's flag allows the button, and there is at least one
    // warning. The caption is set even while the button stays hidden.
    ButtonWarnings.SetExists(FViewer.ButtonWarningsEnabled && count != 0);
    // A new caption or a button that comes or goes changes the layout, so the container is told to
    // resize. A closed window is left alone.
    if (!FViewer.Window.Closed())
        FViewer.Window.Container().EventResize();
}

// Reads the way of moving from the viewport each time, so the buttons also follow changes made
// from the menu or by keys. With untNone no button matches and all are released.
void TMainUserInterface::UpdateNavigationButtons()
{
    const TUserNavigationType current = UserNavigationType(FViewer.MainViewport.NavigationType());
    for (const auto& button : NavigationButtons)
        button->SetPressed(button->NavigationType() == current);
}

void TMainUserInterface::SetCollisions(bool value, bool updateMenuItem)
{
    TTarnScene& scene = FViewer.Scene;
    // Nothing is done for a value already set, so the button and the menu item are touched only on
    // a real change.
    if (scene.Collides == value)
        return;
    scene.Collides = value;
    ButtonCollisions.SetPressed(value);
    // The menu item is null until the menu is made. A caller whose menu item has already checked
    // itself passes false for updateMenuItem.
    if (updateMenuItem && FViewer.MenuItems.Collisions)
        FViewer.MenuItems.Collisions->SetChecked(value);
    // Asks for precise collisions only when the scene has no octree for them yet; turning
    // collisions off and on again reuses the one there is.
    if (value && !scene.InternalOctreeCollisions())
        scene.SetPreciseCollisions(true);
}

// An empty FImagesDoubled equals neither true nor false, so the first call goes through. During a
// screenshot it stays as it was, and a later frame does the work.
void TMainUserInterface::AssignImages(bool doubled)
{
    // Screenshots show neither toolbar, and reading the pictures would take longer than drawing a small model.
    if (FImagesDoubled == doubled || FViewer.ScreenShots.MakingScreenShot())
        return;
    FImagesDoubled = doubled;
    // A doubled picture is drawn at half its size, so it takes the same room with finer detail. At
    // a toolbar scale of 0.8 its image scale is 0.5 * 0.8 = 0.4.
    const float imageScale = doubled ? 0.5f : 1;
    const auto give = [&](TTarnButton& button, TViewerImage image) {
        button.Image().SetImage(&ViewerImage(image, doubled));
        button.SetImageScale(imageScale * FToolbarScale);
    };
    give(ButtonOpen, TViewerImage::Open);
    give(ButtonScreenshot, TViewerImage::Screenshot);
    give(ButtonAnimations, TViewerImage::Animations);
    give(ButtonWarnings, TViewerImage::Warning_icon);
    // In the order of TUserNavigationType, since the loop below uses one index for the button and
    // its picture.
    constexpr TViewerImage navigationImages[] = {TViewerImage::Examine, TViewerImage::Fly, TViewerImage::Walk,
                                                 TViewerImage::Nav2d};
    for (size_t i = 0; i < NavigationButtons.size(); ++i) {
        TNavigationTypeButton& button = *NavigationButtons[i];
        give(button, navigationImages[i]);
        const TViewerImage tooltip = button.NavigationType() == TUserNavigationType::untExamine
                                         ? TViewerImage::Examine_tooltip
                                         : TViewerImage::Walk_fly_tooltip;
        button.ImageTooltip.SetImage(&ViewerImage(tooltip, doubled));
        button.ImageTooltipArrow.SetImage(&ViewerImage(TViewerImage::TooltipArrow, doubled));
        button.TooltipImagesDoubled = doubled;
    }
    const TTarnImage& logo = ViewerImage(TViewerImage::Tarn_game_engine_icon, doubled);
    // The donate button has a background of its own for each state; all four get the logo, so it
    // looks the same pressed, focused or disabled.
    for (TTarnImagePersistent* look :
         {&ButtonDonate.CustomBackgroundNormal(), &ButtonDonate.CustomBackgroundPressed(),
          &ButtonDonate.CustomBackgroundFocused(), &ButtonDonate.CustomBackgroundDisabled()})
        look->SetImage(&logo);
    auto& heart = FDesign->FindRequiredComponent<TTarnImageControl>("ImageDonate");
    heart.Content().SetImage(&ViewerImage(TViewerImage::Donate_heart, doubled));
    // Stretched to a fixed 256 by 243, so the heart keeps its size whichever picture is chosen.
    heart.SetStretch(true);
    heart.SetWidth(256);
    heart.SetHeight(243);
    FDesign->FindRequiredComponent<TTarnImageControl>("ToolbarBackground")
        .Content()
        .SetImage(&ViewerImage(TViewerImage::Panel));
}

// The donate button is left out: it keeps its size, and FitToolbar measures the room beside it.
std::vector<TTarnButton*> TMainUserInterface::ToolbarButtons() const
{
    std::vector<TTarnButton*> buttons{&ButtonOpen, &ButtonCollisions, &ButtonScreenshot, &ButtonAnimations,
                                      &ButtonWarnings};
    for (const auto& button : NavigationButtons)
        buttons.push_back(button.get());
    return buttons;
}

void TMainUserInterface::SetToolbarScale(float scale)
{
    FToolbarScale = scale;
    // Must agree with the factor in AssignImages, or the pictures would change size when the
    // toolbar is fitted. Before the first pictures are given it counts them as single.
    const float imageScale = FImagesDoubled.value_or(false) ? 0.5f : 1;
    for (TTarnButton* button : ToolbarButtons()) {
        button->SetFontScale(scale);
        // The collisions button has no image, only the room of one.
        button->SetImageScale(button == &ButtonCollisions ? scale : imageScale * scale);
        button->SetImageMargin(DefaultImageMargin * scale);
        button->SetPaddingHorizontal(DefaultPaddingHorizontal * scale);
    }
}

void TMainUserInterface::FitToolbar()
{
    // A hidden toolbar is not fitted; the next frame that shows it does so.
    if (!ToolbarPanel.Exists())
        return;
    // The donate button keeps its place at the top right, with the margin it has from the window's edge.
    const float room = FRoot.EffectiveWidth() - ButtonDonate.EffectiveWidth() - DonateMargin;
    // Nothing to do while both the room and the width are those of the last fit. A new caption on
    // a button changes the width and so brings a new fit.
    if (room == FFittedRoom && ToolbarHorizGroup.EffectiveWidth() == FFittedWidth)
        return;
    // Starts from full size each time, so that the buttons grow again when the window widens.
    SetToolbarScale(1);
    // Tries 0.95, 0.9 and so on until the toolbar fits or the limit is reached. Step 9 would give
    // 0.55, which is raised to 0.6 and ends the loop. It relies on EffectiveWidth answering for
    // the new scale at once.
    for (int step = 1; ToolbarHorizGroup.EffectiveWidth() > room && FToolbarScale > MinToolbarScale; ++step)
        SetToolbarScale(std::max(1 - 0.05f * static_cast<float>(step), MinToolbarScale));
    // Remembered even when the toolbar is still too wide at the smallest scale, so the steps are
    // not repeated every frame.
    FFittedRoom = room;
    FFittedWidth = ToolbarHorizGroup.EffectiveWidth();
}

void TMainUserInterface::EveryFrame()
{
    // Comes before FitToolbar, which has to measure buttons that already have their pictures and
    // captions.
    AssignImages(FRoot.UIScale() >= 1.5f);
    // Once a frame, however many warnings came since the last.
    if (FViewer.SceneWarnings.TakeChanged())
        UpdateButtonWarnings();
    UpdateNavigationButtons();
    // The window or the buttons may have changed their size: first the buttons shrink, and when even that is not
    // enough, the donate button goes.
    FitToolbar();
    // Decided after the fitting, as DonateFits reads the toolbar's final width.
    ButtonDonate.SetExists(ToolbarPanel.Exists() && DonateFits());
}

} // namespace tarn
