#include "viewer/EventsHandler.h"

#include "base/Errors.h"
#include "base/text/Format.h"
#include "viewer/MenuCommands.h"
#include "viewer/Viewer.h"
#include "window/menu/MenuItem.h"
#include "x3d/load/ModelFormat.h"

namespace tarn {

TEventsHandler::TEventsHandler(TViewer& viewer) : FViewer(viewer)
{
    for (const auto& menu : {FileMenuCommands(), ViewMenuCommands(), NavigationMenuCommands(), AnimationMenuCommands(),
                             EditMenuCommands(), ClipboardMenuCommands(), ScreenMenuCommands(), HelpMenuCommands()})
        for (const TMenuCommand& command : menu)
            if (!FCommands.emplace(command.Item, command.Run).second)
                throw EInternalError(FormatDot("Menu item {} has two commands", command.Item));
}

void TEventsHandler::MenuClick(TMenuItem& item)
{
    RunCommand(item.IntData);
    FViewer.Scene.VisibleChangeHere({TVisibleChange::vcVisibleGeometry, TVisibleChange::vcVisibleNonGeometry});
}

void TEventsHandler::RunCommand(int item)
{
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

} // namespace tarn
