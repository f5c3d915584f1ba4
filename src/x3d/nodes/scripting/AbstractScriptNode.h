#pragma once

#include "x3d/nodes/scripting/AbstractScriptNodeFields.h"

#include <optional>

namespace tarn {

class TLoadedScript;

/// A node that runs code. Its scene initializes it once it processes events, and an event on "url" initializes it anew.
class TAbstractScriptNode : public TAbstractScriptNodeFields {
public:
    bool Initialized() const { return FScript != nullptr; }
    /// Loads the first entry of "url" that can be run and calls its "initialize"; or calls "shutdown" and drops it.
    void SetInitialized(bool initialized);
    /// The first half of initializing: loads the script, whose events then wait for `RunInitialize`. A scene loads
    /// all its scripts first, so that what one sends from its "initialize" reaches another after that one's own.
    void LoadForInitialize();
    /// Calls "initialize" of a script that `LoadForInitialize` loaded, then the functions of the events that came
    /// meanwhile.
    void RunInitialize();
    /// Drops the script without its "shutdown", as when the scene goes with it.
    void Forget();

    /// Does nothing unless the node is initialized and in a scene. The value may be null.
    void ExecuteScript(std::string_view functionName, const TX3DField* receivedValue, const TX3DTime& time);
    /// For when the scene's time goes back.
    void ResetLastEventTimes();

protected:
    void FieldReceived(TX3DField& field, const TX3DField& value, const TX3DTime& time) override;

private:
    struct TWaitingEvent {
        std::string FunctionName;
        std::unique_ptr<TX3DField> Value;
        TX3DTime Time;
    };

    void ExecuteNow(std::string_view functionName);

    /// Each run shares it, because a script's events may replace the script.
    std::shared_ptr<TLoadedScript> FScript;
    /// From `LoadForInitialize` until `RunInitialize`.
    std::optional<std::vector<TWaitingEvent>> FWaiting;
};

} // namespace tarn
