/*
 * Drives the life of a script in a node: load, "initialize", events, "shutdown". `FScript` tells
 * whether a script is loaded, and an engaged `FWaiting` that its "initialize" is still due, in
 * which case `ExecuteScript` queues calls.
 */
#include "x3d/nodes/scripting/AbstractScriptNode.h"

#include "base/Log.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/nodes/scripting/LoadedScript.h"

namespace tarn {

void TAbstractScriptNode::SetInitialized(bool initialized)
{
    if (initialized == Initialized())
        return;

    // Code run below may release the last outside reference to this node.
    const TNodeRef keepAlive = this;
    if (initialized) {
        LoadForInitialize();
        RunInitialize();
    } else {
        // A script still waiting never had its "initialize", so it gets no "shutdown" either.
        if (!FWaiting)
            ExecuteNow("shutdown");
        Forget();
    }
}

void TAbstractScriptNode::LoadForInitialize()
{
    if (Initialized())
        return;
    // Each entry that cannot be run has said why.
    if (Url().empty())
        WritelnWarning("X3D", "Script node ignored: no supported protocol found");
    for (const std::string& entry : Url()) {
        FScript = LoadScript(*this, entry);
        if (FScript) {
            FWaiting.emplace();
            return;
        }
    }
}

void TAbstractScriptNode::RunInitialize()
{
    if (!FWaiting)
        return;
    const TNodeRef keepAlive = this;
    const std::vector<TWaitingEvent> waited = std::move(*FWaiting);
    // This must come before "initialize", which `ExecuteScript` would otherwise put in the queue
    // instead of running.
    FWaiting.reset();
    ExecuteNow("initialize");
    // In their order, unless "initialize" replaced or dropped the script.
    for (const TWaitingEvent& event : waited)
        ExecuteScript(event.FunctionName, event.Value.get(), event.Time);
}

void TAbstractScriptNode::Forget()
{
    FScript.reset();
    FWaiting.reset();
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
    if (FWaiting && FScript) {
        std::unique_ptr<TX3DField> value;
        // The caller's value is only lent for this call, so a queued event needs its own copy.
        if (receivedValue) {
            value = CreateField(receivedValue->Type());
            value->AssignValue(*receivedValue);
        }
        FWaiting->push_back({std::string(functionName), std::move(value), time});
        return;
    }
    // The local copy keeps the code alive while it runs, even if an event it sends resets
    // `FScript`.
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
        // Dropping the old script first is needed, as `SetInitialized(true)` does nothing while
        // one is loaded.
        SetInitialized(false);
        SetInitialized(true);
    }
}

} // namespace tarn
