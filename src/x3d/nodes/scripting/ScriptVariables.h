#pragma once

// The bridge between the fields of a Script node and the values of TarnScript.

#include "script/ScriptValue.h"
#include "x3d/fields/Field.h"

namespace tarn {

/// A writeable value under the member's name. A type that scripts lack gives a warning, and a float that is never
/// loaded or sent.
std::unique_ptr<TTarScriptValue> X3DTarScriptCreateValue(const TX3DFieldOrEvent& member);

/// Gives a value that was made for the member the content of the field, if it is one, and marks it as not assigned.
void X3DTarScriptBeforeExecute(TTarScriptValue& value, const TX3DFieldOrEvent& member);

/// The variables that stand for the fields and output events of a node, which must outlive the list.
class TTarScriptX3DValueList {
public:
    void Add(TX3DFieldOrEvent& member);
    TTarScriptValueList Values() const;

    /// These two surround each run of a script function. The second sends what the script assigned, each variable at
    /// most once for a time stamp. A run that such an event causes leaves both to the run around it.
    void BeforeExecute();
    void AfterExecute(const TX3DTime& time);

    /// For when the scene's time goes back.
    void ResetLastEventTimes();

private:
    struct TVariable {
        std::unique_ptr<TTarScriptValue> Value;
        TX3DFieldOrEvent* Member;
        TX3DTime LastEventTime = TX3DTime::Oldest();

        void Publish(const TX3DTime& time);
    };

    std::vector<TVariable> FVariables;
    bool FInsideAfterExecute = false;
};

} // namespace tarn
