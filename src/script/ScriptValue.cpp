/*
 * Assigns one script value to another by trying the permitted pairs of kinds in turn.
 */
#include "script/ScriptValue.h"

namespace tarn {
namespace {

template <class TTarget, class TSource = TTarget>
bool TryAssign(TTarScriptValue& target, const TTarScriptValue& source)
{
    // Both kinds must match before anything is written, so a failed try leaves the target and its
    // ValueAssigned as they were.
    TTarScriptScalar<TTarget>* to = target.As<TTarget>();
    const TTarScriptScalar<TSource>* from = source.As<TSource>();
    if (to && from)
        to->SetValue(static_cast<TTarget>(from->Value()));
    return to && from;
}

} // namespace

std::string_view ScriptKindName(TTarScriptKind kind)
{
    // Indexed by the enum, so the order must be the same: Float is 1 and gives "TTarScriptFloat".
    constexpr std::string_view Names[] = {"TTarScriptInteger", "TTarScriptFloat", "TTarScriptBoolean",
                                          "TTarScriptString", "anything"};
    return Names[static_cast<size_t>(kind)];
}

void TTarScriptValue::AssignValue(const TTarScriptValue& source)
{
    // At most one pair can match. An integer 3 becomes 3.0 in a float, while a float finds no pair
    // for an integer target and raises.
    const bool assigned = TryAssign<int64_t>(*this, source) || TryAssign<double>(*this, source) ||
                          TryAssign<double, int64_t>(*this, source) || TryAssign<bool>(*this, source) ||
                          TryAssign<std::string>(*this, source);
    if (!assigned)
        throw ETarScriptAssignError("Assignment from {} to {} not possible", ScriptKindName(source.Kind()),
                                    ScriptKindName(Kind()));
}

} // namespace tarn
