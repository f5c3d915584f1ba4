#pragma once

#include "script/ScriptValue.h"

namespace tarn {

/// A parameter of a user function. It stands for the caller's value itself, so an assignment to it changes that value.
class TTarScriptParameterValue : public TTarScriptExpression {
public:
    explicit TTarScriptParameterValue(std::string name) : Name(std::move(name)) {}

    /// Only during a call.
    TTarScriptValue& CoreExecute() override { return *SourceValue; }
    bool IsWriteable() const override { return true; }

    std::string Name;
    TTarScriptValue* SourceValue = nullptr;
};

struct TTarScriptUserFunction {
    std::string Name;
    std::vector<std::unique_ptr<TTarScriptParameterValue>> Parameters;
    std::unique_ptr<TTarScriptExpression> Body;
};

/// A parsed script. It acts only by assigning to the host's variables and to its parameters.
class TTarScriptProgram {
public:
    TTarScriptProgram() = default;
    TTarScriptProgram(const TTarScriptProgram&) = delete;
    TTarScriptProgram& operator=(const TTarScriptProgram&) = delete;

    /// The first function of that name, ignoring case.
    const TTarScriptUserFunction* FindFunction(std::string_view name) const;

    /// Raises ETarScriptError; the assignments that were made until then stay made.
    void ExecuteFunction(std::string_view functionName, const TTarScriptValueList& parameters,
                         bool ignoreMissingFunction = false);

    TTarScriptEnvironment Environment;
    std::vector<TTarScriptUserFunction> Functions;
};

} // namespace tarn
