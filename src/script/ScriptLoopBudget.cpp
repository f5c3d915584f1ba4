#include "script/ScriptLoopBudget.h"

#include "script/ScriptErrors.h"

namespace tarn {
namespace {

thread_local TScriptLoopBudget* CurrentBudget = nullptr;

} // namespace

TScriptLoopBudget::TScriptLoopBudget(std::string_view functionName) : FFunctionName(functionName), FOuter(CurrentBudget)
{
    CurrentBudget = this;
}

TScriptLoopBudget::~TScriptLoopBudget()
{
    CurrentBudget = FOuter;
}

bool TScriptLoopBudget::Active()
{
    return CurrentBudget != nullptr;
}

void TScriptLoopBudget::CountTurn()
{
    TScriptLoopBudget* budget = CurrentBudget;
    if (!budget)
        return;
    if (budget->FTurnsLeft > 0) {
        --budget->FTurnsLeft;
        return;
    }

    if (budget->FFunctionName.empty())
        throw ETarScriptError("TarnScript expression was stopped after {} loop turns, as it might never end",
                              ScriptMaxLoopTurns);
    throw ETarScriptError("TarnScript function \"{}\" was stopped after {} loop turns, as it might never end",
                          budget->FFunctionName, ScriptMaxLoopTurns);
}

} // namespace tarn
