#pragma once

#include "glbase/RenderEnums.h"
#include "math/Color.h"

#include <array>
#include <string_view>

namespace tarn {

class TMenu;
class TMenuItemRadio;
class TTarnConfig;
class TTarnRenderOptions;
class TTarnViewport;
class TTarnWindow;
enum class TAntiAliasing;

/// How the model is drawn: a way of filling its faces, and the colour of the lines.
struct TFillModeInfo {
    std::string_view Name;
    TRenderingMode Mode;
    TWireframeEffect WireframeEffect;
    TTarnColorRGB WireframeColor;
    bool BackgroundWireframe;
};

inline constexpr size_t FillModesCount = 9;
/// Draws only the silhouette and the border edges, through a scene of its own; it sets no render options.
inline constexpr size_t FillModeSilhouetteAndBorderEdges = 8;
extern const std::array<TFillModeInfo, FillModesCount> FillModes;

/// The display choices of the menus. Only some of them are kept in the configuration; the others start from their
/// defaults in every run.
class TDisplayOptions {
public:
    static constexpr TTarnColor DefaultBGColor{0.1f, 0.1f, 0.1f, 1};

    /// The background colour, the anti-aliasing of the window, what shows at start, the frame-rate limit and whether
    /// resources may be downloaded.
    void LoadFromConfig(const TTarnConfig& config, TTarnWindow& window);
    /// Only whether files are downloaded from the network, which a conversion needs as much as showing the model.
    static void LoadNetworkFromConfig(const TTarnConfig& config);
    /// Whether there is sound, and from which device. Loaded before the command line, which has the last word for
    /// this run; each is saved by the menu item that changes it, so that the command line's choice of the other is not
    /// kept.
    static void LoadSoundFromConfig(const TTarnConfig& config);
    static void SaveSoundEnabledToConfig(TTarnConfig& config);
    static void SaveSoundDeviceToConfig(TTarnConfig& config);
    void SaveToConfig(TTarnConfig& config) const;

    /// Sets the render options of the mode, unless it draws through its own scene.
    void SetFillMode(size_t mode, TTarnRenderOptions& options);

    /// The shadow-volume switches, and the background drawn as the fill mode draws the model.
    void ApplyTo(TTarnViewport& viewport) const;

    void SetMinificationFilter(TAutoMinificationFilter value, TTarnRenderOptions& options);
    void SetMagnificationFilter(TAutoMagnificationFilter value, TTarnRenderOptions& options);

    // The radio groups, numbered from `base`, with the current value checked.
    void MenuAppendFillModes(TMenu& menu, int base);
    void MenuAppendMinificationFilters(TMenu& menu, int base) const;
    void MenuAppendMagnificationFilters(TMenu& menu, int base) const;
    void MenuAppendAntiAliasing(TMenu& menu, int base, const TTarnWindow& window) const;

    size_t FillMode() const { return FFillMode; }
    /// The radio items of the fill modes, once the menu exists.
    std::array<TMenuItemRadio*, FillModesCount> FillModesMenu{};

    TAutoMinificationFilter MinificationFilter() const { return FMinificationFilter; }
    TAutoMagnificationFilter MagnificationFilter() const { return FMagnificationFilter; }

    TTarnColor BGColor = DefaultBGColor;
    /// The anti-aliasing kept for the next runs, which the command line may override for this one: that of the
    /// configuration, until the menu chooses another or the window cannot have it.
    TAntiAliasing AntiAliasing{};
    bool ShadowVolumesEnabled = true;
    bool DrawShadowVolumes = false;
    bool InitialShowBBox = true;
    bool InitialShowStatus = true;
    bool ShowBBox = true;
    bool ShowStatus = true;
    bool ShowFrustum = false;
    bool ShowFrustumAlwaysVisible = false;

private:
    size_t FFillMode = 0;
    TAutoMinificationFilter FMinificationFilter = TAutoMinificationFilter::minLinearMipmapLinear;
    TAutoMagnificationFilter FMagnificationFilter = TAutoMagnificationFilter::magLinear;
};

} // namespace tarn
