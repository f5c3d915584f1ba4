/*
 * Carries values between the members of a node and the script variables named after them.
 * `VisitPairing` is the one table of supported types, which creating and copying in both
 * directions share. Around a run, `BeforeExecute` loads the fields and clears the assigned marks,
 * and `AfterExecute` publishes the variables that the script marked by assigning them.
 */
#include "x3d/nodes/scripting/ScriptVariables.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "x3d/fields/SingleFields.h"
#include "x3d/fields/SpecialFields.h"

#include <algorithm>

namespace tarn {

namespace {

// An empty tag that carries two types, from which the generic lambdas below deduce the field class
// and the script's content type.
template <class TFieldClass, class TScriptContent>
struct TPairing {
    using TField = TFieldClass;
    using TContent = TScriptContent;
};

/// Calls `visit` with the `TPairing` for a field type; false for a type that scripts lack.
template <class TVisitor>
bool VisitPairing(TFieldType type, TVisitor&& visit)
{
    // clang-format off
    switch (BaseType(type))
    {
    // Several field types share one script type: enums and longs are both 64-bit integers, floats
    // and doubles both doubles. A type added here is at once handled by creating and copying.
    case TFieldType::SFEnum: visit(TPairing<TSFEnum, int64_t>{}); return true;
    case TFieldType::SFLong: visit(TPairing<TSFLong, int64_t>{}); return true;
    case TFieldType::SFFloat: visit(TPairing<TSFFloat, double>{}); return true;
    case TFieldType::SFDouble: visit(TPairing<TSFDouble, double>{}); return true;
    case TFieldType::SFBool: visit(TPairing<TSFBool, bool>{}); return true;
    case TFieldType::SFString: visit(TPairing<TSFString, std::string>{}); return true;
    default: return false;
    }
    // clang-format on
}

void CopyFromField(TTarScriptValue& value, const TX3DField& field)
{
    const bool supported = VisitPairing(field.Type(), [&]<class TField, class T>(TPairing<TField, T>) {
        value.As<T>()->SetValue(field.As<TField>()->Value());
    });
    // Matches the float that `X3DTarScriptCreateValue` makes for an unsupported type.
    if (!supported)
        value.As<double>()->SetValue(0);
}

bool CopyToField(const TTarScriptValue& value, TX3DField& field)
{
    return VisitPairing(field.Type(), [&]<class TField, class T>(TPairing<TField, T>) {
        // The cast goes from the script's type back to what the field takes, which may be
        // narrower.
        field.As<TField>()->SetValue(static_cast<typename TField::TArgument>(value.As<T>()->Value()));
    });
}

} // namespace

std::unique_ptr<TTarScriptValue> X3DTarScriptCreateValue(const TX3DFieldOrEvent& member)
{
    std::unique_ptr<TTarScriptValue> value;
    VisitPairing(member.Type(), [&]<class TField, class T>(TPairing<TField, T>) {
        value = std::make_unique<TTarScriptScalar<T>>(true);
    });
    if (!value) {
        WritelnWarning("X3D", "Note that TarnScript is not yet suitable to process values of type {}",
                       member.X3DType());
        value = std::make_unique<TTarScriptFloat>(true);
    }

    value->Name = member.X3DName();
    return value;
}

void X3DTarScriptBeforeExecute(TTarScriptValue& value, const TX3DFieldOrEvent& member)
{
    if (const TX3DField* field = member.AsField())
        CopyFromField(value, *field);
    value.ValueAssigned = false;
}

void TTarScriptX3DValueList::TVariable::Publish(const TX3DTime& time)
{
    TX3DField* field = Member->AsField();
    // A field that is not exposed has no events, so it is set directly, without the check of the
    // time.
    if (field && !field->Exposed()) {
        CopyToField(*Value, *field);
        return;
    }

    TX3DEvent& event = field ? field->EventIn() : *Member->AsEvent();
    // The event needs a field to carry its value. For an unsupported type the copy fails and
    // nothing is sent.
    const auto carrier = CreateField(event.Type());
    if (!CopyToField(*Value, *carrier))
        return;

    // Strictly later, so that loops end: if an event sent at time 5 leads the script to assign the
    // same variable again at time 5, the second value is only logged.
    if (time > LastEventTime) {
        LastEventTime = time;
        event.SendTemporary(*carrier, time);
    } else {
        WritelnLog("X3D Script",
                   "Sending event {} from Script ignored at <= timestamp ({:.2f}, while last event was on {:.2f}). "
                   "Potential loop avoided",
                   event.X3DName(), time.Seconds, LastEventTime.Seconds);
    }
}

void TTarScriptX3DValueList::Add(TX3DFieldOrEvent& member)
{
    // The value lives on the heap, so pointers from `Values` stay valid when the vector grows.
    FVariables.push_back({X3DTarScriptCreateValue(member), &member});
}

TTarScriptValueList TTarScriptX3DValueList::Values() const
{
    TTarScriptValueList values;
    for (const TVariable& variable : FVariables)
        values.push_back(variable.Value.get());
    return values;
}

void TTarScriptX3DValueList::BeforeExecute()
{
    // Reloading during a nested run would clear the marks of variables that the outer pass has
    // still to publish.
    if (FInsideAfterExecute)
        return;
    for (TVariable& variable : FVariables)
        X3DTarScriptBeforeExecute(*variable.Value, *variable.Member);
}

void TTarScriptX3DValueList::AfterExecute(const TX3DTime& time)
{
    if (FInsideAfterExecute)
        return;
    const TScopedValue inside(FInsideAfterExecute, true);

    // An event may run the script again, which may assign variables that this pass has left behind.
    const auto isAssigned = [](const TVariable& variable) { return variable.Value->ValueAssigned; };
    // With variables a and b, sending b may run a function that assigns a, which the next pass
    // then sends. This ends, because all passes use the same `time`, at which a variable sends at
    // most one event.
    while (std::ranges::any_of(FVariables, isAssigned)) {
        for (TVariable& variable : FVariables) {
            if (isAssigned(variable)) {
                variable.Publish(time);
                variable.Value->ValueAssigned = false;
            }
        }
    }
}

void TTarScriptX3DValueList::ResetLastEventTimes()
{
    // Otherwise, after going back from time 12 to 0, events would be ignored until time 12 had
    // passed again.
    for (TVariable& variable : FVariables)
        variable.LastEventTime = TX3DTime::Oldest();
}

} // namespace tarn
