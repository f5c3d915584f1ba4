#pragma once

#include "base/Errors.h"
#include "base/SaidOnce.h"
#include "x3d/graph/NodeObserver.h"

#include <exception>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tarn {

class TX3DPrototype;
class TX3DPrototypeBase;

/// Ends a load that counts, which then proves nothing.
struct EX3DCountUncertain : EError {
    using EError::EError;
};

/// A load that counts the copies of the instances written outside any body, in place of making them, to tell
/// before any is made whether they pass what the load may copy. The first instance of each prototype is made, to
/// show that an instance gives no warnings of its own; each other stands as a node of the class of the body's
/// first node, with no content.
struct TX3DCopiesCounting {
    /// The error that the load ends in, thrown where the copies pass the bound, and how many warnings came before.
    std::exception_ptr Refusal;
    size_t WarningsBefore = 0;
    /// Some instance was counted rather than made.
    bool Counted = false;
    /// Something came that the count cannot foresee for certain: it proves nothing, and the count stops.
    bool Uncertain = false;
    std::unordered_set<const TX3DPrototype*> Made;
};

/// What the prototype instances of one load have in common: how many nodes their copies have made and may still
/// make, and the expansions that nested instances share.
///
/// An instance in the body of a prototype is copied with each instance of that prototype, yet never written: the body
/// is. Once the copies of a load are many, such copies share one expansion, as DEF and USE share a node, where nothing
/// in the file could tell them apart: instances of one prototype with exactly the same values, those passed down by
/// IS from the instance being expanded counted as the values they take, no DEF name and an interface only of
/// initializeOnly fields, whose expansion has no state of its own (`HasOwnState`), names no enclosing node weakly and
/// holds no named node of the body around it. A prototype that uses the one before twice then costs a few nodes, not
/// twice as many as the one before.
///
/// Past a bound that follows the size of the file nothing multiplies further: a nested instance that would be copied
/// shares the expansion of an earlier one of equal values whatever it holds, and its state; the first of its values
/// is still copied, until twice the bound, past which it is left empty.
class TX3DInstancing {
public:
    /// Each prototype may use the one before it, so that without a bound a short file could fill any memory; copying a
    /// million nodes takes seconds.
    explicit TX3DInstancing(size_t nodesLeft = 1'000'000) : NodesLeft(nodesLeft), FFirstNodesLeft(nodesLeft) {}

    /// Until the copies have made this many nodes, every instance has its own, as the file says, which the viewer's
    /// commands (hiding a shape, editing a light) may then change apart; sharing is for the files that multiply.
    static constexpr size_t CopiedBeforeSharing = 50'000;

    /// The copies for nested instances may make so many nodes for each node read from the file before they stop
    /// multiplying, within these bounds; twice the most is what a load may copy at all. A copied node costs a few
    /// microseconds and about a kilobyte, its shapes more.
    static constexpr size_t CopiesPerNodeRead = 100;
    static constexpr size_t FewestCopiesBeforeTheBound = CopiedBeforeSharing;
    static constexpr size_t MostCopiesBeforeTheBound = 500'000;

    /// What the copies may still make altogether; the body of an instance subtracts its count once it is copied.
    size_t NodesLeft;

    /// Each node read from the file, which the bound follows.
    void NodeRead() { ++FNodesRead; }
    /// How many nodes the copies may make before nested instances stop multiplying.
    size_t Bound() const;

    /// While a prototype's body is read, the instances in it are nested ones, copied with each instance of the
    /// prototype: only their copies multiply, and only they count towards the bound and share past it. An instance
    /// written outside any body is copied whole, however many there are.
    class [[nodiscard]] TBodyRead {
    public:
        explicit TBodyRead(TX3DInstancing& instancing) : FInstancing(instancing)
        {
            ++FInstancing.FBodiesRead;
            // A body read after instances that were only counted may share otherwise than it would after their copies.
            if (FInstancing.Counting && FInstancing.Counting->Counted)
                FInstancing.Counting->Uncertain = true;
        }
        TBodyRead(const TBodyRead&) = delete;
        ~TBodyRead() { --FInstancing.FBodiesRead; }

    private:
        TX3DInstancing& FInstancing;
    };

    bool ReadingBody() const { return FBodiesRead > 0; }

    using TCounting = TX3DCopiesCounting;
    std::optional<TCounting> Counting;
    /// For a node that loads another file as it is read: ends a count, as the read that follows it would load the
    /// file again.
    void EndCountBeforeLoading();

    /// What a copy of the body makes for an instance outside any body, found once for each prototype by a walk of
    /// the body, which holds the expansions of its own nested instances.
    struct TCopySize {
        size_t Nodes = 0;
        /// The most nodes that the copy of one node asks for at once.
        size_t MostAtOnce = 0;
        /// False where a copy might make fewer: a nested instance in it may share an expansion, or a node's copy asks
        /// for nodes of its own.
        bool Exact = true;
    };
    const TCopySize& CopySize(const TX3DPrototype& prototype);

    /// Begins the copy of a prototype's body for the instance `outer`, whose values the IS clauses in it take.
    void BeginCopy(TX3DNode& outer);
    /// Ends it, after `NodesLeft` has lost its count.
    void EndCopy();

    /// For the original of a deep copy: the expansion that stands for its copy, or null when it is to be copied.
    TX3DNode* SharedCopy(const TX3DNode& original);
    /// Each new copy, before it has its content. An instance's may stand for later ones of its kind.
    void Copied(const TX3DNode& original, TX3DNode& copy);
    /// The nested instances that the copy under way has left empty, each a node of the copy.
    size_t EmptiesOfTheCopy() const { return FEmpty.size(); }

private:
    struct TExpansion {
        /// The instance whose copy it is, which holds the values to compare, and the instance that gave it values
        /// through IS.
        TNodeObserver<TX3DNode> Original;
        TNodeObserver<TX3DNode> Outer;
        TNodeObserver<TX3DNode> Copy;
    };
    /// Expansions in the order they were made, and where those of each hash of values stand among them.
    struct TExpansions {
        std::vector<TExpansion> List;
        std::unordered_map<size_t, std::vector<size_t>> ByValues;
    };
    /// The expansions of one prototype: those that may be shared before the bound, and the others.
    struct TKinds {
        TExpansions Shareable;
        TExpansions Others;
    };
    /// What the file says of a nested instance, the same for each copy.
    struct TDecision {
        TNodeObserver<TX3DNode> Original;
        bool Shareable = false;
    };

    const TDecision& Decide(const TX3DNode& original);
    TX3DNode* FindEqual(const TX3DNode& original, bool shareableOnly, bool oldestFirst);
    size_t CopiedNodes() const { return FFirstNodesLeft - NodesLeft + FCopying; }
    size_t NestedCopiedNodes() const { return FNestedCopied + (FNested ? FCopying : 0); }
    bool Sharing() const { return CopiedNodes() >= CopiedBeforeSharing; }
    TX3DNode& Empty(const TX3DNode& original);

    size_t FFirstNodesLeft;
    size_t FNodesRead = 0;
    /// The copy under way: its instance, and how many nodes it has made.
    TNodeObserver<TX3DNode> FOuter;
    size_t FCopying = 0;
    /// The bodies being read, whether the copy under way is for an instance within one, and what such copies made.
    size_t FBodiesRead = 0;
    bool FNested = false;
    size_t FNestedCopied = 0;

    std::unordered_map<const TX3DPrototypeBase*, TKinds> FExpansions;
    std::unordered_map<const TX3DPrototype*, TCopySize> FCopySizes;
    std::unordered_map<const TX3DNode*, TDecision> FDecisions;
    /// The nodes that stand for instances left empty, until a body holds them.
    std::vector<TNodeRef> FEmpty;
    TSaidOnce FSharedPastTheBound;
    TSaidOnce FEmptyPastTheBound;
};

} // namespace tarn
