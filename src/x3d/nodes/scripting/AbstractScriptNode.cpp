#include "x3d/nodes/scripting/AbstractScriptNode.h"

#include "base/Log.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/nodes/scripting/LoadedScript.h"

namespace tarn {

void TAbstractScriptNode::SetInitialized(bool initialized)
{
    if (initialized == Initialized())
        return;

    const TNodeRef keepAlive = this;
    if (initialized) {
        Initialize();
    } else {
        ExecuteNow("shutdown");
        FScript.reset();
    }
}

void TAbstractScriptNode::Initialize()
{
    for (const std::string& entry : Url()) {
        FScript = LoadScript(*this, entry);
        if (FScript)
            return ExecuteNow("initialize");
    }
    WritelnWarning("X3D", "Script node ignored: no supported protocol found");
}

void TAbstractScriptNode::ExecuteNow(std::string_view functionName)
{
    if (Scene())
        ExecuteScript(functionName, nullptr, Scene()->NextEventTime());
}

void TAbstractScriptNode::ExecuteScript(std::string_view functionName, const TX3DField* receivedValue,
                                        const TX3DTime& time)
{
    const TNodeRef keepAlive = this;
    if (const auto script = FScript; script && Scene())
        script->Execute(*Scene(), functionName, receivedValue, time);
}

void TAbstractScriptNode::ResetLastEventTimes()
{
    if (FScript)
        FScript->ResetLastEventTimes();
}

void TAbstractScriptNode::FieldReceived(TX3DField& field, const TX3DField& value, const TX3DTime& time)
{
    TAbstractScriptNodeFields::FieldReceived(field, value, time);
    if (&field == &FdUrl) {
        SetInitialized(false);
        SetInitialized(true);
    }
}

} // namespace tarn
