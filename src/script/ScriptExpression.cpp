/*
 * Evaluates expressions under guard: Execute runs CoreExecute within a step budget and refuses a
 * float that is not finite. The As methods share ExecuteAs, which turns a script error or a result
 * of another kind into a warning and the default.
 */
#include "script/ScriptExpression.h"

#include "base/Log.h"
#include "script/ScriptLoopBudget.h"
#include "script/ScriptValue.h"

#include <cmath>
#include <optional>

namespace tarn {
namespace {

template <class T>
T ExecuteAs(TTarScriptExpression& expression, T defaultValue, std::string_view kindName)
{
    try {
        if (const auto* result = expression.Execute().As<T>())
            return result->Value();
        WritelnWarning(ScriptCategory, "TarnScript expression result is not {}", kindName);
    } catch (const ETarScriptError& error) {
        WritelnWarning(ScriptCategory, "Error when executing TarnScript expression: {}", error.Message());
    }
    return defaultValue;
}

} // namespace

TTarScriptValue& TTarScriptExpression::Execute()
{
    // Only the outermost evaluation opens a budget. A nested one counts against the budget already
    // active, so nesting does not renew the allowance. The optional holds it until the return or a
    // throw.
    std::optional<TScriptLoopBudget> budget;
    if (!TScriptLoopBudget::Active())
        budget.emplace();

    TTarScriptValue& result = CoreExecute();
    if (const TTarScriptFloat* number = result.As<double>(); number && !std::isfinite(number->Value()))
        throw ETarScriptAnyMathError("Floating point error");
    return result;
}

TTarScriptValue* TTarScriptExpression::TryExecuteMath()
{
    // Other script errors, such as that of a used-up budget, still pass through.
    try {
        return &Execute();
    } catch (const ETarScriptAnyMathError&) {
        return nullptr;
    }
}

double TTarScriptExpression::AsFloat(double defaultValue)
{
    return ExecuteAs(*this, defaultValue, "float");
}

int64_t TTarScriptExpression::AsInt(int64_t defaultValue)
{
    return ExecuteAs(*this, defaultValue, "int");
}

std::string TTarScriptExpression::AsString(std::string defaultValue)
{
    return ExecuteAs(*this, std::move(defaultValue), "string");
}

bool TTarScriptExpression::AsBool(bool defaultValue)
{
    return ExecuteAs(*this, defaultValue, "boolean");
}

} // namespace tarn
