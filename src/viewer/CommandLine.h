#pragma once

#include "x3d/io/Encoding.h"

#include <optional>
#include <string>

namespace tarn {

class TParameters;

/// What the user asked of this run.
struct TCommandLine {
    /// The model to open.
    std::optional<std::string> Url;
    /// Write the model to standard output, and show nothing.
    bool WriteModelMode = false;
    TX3DEncoding WriteEncoding = TX3DEncoding::xeClassic;
};

/// Takes the viewer's options out of the parameters; those that are switches of the engine are set at once. Gives
/// none when an option such as --help has done all that this run is for. Throws `EInvalidParams`.
std::optional<TCommandLine> ParseCommandLine(TParameters& parameters);

} // namespace tarn
