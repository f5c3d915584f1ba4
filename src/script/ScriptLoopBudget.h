#pragma once

#include <cstdint>
#include <string_view>

namespace tarn {

/// How many steps of work one evaluation may take: one call of a program's function, or one expression evaluated on
/// its own. A step is a call of a function or an operator (each statement is one), a turn of a loop, or the copying or
/// comparing of ScriptTextBytesPerStep bytes of text. A script that takes more is stopped with ETarScriptError, for it
/// may never end. Steps are counted, not time, so that counting costs no clock and a script stops at the same place on
/// every machine; the bound stops a call within about half a second on a desktop of today.
inline uint64_t ScriptMaxSteps = 20'000'000;

/// A text that doubles in each turn would otherwise take all memory within a few dozen turns, and one that grows a
/// little in each turn seconds of copying. Copying a few bytes costs far less time than a call, but charging them as
/// much keeps the texts that one evaluation can make to some tens of megabytes, while a short text costs a step or two.
constexpr size_t ScriptTextBytesPerStep = 4;

/// How much smaller the bound of an evaluation is once a shared bound is spent.
constexpr uint64_t ScriptStepsAfterSharedDivisor = 50;
/// How much smaller still once the evaluations that took that shorter bound have spent half as much again: enough for
/// a few statements, so that the time of many more grows with their number as reading them does, and no faster.
constexpr uint64_t ScriptStepsAfterOverdraftDivisor = 20'000;

class TScriptSharedBudget;

/// The count of steps for the evaluation under way on this thread. Scopes nest, and each has a count of its own.
class [[nodiscard]] TScriptLoopBudget {
public:
    /// The name of the function that is called goes into the message; empty for an expression alone.
    explicit TScriptLoopBudget(std::string_view functionName = {});
    TScriptLoopBudget(const TScriptLoopBudget&) = delete;
    TScriptLoopBudget& operator=(const TScriptLoopBudget&) = delete;
    ~TScriptLoopBudget();

    static bool Active();
    /// Each loop calls it before each turn.
    static void CountTurn() { CountSteps(1); }
    /// Each call of a function or an operator calls it, with the length of the texts it took and made, in bytes.
    static void CountCall(size_t textBytes) { CountSteps(1 + textBytes / ScriptTextBytesPerStep); }
    /// For a call that does much more than others. Raises ETarScriptError when fewer are left; outside any scope, does
    /// nothing.
    static void CountSteps(uint64_t steps);

private:
    [[noreturn]] void Exhausted();

    std::string_view FFunctionName;
    TScriptSharedBudget* FShared;
    uint64_t FSteps;
    uint64_t FStepsLeft;
    TScriptLoopBudget* FOuter;
};

/// Bounds the steps of all evaluations on this thread within its scope together, as of all the scripts that a model
/// starts at once. Each evaluation keeps its own bound, ScriptMaxSteps, while the steps of the scope last, so that a
/// script that keeps within it never fails for what others took; once they are spent, each further one may take only
/// ScriptMaxSteps / ScriptStepsAfterSharedDivisor, enough for what a script does at its start and little for one that
/// loops, and once those have taken half the scope's steps again, ScriptMaxSteps / ScriptStepsAfterOverdraftDivisor.
/// Scopes nest, and the innermost counts.
class [[nodiscard]] TScriptSharedBudget {
public:
    /// `what` names the evaluations in the message of the one that is stopped, and must outlive the scope.
    TScriptSharedBudget(std::string_view what, uint64_t steps);
    TScriptSharedBudget(const TScriptSharedBudget&) = delete;
    TScriptSharedBudget& operator=(const TScriptSharedBudget&) = delete;
    ~TScriptSharedBudget();

    bool Exhausted() const { return FStepsLeft == 0; }

private:
    friend class TScriptLoopBudget;

    /// The bound of the evaluation that starts now.
    uint64_t NextBound() const;
    void Spend(uint64_t steps);

    std::string_view FWhat;
    uint64_t FSteps;
    uint64_t FStepsLeft;
    /// What the evaluations took after the steps were spent.
    uint64_t FOverdrawn = 0;
    TScriptSharedBudget* FOuter;
};

} // namespace tarn
