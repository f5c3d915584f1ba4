/*
 * Gathers the groups of built-in functions into one table and searches it from the front, so the
 * first match wins. The parser uses it to turn operator texts into function classes.
 */
#include "script/library/FunctionHandlers.h"

#include "base/text/Strings.h"
#include "script/library/Library.h"

namespace tarn {
namespace {

std::vector<TTarScriptFunctionClass> AllFunctions()
{
    std::vector<TTarScriptFunctionClass> all;
    // Each group returns a fresh vector, so its elements can be moved out. A new group has to be
    // added to this list to be found.
    for (const auto group : {ControlFunctions, OperatorFunctions, MathFunctions, TextFunctions})
        for (TTarScriptFunctionClass& function : group())
            all.push_back(std::move(function));
    return all;
}

} // namespace

const TTarScriptFunctionClass* TTarScriptFunctionHandlers::SearchFunctionShortName(std::string_view shortName) const
{
    // Operators such as ";" have no short name; without the first test, a search for an empty name
    // would find one.
    for (const TTarScriptFunctionClass& function : FClasses)
        if (!function.ShortName.empty() && SameText(function.ShortName, shortName))
            return &function;
    return nullptr;
}

const TTarScriptFunctionClass& TTarScriptFunctionHandlers::InfixOperator(std::string_view text) const
{
    return Operator(&TTarScriptFunctionClass::InfixOperatorName, text);
}

const TTarScriptFunctionClass& TTarScriptFunctionHandlers::PrefixOperator(std::string_view text) const
{
    return Operator(&TTarScriptFunctionClass::PrefixOperatorName, text);
}

const TTarScriptFunctionClass& TTarScriptFunctionHandlers::Operator(std::string_view TTarScriptFunctionClass::*form,
                                                                    std::string_view text) const
{
    // The member pointer selects the name to compare, so "-" can be found separately as infix and
    // as prefix. The match is exact, unlike that of short names.
    for (const TTarScriptFunctionClass& function : FClasses)
        if (function.*form == text)
            return function;
    throw EInternalError("\"{}\" is not an operator", text);
}

const TTarScriptFunctionHandlers& FunctionHandlers()
{
    // C++ initializes a local static once, even when several threads arrive together.
    static const TTarScriptFunctionHandlers handlers(AllFunctions());
    return handlers;
}

} // namespace tarn
