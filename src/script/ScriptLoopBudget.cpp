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

void TScriptLoopBudget::CountSteps(uint64_t steps)
{
    TScriptLoopBudget* budget = CurrentBudget;
    if (!budget)
        return;
    if (budget->FStepsLeft >= steps) {
        budget->FStepsLeft -= steps;
        return;
    }
    budget->Exhausted();
}

void TScriptLoopBudget::Exhausted() const
{
    if (FFunctionName.empty())
        throw ETarScriptError("TarnScript expression was stopped after {} steps, as it might never end",
                              ScriptMaxSteps);
    throw ETarScriptError("TarnScript function \"{}\" was stopped after {} steps, as it might never end", FFunctionName,
                          ScriptMaxSteps);
}

} // namespace tarn
