/*
 * Carries the display settings between the configuration, the running program and the menus.
 * Loading puts the values to work at once, and saving collects them again, some from this object
 * and some from the engine that holds them. The setters keep a choice here and pass it to the
 * render options, while ApplyTo brings the viewport its share. Radio menus take the number of the
 * current value as the selected item, so the order of the captions is the order of the values.
 */
#include "viewer/DisplayOptions.h"

#include "audio/RepoSoundEngine.h"
#include "base/ApplicationProperties.h"
#include "base/config/Config.h"
#include "base/url/Download.h"
#include "glbase/RenderOptions.h"
#include "math/ConfigValues.h"
#include "viewport/Viewport.h"
#include "window/Window.h"
#include "window/menu/MenuItem.h"

#include <algorithm>

namespace tarn {

using enum TRenderingMode;
using enum TWireframeEffect;

// The place of a row is the number of its mode, for SetFillMode and the menu alike, so a row that
// moves changes what a number means. The last field is true for the two modes that draw only
// wires, so that the background is drawn in the same way.
const std::array<TFillModeInfo, FillModesCount> FillModes{{
    {"Normal", rmFull, weNormal, {0, 0, 0}, false},
    {"Tel Kafes", rmFull, weWireframeOnly, {0, 0, 0}, true},
    {"Katı Tel Kafes", rmFull, weSolidWireframe, {1, 1, 1}, false},
    {"Normal ve Siluet", rmFull, weSilhouette, {1, 1, 1}, false},
    {"Katı Şekil", rmSolidColor, weNormal, {0, 0, 0}, false},
    {"Tel Kafes (Tek Renk)", rmSolidColor, weWireframeOnly, {1, 1, 1}, true},
    {"Katı Tel Kafes (Tek Renk)", rmSolidColor, weSolidWireframe, {0, 0, 0}, false},
    {"Normal ve Siluet (Tek Renk)", rmSolidColor, weSilhouette, {0, 0, 0}, false},
    {"Siluet ve Sınır Kenarları", rmFull, weNormal, {0, 0, 0}, false},
}};

namespace {

// Loading and saving share these keys. They are also the names in the users' saved settings: after
// a renaming, the value under the old key is no longer read.
constexpr std::string_view BGColorKey = "video_options/default_background_color";
constexpr std::string_view AntiAliasingKey = "video_options/anti_aliasing";
constexpr std::string_view InitialShowBBoxKey = "video_options/initial_show_bbox";
constexpr std::string_view InitialShowStatusKey = "video_options/initial_show_status";
constexpr std::string_view LimitFPSKey = "video_options/limit_fps";
constexpr std::string_view NetworkKey = "network";
constexpr std::string_view SoundKey = "sound/enabled";
constexpr std::string_view SoundDeviceKey = "sound/device";
constexpr float DefaultLimitFPS = 120;

// The highest number that loading accepts; an enumerator added after this one would be refused
// until this follows.
constexpr int AntiAliasingLast = static_cast<int>(TAntiAliasing::aa16SamplesNicer);

/// Radio groups of this kind start at the current value, and check themselves.
void AppendRadios(TMenu& menu, const std::vector<std::string>& captions, int base, int selected)
{
    menu.AppendRadioGroup(captions, base, selected, true);
}

} // namespace

void TDisplayOptions::LoadFromConfig(const TTarnConfig& config, TTarnWindow& window)
{
    BGColor = GetVector4(config, BGColorKey, DefaultBGColor);
    // A value that names no anti-aliasing is one the program did not write; it is left out.
    if (const int32_t antiAliasing = config.GetValue<int32_t>(AntiAliasingKey, 0);
        antiAliasing >= 0 && antiAliasing <= AntiAliasingLast) {
        // A number out of range leaves both this field and the window as they were, and the next
        // save writes the field's value in its place.
        AntiAliasing = static_cast<TAntiAliasing>(antiAliasing);
        window.SetAntiAliasing(AntiAliasing);
    }
    InitialShowBBox = config.GetValue(InitialShowBBoxKey, true);
    InitialShowStatus = config.GetValue(InitialShowStatusKey, true);
    // The limit lives in the application's properties and not in this object. SaveToConfig reads
    // it from there, so a change made elsewhere in the program is saved too.
    ApplicationProperties().LimitFPS = static_cast<float>(config.GetFloat(LimitFPSKey, DefaultLimitFPS));
    LoadNetworkFromConfig(config);
    // The initial values are what gets saved; these two are for the current run, so switching them
    // does not change how the next run starts.
    ShowBBox = InitialShowBBox;
    ShowStatus = InitialShowStatus;
}

void TDisplayOptions::LoadNetworkFromConfig(const TTarnConfig& config)
{
    // Needs no window, unlike LoadFromConfig, so it can also be called alone.
    EnableBlockingDownloads = config.GetValue(NetworkKey, false);
}

void TDisplayOptions::LoadSoundFromConfig(const TTarnConfig& config)
{
    // The sound engine itself holds these two settings. SaveToConfig leaves them out; each has a
    // method of its own that saves it.
    SoundEngine().SetEnabled(config.GetValue(SoundKey, true));
    SoundEngine().SetDevice(config.GetValue(SoundDeviceKey, ""));
}

void TDisplayOptions::SaveSoundEnabledToConfig(TTarnConfig& config)
{
    config.SetDeleteValue(SoundKey, SoundEngine().Enabled(), true);
}

void TDisplayOptions::SaveSoundDeviceToConfig(TTarnConfig& config)
{
    config.SetDeleteValue(SoundDeviceKey, SoundEngine().Device(), "");
}

void TDisplayOptions::SaveToConfig(TTarnConfig& config) const
{
    // The defaults given here are those that loading falls back on. They have to change together,
    // or a setting left at its default would come back as something else.
    SetDeleteVector4(config, BGColorKey, BGColor, DefaultBGColor);
    config.SetDeleteValue(AntiAliasingKey, static_cast<int32_t>(AntiAliasing), 0);
    config.SetDeleteValue(InitialShowBBoxKey, InitialShowBBox, true);
    config.SetDeleteValue(InitialShowStatusKey, InitialShowStatus, true);
    config.SetDeleteFloat(LimitFPSKey, ApplicationProperties().LimitFPS, DefaultLimitFPS);
    config.SetDeleteValue(NetworkKey, EnableBlockingDownloads, false);
}

void TDisplayOptions::SetFillMode(size_t mode, TTarnRenderOptions& options)
{
    FFillMode = mode;
    // This mode sets none of the options, so they keep what the mode before gave them; only the
    // number of the mode changes.
    if (mode == FillModeSilhouetteAndBorderEdges)
        return;
    const TFillModeInfo& info = FillModes.at(mode);
    options.SetWireframeEffect(info.WireframeEffect);
    options.SetWireframeColor(info.WireframeColor);
    options.SetMode(info.Mode);
}

void TDisplayOptions::ApplyTo(TTarnViewport& viewport) const
{
    viewport.ShadowVolumes = ShadowVolumesEnabled;
    viewport.ShadowVolumesRender = DrawShadowVolumes;
    // SetFillMode has only the render options at hand, so the background follows a new mode when
    // this is next called.
    viewport.BackgroundWireframe = FillModes[FFillMode].BackgroundWireframe;
}

void TDisplayOptions::SetMinificationFilter(TAutoMinificationFilter value, TTarnRenderOptions& options)
{
    // Kept here as well as in the options, since the menu takes its selected item from this field.
    FMinificationFilter = value;
    options.SetMinificationFilter(value);
}

void TDisplayOptions::SetMagnificationFilter(TAutoMagnificationFilter value, TTarnRenderOptions& options)
{
    FMagnificationFilter = value;
    options.SetMagnificationFilter(value);
}

void TDisplayOptions::MenuAppendFillModes(TMenu& menu, int base)
{
    std::vector<std::string> captions;
    captions.reserve(std::size(FillModes));
    for (const TFillModeInfo& info : FillModes)
        captions.emplace_back(info.Name);
    TMenuItemRadioGroup& group = *menu.AppendRadioGroup(captions, base, static_cast<int>(FFillMode), true);
    // The items are kept so that they can be reached after the menu is built. The copy does not
    // check for room: FillModesMenu needs a place for each row of FillModes.
    std::ranges::copy(group.Items(), FillModesMenu.begin());
}

void TDisplayOptions::MenuAppendMinificationFilters(TMenu& menu, int base) const
{
    // The captions follow the numbers of the enumerators; one added or moved in the enumeration
    // needs the same change here, or the menu would name the wrong filter.
    AppendRadios(menu,
                 {"En Yakın (En Hızlı)", "Doğrusal", "En Yakın Piksel ve En Yakın Mipmap",
                  "En Yakın Piksel ve Doğrusal Mipmap", "Doğrusal Piksel ve En Yakın Mipmap",
                  "Doğrusal Piksel ve Doğrusal Mipmap (Üç Doğrusal; En İyi Kalite)"},
                 base, static_cast<int>(FMinificationFilter));
}

void TDisplayOptions::MenuAppendMagnificationFilters(TMenu& menu, int base) const
{
    AppendRadios(menu, {"En Yakın (En Hızlı)", "Doğrusal (En İyi Kalite)"}, base,
                 static_cast<int>(FMagnificationFilter));
}

void TDisplayOptions::MenuAppendAntiAliasing(TMenu& menu, int base, const TTarnWindow& window) const
{
    // The selected item comes from the window and not from the AntiAliasing field, so the menu
    // shows what the window has now. A setting with number 3 selects the fourth caption, "4 örnek
    // (daha hızlı)".
    AppendRadios(menu,
                 {"Yok", "2 örnek (daha hızlı)", "2 örnek (daha güzel)", "4 örnek (daha hızlı)", "4 örnek (daha güzel)",
                  "8 örnek (daha hızlı) (yalnız yeni GPU'lar)", "8 örnek (daha güzel) (yalnız yeni GPU'lar)",
                  "16 örnek (daha hızlı) (yalnız yeni GPU'lar)", "16 örnek (daha güzel) (yalnız yeni GPU'lar)"},
                 base, static_cast<int>(window.AntiAliasing()));
}

} // namespace tarn
