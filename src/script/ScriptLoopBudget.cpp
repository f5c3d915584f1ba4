/*
 * Limits the steps of an evaluation, so that a script without end is stopped by an exception.
 * Budgets form a chain on each thread: a constructor makes its object the current one and the
 * destructor restores the one before, so they must end in reverse order. CountSteps charges the
 * innermost budget, which on ending reports its use to the shared budget it began under; once that
 * is used up, later budgets get a smaller bound.
 */
#include "script/ScriptLoopBudget.h"

#include "script/ScriptErrors.h"

#include <algorithm>

namespace tarn {
namespace {

thread_local TScriptLoopBudget* CurrentBudget = nullptr;
thread_local TScriptSharedBudget* CurrentShared = nullptr;

} // namespace

TScriptLoopBudget::TScriptLoopBudget(std::string_view functionName)
    : FFunctionName(functionName), FShared(CurrentShared), FSteps(FShared ? FShared->NextBound() : ScriptMaxSteps),
      FStepsLeft(FSteps), FOuter(CurrentBudget)
{
    CurrentBudget = this;
}

TScriptLoopBudget::~TScriptLoopBudget()
{
    CurrentBudget = FOuter;
    if (FShared)
        FShared->Spend(FSteps - FStepsLeft);
}

TScriptSharedBudget::TScriptSharedBudget(std::string_view what, uint64_t steps)
    : FWhat(what), FSteps(steps), FStepsLeft(steps), FOuter(CurrentShared)
{
    CurrentShared = this;
}

TScriptSharedBudget::~TScriptSharedBudget()
{
    CurrentShared = FOuter;
}

uint64_t TScriptSharedBudget::NextBound() const
{
    if (!Exhausted())
        return ScriptMaxSteps;
    const uint64_t divisor = FOverdrawn < FSteps / 2 ? ScriptStepsAfterSharedDivisor : ScriptStepsAfterOverdraftDivisor;
    return std::max<uint64_t>(ScriptMaxSteps / divisor, 1);
}

void TScriptSharedBudget::Spend(uint64_t steps)
{
    // With 30 steps left, 50 spent take those 30 and add 20 to FOverdrawn, so FStepsLeft cannot
    // wrap.
    const uint64_t fromScope = std::min(FStepsLeft, steps);
    FStepsLeft -= fromScope;
    FOverdrawn += steps - fromScope;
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

void TScriptLoopBudget::Exhausted()
{
    // Counts the whole allowance as used, so the destructor reports all of FSteps.
    FStepsLeft = 0;
    if (FFunctionName.empty())
        throw ETarScriptError("TarnScript expression was stopped after {} steps, as it might never end", FSteps);
    if (FShared && FSteps < ScriptMaxSteps)
        throw ETarScriptError("TarnScript function \"{}\" was stopped after {} steps, as it might never end and {} "
                              "had taken more than {} steps together",
                              FFunctionName, FSteps, FShared->FWhat, FShared->FSteps);
    throw ETarScriptError("TarnScript function \"{}\" was stopped after {} steps, as it might never end", FFunctionName,
                          FSteps);
}

} // namespace tarn
