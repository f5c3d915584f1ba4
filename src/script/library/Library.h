#pragma once

#include "script/ScriptFunction.h"

#include <utility>

// The built-in functions by group, and the means to define them by plain C++ functions.

namespace tarn {

/// Sequence, assignment, choice and loops.
std::vector<TTarScriptFunctionClass> ControlFunctions();
/// Arithmetic, comparison and logic.
std::vector<TTarScriptFunctionClass> OperatorFunctions();
std::vector<TTarScriptFunctionClass> MathFunctions();
/// Conversions between the kinds, and whatever else makes or takes a string.
std::vector<TTarScriptFunctionClass> TextFunctions();

namespace script {

using THandlers = std::vector<TTarScriptRegisteredHandler>;

/// A function that evaluates all its arguments. `name` is for messages; empty, it is the short name.
inline TTarScriptFunctionClass Function(std::string_view shortName, std::string_view name, THandlers handlers)
{
    return {.ShortName = shortName, .Name = name.empty() ? shortName : name, .Handlers = std::move(handlers)};
}

/// The handler for just the parameters of `compute`.
template <class TResult, class... TArgs>
TTarScriptRegisteredHandler Handler(TResult (*compute)(TArgs...))
{
    const auto apply = [compute]<size_t... Index>(TTarScriptFunction & call, std::index_sequence<Index...>)
    {
        return &call.Return(compute(call.Value<std::remove_cvref_t<TArgs>>(Index)...));
    };
    return {{ScriptKindOf<std::remove_cvref_t<TArgs>>()...}, [apply](TTarScriptFunction& call) -> TTarScriptValue& {
                return *apply(call, std::index_sequence_for<TArgs...>());
            }};
}

/// The handler for one or more arguments of a kind, which `combine` joins from the left.
template <class T>
TTarScriptRegisteredHandler Fold(T (*combine)(T, T))
{
    const auto fold = [combine](TTarScriptFunction& call) -> TTarScriptValue& {
        T result = call.Value<T>(0);
        for (size_t i = 1; i < call.ArgumentCount(); ++i)
            result = combine(result, call.Value<T>(i));
        return call.Return(result);
    };
    return {{ScriptKindOf<T>()}, fold, true};
}

/// Integers wrap around, which C++ defines only for unsigned ones.
template <class TOperation>
int64_t Wrapping(int64_t a, int64_t b)
{
    return static_cast<int64_t>(TOperation()(static_cast<uint64_t>(a), static_cast<uint64_t>(b)));
}

/// A float that has no fraction, as an integer. Raises ETarScriptAnyMathError when it does not fit.
inline int64_t WholeToInteger(double whole)
{
    if (!(whole >= -0x1p63 && whole < 0x1p63))
        throw ETarScriptAnyMathError("Math error EInvalidOp: {} is outside the range of integers", whole);
    return static_cast<int64_t>(whole);
}

} // namespace script
} // namespace tarn
