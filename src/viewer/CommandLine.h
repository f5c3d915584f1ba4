#pragma once

#include "viewer/ScreenShots.h"
#include "x3d/io/Encoding.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tarn {

class TParameters;
enum class TAntiAliasing;

/// The viewpoint that a model binds first: the one at `Index` among those named `Name`, or among all of them when the
/// name is empty.
struct TViewpointChoice {
    int32_t Index = 0;
    std::string Name;
};

/// What the user asked of this run.
struct TCommandLine {
    /// The model to open.
    std::optional<std::string> Url;
    /// The model as the user named it, for what the program says of it.
    std::string ModelName;
    /// Write the model to standard output, and show nothing.
    bool WriteModelMode = false;
    TX3DEncoding WriteEncoding = TX3DEncoding::xeClassic;

    /// Render these, save them and end, showing nothing.
    TScreenShotList ScreenShots;
    /// Screenshots of the command line have a transparent background.
    bool ScreenShotTransparent = false;

    /// For the first model that is loaded as models are, from the command line or later.
    std::optional<TViewpointChoice> Viewpoint;

    std::optional<TAntiAliasing> AntiAliasing;
    /// Show only the model at first: no bounding box, status text or toolbar.
    bool HideExtras = false;
    bool HideMenu = false;
};

/// The name by which the user ran this program.
std::string ProgramName();

/// Takes the viewer's options out of the parameters, after the window and the sound engine have taken theirs; those
/// that are switches of the engine are set at once. Gives none when an option such as --help has done all that this
/// run is for. Throws `EInvalidParams`.
std::optional<TCommandLine> ParseCommandLine(TParameters& parameters);

} // namespace tarn
