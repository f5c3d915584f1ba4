/*
 * Defines sequence, assignment, choice and loops as ordinary function classes, each with a handler
 * that works on the call node. Handlers take arguments that are already evaluated with Argument or
 * Value, and run the others with Evaluate; GreedyArgumentsCalculation must agree with that split,
 * for it lets a branch be skipped or a body repeated.
 */
#include "script/ScriptLoopBudget.h"
#include "script/library/Library.h"

namespace tarn {
namespace {

using enum TTarScriptKind;

TTarScriptValue& HandleSequence(TTarScriptFunction& call)
{
    // The items have been evaluated by now, so only the last one's value is left to pass on.
    return call.Argument(call.ArgumentCount() - 1);
}

TTarScriptValue& HandleAssignment(TTarScriptFunction& call)
{
    call.Argument(0).AssignValue(call.Argument(1));
    // Returns the target, not the source, so a chain passes on the converted value: with a float
    // x, "y := x := 1" offers y a float.
    return call.Argument(0);
}

TTarScriptValue& HandleIf(TTarScriptFunction& call)
{
    return call.Evaluate(call.Value<bool>(0) ? 1 : 2);
}

TTarScriptValue& HandleWhen(TTarScriptFunction& call)
{
    // Without a true condition the result is the boolean false, whatever kind the second argument
    // has.
    return call.Value<bool>(0) ? call.Evaluate(1) : call.Return(false);
}

bool WhileConditionHolds(TTarScriptFunction& call)
{
    // The condition is evaluated anew before each turn, so its kind is tested each time; As gives
    // null for one that is not boolean.
    if (const TTarScriptBoolean* condition = call.Evaluate(0).As<bool>())
        return condition->Value();
    throw ETarScriptError("\"while\" function \"condition\" must return a boolean value");
}

TTarScriptValue& HandleWhile(TTarScriptFunction& call)
{
    // The result when no turn is made; otherwise the result of the last turn replaces it.
    TTarScriptValue* result = &call.Return(false);
    while (WhileConditionHolds(call)) {
        TScriptLoopBudget::CountTurn();
        result = &call.Evaluate(1);
    }
    return *result;
}

TTarScriptValue& HandleFor(TTarScriptFunction& call)
{
    auto& variable = static_cast<TTarScriptInteger&>(call.Argument(0));
    const auto first = static_cast<int32_t>(call.Value<int64_t>(1));
    const auto last = static_cast<int32_t>(call.Value<int64_t>(2));

    TTarScriptValue* result = &call.Return(false);
    // The 64-bit counter can go past the largest 32-bit `last`, so the loop ends there too. From 1
    // to 3 makes three turns; from 3 to 1 makes none and leaves the variable alone. Assigning to
    // the variable in the body does not change the number of turns.
    for (int64_t i = first; i <= last; ++i) {
        TScriptLoopBudget::CountTurn();
        variable.SetValue(i);
        result = &call.Evaluate(3);
    }
    return *result;
}

TTarScriptValue& HandleCoalesce(TTarScriptFunction& call)
{
    // Evaluation stops at the first text that is not empty: coalesce('', 'a', 'b') never evaluates
    // 'b'. The last argument is returned even when it is empty.
    const size_t last = call.ArgumentCount() - 1;
    for (size_t i = 0; i < last; ++i) {
        TTarScriptString* text = call.Evaluate(i).As<std::string>();
        if (!text)
            throw ETarScriptError("Argument {} of function coalesce must be a string", i);
        if (!text->Value().empty())
            return *text;
    }
    return call.Evaluate(last);
}

} // namespace

std::vector<TTarScriptFunctionClass> ControlFunctions()
{
    // The casts and Value calls in the handlers rely on the kinds listed here, so the two must
    // change together.
    return {
        {.Name = "sequence (;)", .InfixOperatorName = ";", .Handlers = {{{Any}, HandleSequence, true}}},
        {.Name = "assignment (:=)",
         .InfixOperatorName = ":=",
         .FirstArgumentMustBeAssignable = true,
         .Handlers = {{{Any, Any}, HandleAssignment}}},
        {.ShortName = "if", .GreedyArgumentsCalculation = 1, .Handlers = {{{Boolean, Any, Any}, HandleIf}}},
        {.ShortName = "when", .GreedyArgumentsCalculation = 1, .Handlers = {{{Boolean, Any}, HandleWhen}}},
        {.ShortName = "while", .GreedyArgumentsCalculation = 0, .Handlers = {{{Boolean, Any}, HandleWhile}}},
        {.ShortName = "for",
         .GreedyArgumentsCalculation = 3,
         .FirstArgumentMustBeAssignable = true,
         .Handlers = {{{Integer, Integer, Integer, Any}, HandleFor}}},
        {.ShortName = "coalesce", .GreedyArgumentsCalculation = 0, .Handlers = {{{String}, HandleCoalesce, true}}},
    };
}

} // namespace tarn
