#pragma once

#include "script/ScriptFunction.h"

namespace tarn {

/// The functions and operators of the language.
class TTarScriptFunctionHandlers {
public:
    explicit TTarScriptFunctionHandlers(std::vector<TTarScriptFunctionClass> classes) : FClasses(std::move(classes)) {}

    /// Ignores case.
    const TTarScriptFunctionClass* SearchFunctionShortName(std::string_view shortName) const;

    /// These raise EInternalError when there is no such operator.
    const TTarScriptFunctionClass& InfixOperator(std::string_view text) const;
    const TTarScriptFunctionClass& PrefixOperator(std::string_view text) const;

private:
    const TTarScriptFunctionClass& Operator(std::string_view TTarScriptFunctionClass::*form,
                                            std::string_view text) const;

    std::vector<TTarScriptFunctionClass> FClasses;
};

/// Made on first use, and never changed.
const TTarScriptFunctionHandlers& FunctionHandlers();

} // namespace tarn
