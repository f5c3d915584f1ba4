#pragma once

#include "script/ScriptValue.h"

#include <functional>
#include <span>

namespace tarn {

class TTarScriptFunction;

/// Computes a call. The result is that of the call's Return(), or a value that exists already.
using TTarScriptFunctionHandler = std::function<TTarScriptValue&(TTarScriptFunction& call)>;

/// What a function does for arguments of certain kinds.
struct TTarScriptRegisteredHandler {
    std::vector<TTarScriptKind> ArgumentKinds;
    TTarScriptFunctionHandler Handler;
    /// The last kind may repeat.
    bool VariableArgumentsCount = false;

    /// An argument that was not evaluated is of the kind Any, and fits everywhere, even past the last kind.
    bool Accepts(std::span<const TTarScriptKind> arguments) const;
};

/// A built-in function or an operator.
struct TTarScriptFunctionClass {
    /// By which scripts call it, ignoring case; empty when it is only an operator.
    std::string_view ShortName = {};
    /// For messages.
    std::string_view Name = ShortName;
    std::string_view InfixOperatorName = {};
    std::string_view PrefixOperatorName = {};

    /// How many leading arguments are evaluated before the handler runs; the handler sees to the others.
    size_t GreedyArgumentsCalculation = SIZE_MAX;
    bool FirstArgumentMustBeAssignable = false;

    /// The first that accepts the arguments is taken. When none does, integers count as floats.
    std::vector<TTarScriptRegisteredHandler> Handlers = {};
};

/// A call of a function or an operator. While the kinds of its arguments stay the same, evaluating it again neither
/// searches nor allocates, but for the contents of strings.
class TTarScriptFunction : public TTarScriptExpression {
public:
    /// The class must outlive the call. Raises ETarScriptFunctionArgumentsError.
    TTarScriptFunction(const TTarScriptFunctionClass& functionClass, TTarScriptExpressionList args);

    TTarScriptValue& CoreExecute() override;
    int Depth() const override { return FDepth; }

    size_t ArgumentCount() const { return FArgs.size(); }

    /// An argument that was evaluated before the handler ran.
    TTarScriptValue& Argument(size_t index) const { return *FValues[index]; }

    /// Its content, for a handler that was registered for the kind of T.
    template <class T>
    decltype(auto) Value(size_t index) const
    {
        const TTarScriptValue& argument = Argument(index);
        if constexpr (std::is_same_v<T, double>) {
            const TTarScriptInteger* integer = argument.As<int64_t>();
            return integer ? static_cast<double>(integer->Value())
                           : static_cast<const TTarScriptFloat&>(argument).Value();
        } else {
            return static_cast<const TTarScriptScalar<T>&>(argument).Value();
        }
    }

    /// Evaluates an argument now.
    TTarScriptValue& Evaluate(size_t index) const { return FArgs[index]->CoreExecute(); }

    /// Stores a result in the call's own value.
    template <class T>
    TTarScriptValue& Return(T value)
    {
        if (!FResult || FResult->Kind() != ScriptKindOf<T>())
            FResult = std::make_unique<TTarScriptScalar<T>>(false);
        static_cast<TTarScriptScalar<T>&>(*FResult).SetValue(std::move(value));
        return *FResult;
    }

private:
    const TTarScriptRegisteredHandler& ChooseHandler() const;
    /// Charges this call, and the texts it took and made, to the budget of the evaluation.
    void Count(const TTarScriptValue& result) const;

    const TTarScriptFunctionClass& FClass;
    TTarScriptExpressionList FArgs;
    int FDepth = 1;

    std::vector<TTarScriptValue*> FValues;
    std::vector<TTarScriptKind> FKinds;
    /// The one for FKinds, once it is found.
    const TTarScriptRegisteredHandler* FHandler = nullptr;
    std::unique_ptr<TTarScriptValue> FResult;
};

} // namespace tarn
