#pragma once

#include "script/ScriptErrors.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tarn {

class TTarScriptValue;

/// The category of the warnings and log lines of scripts.
constexpr std::string_view ScriptCategory = "TarnScript";

struct TTarScriptEnvironment {
    /// Of the document that the script came from.
    std::string BaseUrl;
};

/// Anything that can be evaluated. An expression keeps its results in itself, so one thread at a time may use it.
class TTarScriptExpression {
public:
    TTarScriptExpression() = default;
    TTarScriptExpression(const TTarScriptExpression&) = delete;
    TTarScriptExpression& operator=(const TTarScriptExpression&) = delete;
    virtual ~TTarScriptExpression() = default;

    /// The result is a variable or a part of the expression, and is good until the expression is next evaluated.
    /// Raises ETarScriptAnyMathError for a float result that is not finite; values on the way there may be anything.
    TTarScriptValue& Execute();

    /// Null, where Execute raises ETarScriptAnyMathError.
    TTarScriptValue* TryExecuteMath();

    /// After a script error, or for a result of another kind, these warn and give the default. An integer is no float.
    double AsFloat(double defaultValue = 0);
    int64_t AsInt(int64_t defaultValue = 0);
    std::string AsString(std::string defaultValue = {});
    bool AsBool(bool defaultValue = false);

    /// Execute without the check of the result.
    virtual TTarScriptValue& CoreExecute() = 0;

    /// Whether the expression may be the target of an assignment.
    virtual bool IsWriteable() const { return false; }

    /// The longest chain of calls in the expression: how deep its evaluation recurses.
    virtual int Depth() const { return 0; }

    /// That of the program; null outside programs.
    const TTarScriptEnvironment* Environment = nullptr;
};

using TTarScriptExpressionList = std::vector<std::unique_ptr<TTarScriptExpression>>;

/// The mention of a variable or a parameter, which someone else owns.
class TTarScriptReference : public TTarScriptExpression {
public:
    explicit TTarScriptReference(TTarScriptExpression& target) : FTarget(target) {}

    TTarScriptValue& CoreExecute() override { return FTarget.CoreExecute(); }
    bool IsWriteable() const override { return FTarget.IsWriteable(); }

private:
    TTarScriptExpression& FTarget;
};

} // namespace tarn
