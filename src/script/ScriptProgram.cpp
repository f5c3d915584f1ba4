/*
 * Runs a function of a parsed program by name, binding its parameters to the caller's values for
 * the length of the call. The bindings are kept in the program's own parameter nodes and not in a
 * frame for each call, so calls of the same function must not overlap.
 */
#include "script/ScriptProgram.h"

#include "base/Guards.h"
#include "base/text/Strings.h"
#include "script/ScriptLoopBudget.h"

namespace tarn {

const TTarScriptUserFunction* TTarScriptProgram::FindFunction(std::string_view name) const
{
    for (const TTarScriptUserFunction& function : Functions)
        if (SameText(function.Name, name))
            return &function;
    return nullptr;
}

void TTarScriptProgram::ExecuteFunction(std::string_view functionName, const TTarScriptValueList& parameters,
                                        bool ignoreMissingFunction)
{
    const TTarScriptUserFunction* function = FindFunction(functionName);
    if (!function && ignoreMissingFunction)
        return;
    if (!function)
        throw ETarScriptMissingFunction("TarnScript function \"{}\" is not defined", functionName);
    // Checked before anything is bound; the kinds of the values are not compared here.
    if (function->Parameters.size() != parameters.size())
        throw ETarScriptError("TarnScript function \"{}\" requires {} parameters, but passed {} parameters",
                              functionName, function->Parameters.size(), parameters.size());

    for (size_t i = 0; i < parameters.size(); ++i)
        function->Parameters[i]->SourceValue = parameters[i];
    // Runs on an exception too, so no parameter keeps pointing to a caller's value after the call.
    const TScopeExit unbind([&] {
        for (const auto& parameter : function->Parameters)
            parameter->SourceValue = nullptr;
    });

    // Takes a view of the name, so Functions must stay unchanged until the body is done.
    const TScriptLoopBudget budget(function->Name);
    function->Body->Execute();
}

} // namespace tarn
