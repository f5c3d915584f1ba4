#pragma once

#include "x3d/nodes/scripting/AbstractScriptNodeFields.h"

namespace tarn {

class TLoadedScript;

/// A node that runs code. Its scene initializes it once it processes events, and an event on "url" initializes it anew.
class TAbstractScriptNode : public TAbstractScriptNodeFields {
public:
    bool Initialized() const { return FScript != nullptr; }
    /// Loads the first entry of "url" that can be run and calls its "initialize"; or calls "shutdown" and drops it.
    void SetInitialized(bool initialized);
    /// Drops the script without its "shutdown", as when the scene goes with it.
    void Forget() { FScript.reset(); }

    /// Does nothing unless the node is initialized and in a scene. The value may be null.
    void ExecuteScript(std::string_view functionName, const TX3DField* receivedValue, const TX3DTime& time);
    /// For when the scene's time goes back.
    void ResetLastEventTimes();

protected:
    void FieldReceived(TX3DField& field, const TX3DField& value, const TX3DTime& time) override;

private:
    void Initialize();
    void ExecuteNow(std::string_view functionName);

    /// Each run shares it, because a script's events may replace the script.
    std::shared_ptr<TLoadedScript> FScript;
};

} // namespace tarn
