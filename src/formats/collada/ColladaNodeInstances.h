#pragma once

#include "base/SaidOnce.h"
#include "x3d/graph/Node.h"

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarn {

/// The instances of nodes of one load, of all its files. Nodes may instance one another in a ring, which a graph
/// cannot hold. So while the files are read, each instance stands in its group as a placeholder; once all are read,
/// `PutInPlace` walks the graph depth first from the scene that is shown, and each placeholder gives way to its node,
/// but for one that names a node that the walk is still within: that instance would close a cycle, and is left out on
/// that path, with a warning. Each place that enters a ring shows the ring from there: where that needs another
/// instance left out than the first place that entered it, the nodes of the ring that differ are copies of their own
/// for it. Nodes that are in no ring stay one node, wherever they are instanced.
class TColladaNodeInstances {
public:
    /// A placeholder to add to the group of an instance of `node`, which may be still being read, or null for one yet
    /// to be read, which `Resolve` gives. `holder` is the id of the innermost node around the instance, `url` the
    /// file that has it when that is not the file loaded: both are said of an instance that is left out, and must
    /// outlive `PutInPlace`.
    TNodeRef Add(const TNodeRef& node, std::string_view holder, std::string_view url);
    /// Null leaves the instance out.
    void Resolve(const TX3DNode& placeholder, const TNodeRef& node);

    /// Walks from each of `roots` in turn. The last is the whole graph, for what those before did not reach: nodes
    /// met there again keep how they were first reached.
    void PutInPlace(std::span<TX3DNode* const> roots);

    /// Past so many groups of rings made again for the places that enter them, a ring that an instance enters
    /// elsewhere shows only what was made for a place within more of its nodes; an instance that no such place holds
    /// is left out, with a warning once for the load. The bound follows the nodes of rings that instances name: so
    /// many for each, at least `FewestFurtherVersions`, at most `MaxFurtherVersions`. Each group made again is a node
    /// more, through which the scene walks the ring once more.
    static size_t FurtherVersionsFor(size_t ringNodes);
    static constexpr size_t FurtherVersionsPerRingNode = 2;
    static constexpr size_t FewestFurtherVersions = 16;
    static constexpr size_t MaxFurtherVersions = 1'000;

    /// A place that enters a ring from outside it and shows what an earlier place made of the ring costs the scene all
    /// that it shows, however few copies it makes, and a node the more, the deeper it stands. Past a cost of what such
    /// places show, where each node shown counts once for itself and once for each node that it stands within from the
    /// place, an instance that enters a ring so is left out, with a warning once for the load. The bound follows the
    /// nodes of rings that instances name, as the one above does.
    static uint64_t EntriesCostFor(size_t ringNodes);
    static constexpr uint64_t EntriesCostPerRingNode = 3'000;
    static constexpr uint64_t LeastEntriesCost = 1'000'000;
    static constexpr uint64_t MostEntriesCost = 30'000'000;

    /// What a ring shows from a place grows with every order in which its nodes may follow one another: nodes that all
    /// instance one another show a number of nodes that doubles with each node of the ring. Where a place that enters
    /// a ring would show more than `MaxPlaceReach` nodes, counted by multiplying, the rings show no more than
    /// `MaxRingsReach` nodes, counted as they are made, from the places that enter them and from where their nodes
    /// stand (as nodes of a library): an instance of a node of a ring that would pass that is left out, with a warning
    /// once for the load. The scene walks so many in a fraction of a second.
    static constexpr uint64_t MaxPlaceReach = 150'000;
    static constexpr uint64_t MaxRingsReach = 300'000;

private:
    class TWalk;

    struct TInstance {
        TNodeRef Node;
        std::string_view Holder;
        std::string_view Url;
    };

    void WarnOfCycle(const TInstance& instance);
    /// Says once, of the first instance that meets a bound of the rings' entries, `what` follows from there.
    void WarnOfRingEntered(TSaidOnce& told, const TInstance& instance, const std::string& what);
    void WarnOfBound(const TInstance& instance, size_t bound);
    void WarnOfEntries(const TInstance& instance, uint64_t bound);
    void WarnOfRingsReach(const TInstance& instance);

    /// The placeholders, which these keep until the end of the load.
    std::unordered_map<const TX3DNode*, TInstance> FInstances;
    std::vector<TNodeRef> FPlaceholders;
    /// File, holder and the node it names.
    TSaidOnceEach<std::string> FToldOfCycles;
    TSaidOnce FToldOfBound;
    TSaidOnce FToldOfEntries;
    TSaidOnce FToldOfRingsReach;
};

} // namespace tarn
