#pragma once

#include <cstdint>
#include <string_view>

namespace tarn {

/// How many turns all the loops of one evaluation may take together: of one call of a program's function, or of one
/// expression evaluated on its own. A script that takes more is stopped with ETarScriptError, for it may never end.
/// Turns are counted, not time, so that a loop costs no clock and a script stops at the same place on every machine.
inline uint64_t ScriptMaxLoopTurns = 1'000'000;

/// The text that an operation may copy or compare for the cost of one loop turn. A text that doubles in each turn would
/// otherwise take all memory within a few dozen turns, and one that grows a little in each turn hours of copying.
constexpr size_t ScriptTextBytesPerTurn = 256;

/// The count of loop turns for the evaluation under way on this thread. Scopes nest, and each has a count of its own.
class [[nodiscard]] TScriptLoopBudget {
public:
    /// The name of the function that is called goes into the message; empty for an expression alone.
    explicit TScriptLoopBudget(std::string_view functionName = {});
    TScriptLoopBudget(const TScriptLoopBudget&) = delete;
    TScriptLoopBudget& operator=(const TScriptLoopBudget&) = delete;
    ~TScriptLoopBudget();

    static bool Active();
    /// Each loop calls it before each turn. Raises ETarScriptError when no turn is left; outside any scope, does
    /// nothing.
    static void CountTurn();
    /// Each operation calls it with the length of the texts it took and made, in bytes.
    static void CountText(size_t bytes);

private:
    [[noreturn]] void Exhausted() const;

    std::string_view FFunctionName;
    uint64_t FTurnsLeft = ScriptMaxLoopTurns;
    TScriptLoopBudget* FOuter;
};

} // namespace tarn
