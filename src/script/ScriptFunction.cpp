/*
 * Runs a call of a built-in function or operator with the handler that fits the kinds of its
 * arguments. CoreExecute evaluates the leading arguments, chooses a handler anew if a kind has
 * changed, calls it and charges the work to the step budget. Arguments left unevaluated keep the
 * kind Any, and it is up to the handler to evaluate them.
 */
#include "script/ScriptFunction.h"

#include "base/text/Strings.h"
#include "script/ScriptLoopBudget.h"

#include <algorithm>
#include <utility>

namespace tarn {
namespace {

using enum TTarScriptKind;

const TTarScriptRegisteredHandler* FindHandler(const TTarScriptFunctionClass& functionClass,
                                               std::span<const TTarScriptKind> kinds)
{
    for (const TTarScriptRegisteredHandler& handler : functionClass.Handlers)
        if (handler.Accepts(kinds))
            return &handler;
    return nullptr;
}

std::string ListKinds(std::span<const TTarScriptKind> kinds)
{
    std::string list;
    for (const TTarScriptKind kind : kinds)
        list = SAppendPart(std::move(list), ", ", ScriptKindName(kind));
    return list;
}

} // namespace

bool TTarScriptRegisteredHandler::Accepts(std::span<const TTarScriptKind> arguments) const
{
    if (arguments.size() < ArgumentKinds.size())
        return false;

    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == Any)
            continue;
        // This also catches an empty ArgumentKinds, for which the size minus 1 below would wrap.
        if (i >= ArgumentKinds.size() && (!VariableArgumentsCount || ArgumentKinds.empty()))
            return false;

        // Arguments past the last kind are held against it: with the kinds String and Float and a
        // variable count, argument 4 must be a Float.
        const TTarScriptKind wanted = ArgumentKinds[std::min(i, ArgumentKinds.size() - 1)];
        if (wanted != Any && wanted != arguments[i])
            return false;
    }
    return true;
}

// FValues and FKinds are sized from FArgs, not from the moved args, so FArgs must stay declared
// before them. FValues has room for the leading arguments only, FKinds for all.
TTarScriptFunction::TTarScriptFunction(const TTarScriptFunctionClass& functionClass, TTarScriptExpressionList args)
    : FClass(functionClass), FArgs(std::move(args)), FValues(std::min(FArgs.size(), FClass.GreedyArgumentsCalculation)),
      FKinds(FArgs.size(), Any)
{
    if (FClass.FirstArgumentMustBeAssignable && !FArgs.empty() && !FArgs.front()->IsWriteable())
        throw ETarScriptFunctionArgumentsError("Argument 0 of function {} must be a writeable operand (but is not)",
                                               FClass.Name);
    if (FClass.Handlers.empty())
        throw ETarScriptFunctionNoHandler("No handler defined for function \"{}\"", FClass.Name);

    for (const auto& argument : FArgs)
        FDepth = std::max(FDepth, argument->Depth() + 1);
}

TTarScriptValue& TTarScriptFunction::CoreExecute()
{
    for (size_t i = 0; i < FValues.size(); ++i) {
        FValues[i] = &Evaluate(i);
        // The exchange stores the new kind while comparing it with the old one; a handler found
        // for other kinds must not be used again.
        if (const TTarScriptKind kind = FValues[i]->Kind(); std::exchange(FKinds[i], kind) != kind)
            FHandler = nullptr;
    }

    if (!FHandler)
        FHandler = &ChooseHandler();
    TTarScriptValue& result = FHandler->Handler(*this);
    Count(result);
    return result;
}

void TTarScriptFunction::Count(const TTarScriptValue& result) const
{
    // Each text of the arguments has been copied, compared or written at most once, and the result made once.
    size_t bytes = 0;
    bool resultCounted = false;
    for (size_t i = 0; i < FValues.size(); ++i)
        if (FKinds[i] == String) {
            bytes += static_cast<const TTarScriptString*>(FValues[i])->Value().size();
            // A handler may return one of its arguments, whose text then counts once. Texts of 10
            // and 5 bytes joined into a new one of 15 cost 30.
            resultCounted = resultCounted || FValues[i] == &result;
        }
    if (const TTarScriptString* text = result.As<std::string>(); text && !resultCounted)
        bytes += text->Value().size();
    TScriptLoopBudget::CountCall(bytes);
}

const TTarScriptRegisteredHandler& TTarScriptFunction::ChooseHandler() const
{
    if (const TTarScriptRegisteredHandler* handler = FindHandler(FClass, FKinds))
        return *handler;

    std::vector<TTarScriptKind> promoted = FKinds;
    // Only this copy is promoted: FKinds keeps the real kinds for the next comparison, and
    // Value<double> converts the integers when the handler reads them.
    std::replace(promoted.begin(), promoted.end(), Integer, Float);
    if (const TTarScriptRegisteredHandler* handler = FindHandler(FClass, promoted))
        return *handler;

    throw ETarScriptFunctionNoHandler("Function \"{}\" is not defined for this combination of arguments: ({})",
                                      FClass.Name, ListKinds(promoted));
}

} // namespace tarn
