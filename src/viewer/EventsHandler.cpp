/*
 * Gathers the commands of ten lists into one table when constructed, and turns each callback into
 * calls on the viewer. A menu click goes from the item's number through RunCommand to a static
 * function, and then asks for a redraw; the buttons reach the viewer or its parts directly.
 * Callbacks such as GeometryChanged and HeadlightOnChanged go the other way and bring the
 * selection or the interface in line with the scene. The viewer is held by reference, so it must
 * outlive the handler.
 */
#include "viewer/EventsHandler.h"

#include "base/Errors.h"
#include "base/WebAddresses.h"
#include "base/os/Process.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "base/url/Uri.h"
#include "input/KeysPressed.h"
#include "viewer/AxisViews.h"
#include "viewer/MainMenu.h"
#include "viewer/MenuCommands.h"
#include "viewer/NavigationTypes.h"
#include "viewer/Viewer.h"
#include "window/menu/MenuItem.h"
#include "x3d/load/ModelFormat.h"

namespace tarn {

TEventsHandler::TEventsHandler(TViewer& viewer) : FViewer(viewer)
{
    // emplace leaves an existing key alone and reports false, so a number used in two lists, or
    // twice in one, stops construction instead of leaving a command that can't be reached.
    for (const auto& menu : {FileMenuCommands(), ViewMenuCommands(), NavigationMenuCommands(), ViewpointsMenuCommands(),
                             AnimationMenuCommands(), EditMenuCommands(), ClipboardMenuCommands(), ScreenMenuCommands(),
                             HelpMenuCommands(), SelectionCommands()})
        for (const TMenuCommand& command : menu)
            if (!FCommands.emplace(command.Item, command.Run).second)
                throw EInternalError(FormatDot("Menu item {} has two commands", command.Item));
}

void TEventsHandler::MenuClick(TMenuItem& item)
{
    RunCommand(item.IntData);
    // After the command, so that the redraw shows its result; a command that throws skips it.
    FViewer.Scene.VisibleChangeHere({TVisibleChange::vcVisibleGeometry, TVisibleChange::vcVisibleNonGeometry});
}

void TEventsHandler::RunCommand(int item)
{
    // With operator[] an unknown number would insert a null function, and the call below would go
    // through it.
    const auto command = FCommands.find(item);
    if (command == FCommands.end())
        throw EInternalError(FormatDot("not impl menu item {}", item));
    command->second(FViewer);
}

void TEventsHandler::OpenRecent(const std::string& url)
{
    FViewer.LoadScene(url);
}

void TEventsHandler::ClickButtonOpen()
{
    if (const std::optional<std::string> url =
            FViewer.Window.FileDialog("Dosya Aç", FViewer.SceneUrl, true, LoadScene_FileFilters()))
        FViewer.LoadScene(*url);
}

void TEventsHandler::ClickButtonScreenshot()
{
    FViewer.ScreenShotImage("Ekran Görüntüsünü Kaydet", false);
}

void TEventsHandler::ClickButtonCollisions()
{
    FViewer.Interface.SetCollisions(!FViewer.Scene.Collides);
}

void TEventsHandler::ClickButtonWarnings()
{
    const TSceneWarnings& warnings = FViewer.SceneWarnings;
    std::string text = FormatDot("{} uyarı:\n\n", warnings.Count());
    // Trailing white space goes first, so that a warning that brings its own line end leaves no
    // blank line.
    for (const std::string& line : warnings.Lines())
        text += std::string(TrimRight(line)) + "\n";
    text += FormatDot("\nSahne adresi: \"{}\".\nBu uyarıları yeniden görmek için \"Dosya -> Sahne Uyarılarını Göster\" "
                      "menüsünü kullanın.",
                      UriDisplay(FViewer.SceneUrl));
    MessageReport(FViewer, text);
    // The flag is cleared before the button is updated, so that the update finds the new state.
    FViewer.ButtonWarningsEnabled = false;
    FViewer.Interface.UpdateButtonWarnings();
}

void TEventsHandler::ClickButtonDonate()
{
    if (!OpenUrl(DonationWebAddress))
        FViewer.Window.MessageOK("Browser not found on your system.");
}

void TEventsHandler::Press(const TInputPressRelease& event)
{
    AxisViewKeys(FViewer, event);
    if (event.IsMouseButton(TTarnMouseButton::buttonRight) &&
        FViewer.Window.Pressed().Modifiers().Contains(TModifierKey::mkCtrl)) {
        // The pointer may not have moved since the scene last changed under it.
        FViewer.MainViewport.PointingDeviceMove();
        FViewer.Selection.SelectUnderPointer(FViewer.Scene);
        UpdateSelectedEnabled(FViewer);
        FViewer.Window.Invalidate();
    }
}

void TEventsHandler::GeometryChanged(TTarnSceneCore&, bool someLocalGeometryChanged, TShape* onlyShapeChanged)
{
    if (!FViewer.Selection.Item())
        return;
    // This call can drop the selected item, which is why the selection is asked again below: the
    // enabled state is updated only when the item has gone.
    FViewer.Selection.GeometryChanged(someLocalGeometryChanged, onlyShapeChanged);
    if (!FViewer.Selection.Item())
        UpdateSelectedEnabled(FViewer);
}

void TEventsHandler::PointingDeviceSensorsChange(TTarnComponent&)
{
    FViewer.Window.Invalidate();
}

void TEventsHandler::BoundNavigationInfoChanged(TTarnComponent&)
{
    UpdateCameraUI(FViewer);
}

void TEventsHandler::HeadlightOnChanged(TTarnComponent&)
{
    // Null as long as the menu item does not exist.
    if (FViewer.MenuItems.Headlight)
        FViewer.MenuItems.Headlight->SetChecked(FViewer.Scene.HeadlightOn());
}

void TEventsHandler::AnchorFollowing(TTarnSceneCore&)
{
    FViewer.WarningsOfShownModel = FViewer.SceneWarnings.Mark();
}

void TEventsHandler::AnchorLoaded(TTarnSceneCore&, const std::string& url)
{
    FViewer.SceneShownFrom(url);
}

void TEventsHandler::ClickNavigationTypeButton(TUserNavigationType type)
{
    // The type is set for the whole list of viewports, not for the main one alone.
    SetNavigationType(FViewer.Viewports, type);
    UpdateCameraUI(FViewer);
}

} // namespace tarn
