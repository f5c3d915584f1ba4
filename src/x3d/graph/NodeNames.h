#pragma once

#include "base/ListenerList.h"
#include "base/SaidOnce.h"
#include "base/text/StringMap.h"

#include <string>
#include <unordered_map>

namespace tarn {

class TX3DNode;

struct TBoundNode {
    /// Null for a name that is not bound.
    TX3DNode* Node = nullptr;
    /// Whether the node has been read, or written, to its end.
    bool Finished = false;
};

/// A scope of node names. It holds no node, and forgets those that are freed.
/// Whether the warning of a name given to two nodes comes, once for each file read, with advice on mending the file.
/// A program that writes the model out as X3D turns it off: loading and the writers make the names of each scope
/// unique, so what it writes has no fault.
inline bool AdviseOnNamesakes = true;
/// The advice is given again from now on; the outermost load forgets it as it ends.
void ForgetNamesakeAdvice();

class TX3DNodeNames {
public:
    TX3DNodeNames() = default;
    // Moving subscribes to the end of nodes, which allocates. NOLINTBEGIN(performance-noexcept-move-constructor)
    TX3DNodeNames(TX3DNodeNames&& other);
    TX3DNodeNames& operator=(TX3DNodeNames&& other);
    // NOLINTEND(performance-noexcept-move-constructor)

    /// The later binding of a name wins, with a warning if it is to another node. An empty name binds nothing.
    void Bind(TX3DNode& node, bool finished, std::string_view name);
    /// Under the node's own name.
    void Bind(TX3DNode& node, bool finished);

    TBoundNode Bound(std::string_view name) const;
    bool Bound(const TX3DNode& node) const { return FByNode.contains(&node); }
    /// Whether the node is bound, and not finished.
    bool NodeDuringReading(const TX3DNode& node) const;

    bool IsEmpty() const { return FByName.empty(); }
    const TStringMap<TBoundNode>& Entries() const { return FByName; }

private:
    using TEntry = TStringMap<TBoundNode>::value_type;

    void Watch();
    void Unindex(const TEntry& entry);
    void NodeDestroyed(TX3DNode& node);

    TStringMap<TBoundNode> FByName;
    std::unordered_multimap<const TX3DNode*, const TEntry*> FByNode;
    /// Names that were warned of.
    TSaidOnceEach<std::string> FNamesakes;
    TSubscription FDestructions;
};

} // namespace tarn
