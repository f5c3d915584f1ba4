#pragma once

#include "x3d/nodes/scripting/ScriptNodeFields.h"

namespace tarn {

/// A value for one of the input events or inputOutput fields declared on it calls the function of that name.
class TScriptNode : public TScriptNodeFields {
protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override
    {
        TScriptNodeFields::EventReceived(event, value, time);
        if (event.IsInterfaceDeclaration() && event.InEvent())
            ExecuteScript(event.X3DName(), &value, time);
    }

    void FieldReceived(TX3DField& field, const TX3DField& value, const TX3DTime& time) override
    {
        TScriptNodeFields::FieldReceived(field, value, time);
        if (field.IsInterfaceDeclaration())
            ExecuteScript(field.X3DName(), &value, time);
    }
};

} // namespace tarn
