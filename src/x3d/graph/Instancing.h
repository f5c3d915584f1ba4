#pragma once

#include "x3d/graph/NodeObserver.h"

#include <unordered_map>
#include <vector>

namespace tarn {

class TX3DPrototypeBase;

/// What the prototype instances of one load have in common: how many nodes their copies may still make, and the
/// expansions that nested instances share.
///
/// An instance in the body of a prototype is copied with each instance of that prototype, yet never written: the body
/// is. Once the copies of a load are many, such copies share one expansion, as DEF and USE share a node, where nothing
/// in the file could tell them apart: instances of one prototype with exactly the same values, no DEF name and an
/// interface only of initializeOnly fields, whose expansion has no state of its own (`HasOwnState`), takes no value
/// from an outer prototype, names no enclosing node weakly and holds no named node of the body around it. A prototype
/// that uses the one before twice then costs a few nodes, not twice as many as the one before.
class TX3DInstancing {
public:
    /// Each prototype may use the one before it, so that without a bound a short file could fill any memory; copying a
    /// million nodes takes seconds.
    explicit TX3DInstancing(size_t nodesLeft = 1'000'000) : NodesLeft(nodesLeft), FFirstNodesLeft(nodesLeft) {}

    /// Until the copies have made this many nodes, every instance has its own, as the file says, which the viewer's
    /// commands (hiding a shape, editing a light) may then change apart; sharing is for the files that multiply.
    static constexpr size_t CopiedBeforeSharing = 50'000;

    /// What the copies may still make altogether.
    size_t NodesLeft;

    /// For the original of a deep copy: the expansion that stands for its copy, or null when it is to be copied.
    TX3DNode* SharedCopy(const TX3DNode& original);
    /// The new copy of an original that `SharedCopy` answered null for, which later copies of its kind may share.
    void Copied(const TX3DNode& original, TX3DNode& copy);

private:
    struct TExpansion {
        /// The instance whose copy it is, which holds the values to compare.
        TNodeObserver<TX3DNode> Original;
        TNodeObserver<TX3DNode> Copy;
    };
    struct TDecision {
        TNodeObserver<TX3DNode> Original;
        bool Shareable = false;
        TNodeObserver<TX3DNode> Shared;
    };

    TDecision& Decide(const TX3DNode& original);
    bool Sharing() const { return FFirstNodesLeft - NodesLeft >= CopiedBeforeSharing; }

    size_t FFirstNodesLeft;

    std::unordered_map<const TX3DPrototypeBase*, std::vector<TExpansion>> FExpansions;
    std::unordered_map<const TX3DNode*, TDecision> FDecisions;
};

} // namespace tarn
