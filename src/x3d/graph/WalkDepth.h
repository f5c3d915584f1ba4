#pragma once

#include "x3d/Errors.h"

namespace tarn {

struct EGraphTooDeep : EX3DError {
    using EX3DError::EX3DError;
};

/// The longest path that a recursive walk follows. A file that nests shallowly can still exceed it by chaining USE.
constexpr int MaxGraphDepth = 4000;

/// Stands in each level of a recursive walk, and throws `EGraphTooDeep` before the stack runs out. Walks that start
/// inside one another count together.
class [[nodiscard]] TWalkLevel {
public:
    TWalkLevel()
    {
        Check(Depth + 1);
        ++Depth;
    }

    TWalkLevel(const TWalkLevel&) = delete;
    ~TWalkLevel() { --Depth; }

    static void Check(int depth)
    {
        if (depth > MaxGraphDepth)
            Fail();
    }

private:
    [[noreturn, gnu::noinline]] static void Fail()
    {
        throw EGraphTooDeep("Nodes are nested more than {} levels deep", MaxGraphDepth);
    }

    static inline int Depth = 0;
};

} // namespace tarn
