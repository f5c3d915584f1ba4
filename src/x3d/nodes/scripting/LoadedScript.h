#pragma once

#include "x3d/graph/Node.h"

namespace tarn {

/// The code of a Script node, ready to run.
class TLoadedScript {
public:
    virtual ~TLoadedScript() = default;

    /// A function that the script lacks does nothing. The value may be null.
    virtual void Execute(TX3DEventsEngine& scene, std::string_view functionName, const TX3DField* receivedValue,
                         const TX3DTime& time) = 0;
    virtual void ResetLastEventTimes() {}
};

/// Reads a TarnScript program, whose variables are the members declared on the node, or a list of compiled handlers.
/// Anything else, and any failure, gives a warning and null.
std::unique_ptr<TLoadedScript> LoadScript(TX3DNode& node, std::string_view urlEntry);

} // namespace tarn
