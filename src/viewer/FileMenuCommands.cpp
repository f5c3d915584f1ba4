/*
 * Ties the numbers of the File menu's items to functions that act on the viewer. The table is
 * joined from single items and two ranges of consecutive numbers, whose commands also receive
 * their place in the range. TEventsHandler reads it through FileMenuCommands and refuses a number
 * that occurs twice. Choices that should last go through Preference, or call SavePreferences
 * themselves, while opening, saving and closing are plain commands. Prompts and dialogs return an
 * empty optional when cancelled, and the setting then stays as it was.
 */
#include "audio/RepoSoundEngine.h"
#include "base/ApplicationProperties.h"
#include "base/config/Config.h"
#include "base/text/Format.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"
#include "input/Keys.h"
#include "viewer/MenuCommands.h"
#include "viewer/NumberPrompts.h"
#include "viewer/Viewer.h"
#include "window/Messages.h"

// The File menu: opening, reopening and saving the model, and leaving.

namespace tarn {
namespace {

// Goes through the button's handler, so that the menu item and the button open files in the same
// way.
void OpenFile(TViewer& viewer)
{
    viewer.EventsHandler.ClickButtonOpen();
}

// Takes the key as the control character it types, whose code is the letter's place in the
// alphabet: 3 is Ctrl+C, 24 (hex 18) is Ctrl+X and 22 (hex 16) is Ctrl+V.
std::string NiceKey(std::string_view keyString)
{
    return KeyStringToNiceStr(keyString);
}

/// Whether an address is no name of anything: empty or blank, a protocol alone such as "file://" or "http:", or a
/// "file" URL of a host and no path.
bool NamesNothing(std::string_view address)
{
    address = Trim(address);
    // Without a protocol the text is taken as a file name, so anything but blank names something.
    if (UriProtocol(address).empty())
        return address.empty();
    std::string_view rest = UriDeleteProtocol(address);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        if (UriProtocolIs(address, "file"))
            rest.remove_prefix(std::min(rest.find('/'), rest.size()));
    }
    return Trim(rest).empty();
}

void OpenSceneUrl(TViewer& viewer)
{
    const std::string prompt =
        "Verilen adresten (URL) 3D model aç.\n\nNot: \"http\" varsayılan olarak kapalıdır (indirmeler şimdilik "
        "bekletir ve her 3D model doku gibi ek kaynaklara başvurabilir). Açmak için \"Tercihler -> Kaynakları Ağdan "
        "İndir\" seçeneğini işaretleyin.\n\nBurada kopyalayabilir (" +
        NiceKey("\x03") + "), kesebilir (" + NiceKey("\x18") + ") ve yapıştırabilirsiniz (" + NiceKey("\x16") +
        "); örneğin adresi tarayıcınızdan kolayca yapıştırmak için.\n\nAdres (URL):";
    // An address that names nothing is no model: the prompt says so and stays until there is one, or until it is
    // cancelled.
    const TInputLimits address{.Refusal = [](const std::string& answer) {
        // An empty string accepts the answer; any other text is the reason shown for refusing it.
        return NamesNothing(answer) ? std::string("Bir adres (URL) yazın.") : std::string();
    }};
    // The white space around an address, as a copy from elsewhere brings, is no part of it.
    if (const std::optional<std::string> url = MessageInputQuery(viewer.Window, prompt, viewer.SceneUrl, address))
        viewer.LoadScene(std::string(Trim(*url)));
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

/// A point or a line of size 0 would not be drawn, so sizes are above 0; the smallest are drawn at the least size
/// there is.
void ChangeSize(TViewer& viewer, std::string_view prompt, float (TTarnRenderOptions::*get)() const,
                void (TTarnRenderOptions::*set)(float))
{
    // The getter and setter come as member pointers, so that the point size and the line width
    // share one prompt and the same limits.
    TTarnRenderOptions& options = viewer.Scene.RenderOptions();
    // The answer is narrowed to float before the limit is applied, so a tiny number that becomes 0
    // as a float is still raised to 0.01. An answer of 0.5 is kept as it is.
    if (const std::optional<double> size =
            MessageInputQuery(viewer.Window, prompt, (options.*get)(), OfferedFloat((options.*get)()), {},
                              TurkishNumbersExcept(RefusedUnlessAboveZero)))
        (options.*set)(std::max(static_cast<float>(*size), 0.01f));
}

void ChangePointSize(TViewer& viewer)
{
    ChangeSize(viewer, "Nokta boyutunu değiştir:", &TTarnRenderOptions::PointSize, &TTarnRenderOptions::SetPointSize);
}

void ChangeLineWidth(TViewer& viewer)
{
    ChangeSize(viewer, "Çizgi kalınlığını değiştir:", &TTarnRenderOptions::LineWidth,
               &TTarnRenderOptions::SetLineWidth);
}

void ChangeBGColor(TViewer& viewer)
{
    if (const std::optional<TTarnColor> color = viewer.Window.ColorDialog(viewer.Display.BGColor)) {
        // Stored before the notification, which is not given the colour.
        viewer.Display.BGColor = *color;
        viewer.BGColorChanged();
    }
}

void SetLimitFPS(TViewer& viewer)
{
    // A reference to the application's own property, so the assignment below changes the limit
    // itself.
    float& limit = ApplicationProperties().LimitFPS;
    // Here 0 is a meaningful answer, so the check for sizes above 0 used by ChangeSize would not
    // do.
    const std::optional<double> answer = MessageInputQuery(
        viewer.Window,
        "Set approximate FPS (Frames Per Second) limit.\n\nSmaller values give OS and CPU some rest, to run other "
        "applications or conserve laptop battery. Your monitor has a fixed refresh rate anyway, so limiting FPS "
        "doesn't "
        "necessarily mean worse visuals (unless you set it to some really small value).\n\nThis is only an "
        "approximation of desired FPS. Usually it's quite precise, but on some systems some values may be actually "
        "capped by monitor refresh rate.\n\nSpecial value 0 means \"do not limit FPS\".",
        limit, OfferedFloat(limit), {}, TurkishNumbersExcept(RefusedSize));
    if (answer)
        limit = static_cast<float>(*answer);
}

// The switch is global to the program; the unnamed parameter is there only to match the signature
// of the table.
void ToggleDownloads(TViewer&)
{
    EnableBlockingDownloads = !EnableBlockingDownloads;
}

// Changes only what shows at the next start; ShowBBox, the state of this run, is left alone.
void ToggleInitialShowBBox(TViewer& viewer)
{
    viewer.Display.InitialShowBBox = !viewer.Display.InitialShowBBox;
}

void ToggleInitialShowStatus(TViewer& viewer)
{
    viewer.Display.InitialShowStatus = !viewer.Display.InitialShowStatus;
}

void ShowWarnings(TViewer& viewer)
{
    // Shares the button's handler, so showing the warnings from the menu also disables the button.
    viewer.EventsHandler.ClickButtonWarnings();
}

void ToggleSound(TViewer&)
{
    SoundEngine().SetEnabled(!SoundEngine().Enabled());
    // Only the on/off state is written here, not the device, which has its own command below.
    TDisplayOptions::SaveSoundEnabledToConfig(UserConfig());
}

/// A preference is kept as soon as it is chosen, so that a run that a signal ends keeps it as well.
template <void (*Choose)(TViewer& viewer)>
void Preference(TViewer& viewer)
{
    // Choose is a template argument, so each use is an ordinary function that fits the table.
    // Saving follows even a cancelled dialog, and then writes unchanged values; if Choose throws,
    // nothing is saved.
    Choose(viewer);
    viewer.SavePreferences();
}

// The number of item numbers set aside for devices, fixed at compile time, whereas the devices are
// known only at run time.
constexpr size_t SoundDevicesMax = 41;

// The numbers must match those the menu items carry, since a click is looked up by number alone.
constexpr auto Commands = JoinCommands(std::to_array<TMenuCommand>({
                                           {10, OpenFile},
                                           {11, OpenSceneUrl},
                                           {12, CloseWindow},
                                           {15, Reopen},
                                           {21, ShowWarnings},
                                           {84, Preference<ChangeBGColor>},
                                           {182, Preference<ChangePointSize>},
                                           {530, Preference<ChangeLineWidth>},
                                           {770, Preference<ToggleInitialShowBBox>},
                                           {771, Preference<ToggleInitialShowStatus>},
                                           {801, Preference<ToggleSound>},
                                           {900, SaveAs},
                                           {2000, Preference<SetLimitFPS>},
                                           {2010, Preference<ToggleDownloads>},
                                       }),
                                       CommandRange<600, 9>([](TViewer& viewer, int value) {
                                           // The place in the range is cast straight to the
                                           // enumeration, so the menu's order must follow the
                                           // enumerators' values. The choice is recorded and
                                           // applied to the window before the preferences are
                                           // saved.
                                           viewer.Display.AntiAliasing = static_cast<TAntiAliasing>(value);
                                           viewer.Window.SetAntiAliasing(viewer.Display.AntiAliasing);
                                           viewer.SavePreferences();
                                       }),
                                       CommandRange<810, SoundDevicesMax>([](TViewer& viewer, int index) {
                                           const TSoundDeviceList& devices = SoundEngine().Devices();
                                           // The range can be longer than the list of devices:
                                           // with 3 devices, indexes 0 to 2 choose one and the
                                           // rest do nothing.
                                           if (static_cast<size_t>(index) < devices.size()) {
                                               SoundEngine().SetDevice(devices[index].Name);
                                               // The choice of device goes into the configuration
                                               // before SavePreferences. Preference can't wrap this
                                               // command, because it passes on no index.
                                               TDisplayOptions::SaveSoundDeviceToConfig(UserConfig());
                                               viewer.SavePreferences();
                                           }
                                       }));

} // namespace

// The span points into a constant with static storage, so it stays valid for the whole run.
std::span<const TMenuCommand> FileMenuCommands()
{
    return Commands;
}

} // namespace tarn
