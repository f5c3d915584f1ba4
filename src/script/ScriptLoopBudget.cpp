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
    budget->Exhausted();
}

void TScriptLoopBudget::CountText(size_t bytes)
{
    TScriptLoopBudget* budget = CurrentBudget;
    const uint64_t turns = bytes / ScriptTextBytesPerTurn;
    if (!budget || turns == 0)
        return;
    if (budget->FTurnsLeft >= turns) {
        budget->FTurnsLeft -= turns;
        return;
    }
    budget->Exhausted();
}

void TScriptLoopBudget::Exhausted() const
{
    if (FFunctionName.empty())
        throw ETarScriptError("TarnScript expression was stopped after {} loop turns, as it might never end",
                              ScriptMaxLoopTurns);
    throw ETarScriptError("TarnScript function \"{}\" was stopped after {} loop turns, as it might never end",
                          FFunctionName, ScriptMaxLoopTurns);
}

} // namespace tarn
