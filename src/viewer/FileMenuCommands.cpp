#include "input/Keys.h"
#include "viewer/MenuCommands.h"
#include "viewer/Viewer.h"
#include "window/Messages.h"

// The File menu: opening, reopening and saving the model, and leaving.

namespace tarn {
namespace {

void OpenFile(TViewer& viewer)
{
    viewer.EventsHandler.ClickButtonOpen();
}

std::string NiceKey(std::string_view keyString)
{
    return KeyStringToNiceStr(keyString);
}

void OpenSceneUrl(TViewer& viewer)
{
    const std::string prompt =
        "Verilen adresten (URL) 3D model aç.\n\nNot: \"http\" varsayılan olarak kapalıdır (indirmeler şimdilik "
        "bekletir ve her 3D model doku gibi ek kaynaklara başvurabilir). Açmak için \"Tercihler -> Kaynakları Ağdan "
        "İndir\" seçeneğini işaretleyin.\n\nBurada kopyalayabilir (" +
        NiceKey("\x03") + "), kesebilir (" + NiceKey("\x18") + ") ve yapıştırabilirsiniz (" + NiceKey("\x16") +
        "); örneğin adresi tarayıcınızdan kolayca yapıştırmak için.\n\nAdres (URL):";
    if (const std::optional<std::string> url = MessageInputQuery(viewer.Window, prompt, viewer.SceneUrl))
        viewer.LoadScene(*url);
}

void CloseWindow(TViewer& viewer)
{
    viewer.Window.Close();
}

void Reopen(TViewer& viewer)
{
    viewer.Reopen();
}

void SaveAs(TViewer& viewer)
{
    viewer.SaveAs();
}

constexpr TMenuCommand Commands[] = {
    {10, OpenFile}, {11, OpenSceneUrl}, {12, CloseWindow}, {15, Reopen}, {900, SaveAs},
};

} // namespace

std::span<const TMenuCommand> FileMenuCommands()
{
    return Commands;
}

} // namespace tarn
