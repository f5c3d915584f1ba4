#include "formats/collada/ColladaNodeInstances.h"

#include "base/WarningSource.h"
#include "formats/collada/ColladaDocument.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/nodes/grouping/GroupNode.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace tarn {

namespace {

constexpr size_t None = SIZE_MAX;

/// One child of a group as the walk decides it: 0 for an instance left out, a node that stands as it is, or a version
/// of a group, as an odd number (twice its index, and one), which no node's address is.
using TItem = uintptr_t;

TItem ItemOfNode(TX3DNode* node)
{
    return reinterpret_cast<TItem>(node);
}

TItem ItemOfVersion(size_t version)
{
    return version * 2 + 1;
}

size_t Mix(size_t hash, size_t value)
{
    return (hash ^ value) * 1099511628211u;
}

/// Lets a copy of one node share all that it holds with the original.
class TShareAllBut final : public TX3DCopySharing {
public:
    explicit TShareAllBut(const TX3DNode& copied) : FCopied(copied) {}

    TX3DNode* SharedCopy(const TX3DNode& original) override
    {
        return &original == &FCopied ? nullptr : const_cast<TX3DNode*>(&original);
    }
    void Copied(const TX3DNode&, TX3DNode&) override {}

private:
    const TX3DNode& FCopied;
};

TNodeRef CopyAlone(const TX3DNode& node)
{
    TShareAllBut sharing(node);
    TX3DNodeDeepCopyState state(TX3DNodeDeepCopyState::TPrototypes::Share, &sharing);
    TNodeRef copy(&state.DeepCopy(node));
    state.Finish();
    return copy;
}

} // namespace

/// What a group holds depends on the nodes of its own ring that the walk is within when it enters it: no other node
/// that it reaches can hold it. So each group has a version for each such set that a walk meets (one for a group in
/// no ring), and versions that hold the same are one node. The first version of a group is the group itself; others
/// that differ from it are copies of it.
class TColladaNodeInstances::TWalk {
public:
    enum class TMode {
        /// Says nothing and changes nothing: finds whether a place that enters a ring shows more than it may.
        Measure,
        Unbounded,
        /// Bounds what the rings show, counted as they are made.
        Bounded,
    };

    TWalk(TColladaNodeInstances& instances, TMode mode) : FInstances(instances), FMode(mode) {}

    /// In `TMode::Measure`, whether a place shows more than `MaxPlaceReach` nodes.
    bool Run(std::span<TX3DNode* const> roots)
    {
        FindRings(roots);
        for (size_t index = 0; index < roots.size(); ++index)
            if (auto* root = NodeCast<TAbstractGroupingNode>(roots[index]))
                Walk(*root, index + 1 == roots.size());
        if (FMode == TMode::Measure)
            // A version of a group of a ring shows no more than the place that it stands in.
            return std::ranges::any_of(FVersions, [&](const TVersion& version) {
                return FGroups[version.Group].Ring != None && version.Reach > MaxPlaceReach;
            });
        PutVersionsInPlace();
        return false;
    }

private:
    struct TGroup {
        size_t Ring = None;
        /// Among the nodes of its ring that instances name.
        uint32_t Place = 0;
        bool Instanced = false;
        /// Whether the walk is within it.
        bool Open = false;
        size_t FirstVersion = None;
        /// Of a group in a ring, all its versions.
        std::vector<size_t> Versions;
        /// For finding the rings.
        size_t Order = None;
        size_t Lowest = None;
        bool Pending = false;
    };

    struct TVersion {
        TAbstractGroupingNode* Group;
        /// The places of the nodes of its ring that the walk was within, in order.
        std::vector<uint32_t> Open;
        /// One for each child of the group.
        std::vector<TItem> Items;
        /// Once it is done: the first version of the group with the same items, which stands for it.
        size_t Same = None;
        /// Once it is done: the nodes that the scene meets from it, itself included, counted by multiplying, and what
        /// the scene's walk costs there, where a node costs as many as the nodes that it stands within from here.
        uint64_t Reach = 0;
        uint64_t Cost = 0;
        TX3DNode* Node = nullptr;
    };

    /// A group, and the places of the nodes of its ring that the walk is within, in order.
    struct TState {
        const TX3DNode* Group;
        std::vector<uint32_t> Open;
        bool operator==(const TState&) const = default;
    };
    struct TStateHash {
        size_t operator()(const TState& state) const
        {
            size_t hash = std::hash<const void*>{}(state.Group);
            for (const uint32_t place : state.Open)
                hash = Mix(hash, place);
            return hash;
        }
    };
    struct TItemsHash {
        const std::vector<TVersion>* Versions;
        size_t operator()(size_t index) const
        {
            const TVersion& version = (*Versions)[index];
            size_t hash = std::hash<const void*>{}(version.Group);
            for (const TItem item : version.Items)
                hash = Mix(hash, std::hash<TItem>{}(item));
            return hash;
        }
    };
    struct TItemsEqual {
        const std::vector<TVersion>* Versions;
        bool operator()(size_t first, size_t second) const
        {
            const TVersion& one = (*Versions)[first];
            const TVersion& other = (*Versions)[second];
            return one.Group == other.Group && one.Items == other.Items;
        }
    };

    struct TStep {
        size_t Version;
        size_t Next;
        /// Whether the scene walks the version from a place of its own as well (below).
        bool Root = false;
    };

    const TInstance* InstanceOf(const TX3DNode* child) const
    {
        const auto found = FInstances.FInstances.find(child);
        return found == FInstances.FInstances.end() ? nullptr : &found->second;
    }

    /// The group that the walk enters from a child, if any.
    TAbstractGroupingNode* Entered(TX3DNode* child) const
    {
        if (const TInstance* instance = InstanceOf(child))
            child = instance->Node.Get();
        return NodeCast<TAbstractGroupingNode>(child);
    }

    /// The rings are the strongly connected parts of the graph that instances close, found depth first as Tarjan
    /// does, without recursion, since nodes that instance one another nest deeper than the stack allows.
    void FindRings(std::span<TX3DNode* const> roots)
    {
        for (const auto& [placeholder, instance] : FInstances.FInstances)
            if (auto* group = NodeCast<TAbstractGroupingNode>(instance.Node.Get()))
                FGroups[group].Instanced = true;

        size_t order = 0;
        size_t ringNodes = 0;
        std::vector<TAbstractGroupingNode*> pending;
        struct TRingStep {
            TAbstractGroupingNode* Group;
            size_t Next;
            bool HoldsItself;
        };
        std::vector<TRingStep> walk;
        const auto enter = [&](TAbstractGroupingNode& group) {
            TGroup& info = FGroups[&group];
            info.Order = info.Lowest = order++;
            info.Pending = true;
            pending.push_back(&group);
            walk.push_back({&group, 0, false});
        };

        for (TX3DNode* root : roots) {
            auto* start = NodeCast<TAbstractGroupingNode>(root);
            if (!start || FGroups[start].Order != None)
                continue;
            enter(*start);
            while (!walk.empty()) {
                TRingStep& step = walk.back();
                const TMFNode& children = step.Group->FdChildren;
                if (step.Next < children.Count()) {
                    TAbstractGroupingNode* next = Entered(children.Child(step.Next++));
                    if (!next)
                        continue;
                    step.HoldsItself |= next == step.Group;
                    TGroup& own = FGroups[step.Group];
                    const TGroup& reached = FGroups[next];
                    if (reached.Order == None)
                        enter(*next); // Moves `step`.
                    else if (reached.Pending)
                        own.Lowest = std::min(own.Lowest, reached.Order);
                    continue;
                }

                const TRingStep done = step;
                walk.pop_back();
                const TGroup& info = FGroups[done.Group];
                if (!walk.empty()) {
                    TGroup& holder = FGroups[walk.back().Group];
                    holder.Lowest = std::min(holder.Lowest, info.Lowest);
                }
                if (info.Lowest != info.Order)
                    continue;
                const auto first = std::find(pending.begin(), pending.end(), done.Group);
                const bool ring = pending.end() - first > 1 || done.HoldsItself;
                uint32_t places = 0;
                for (auto member = first; member != pending.end(); ++member) {
                    TGroup& group = FGroups[*member];
                    group.Pending = false;
                    if (!ring)
                        continue;
                    group.Ring = FRingsOpen.size();
                    if (group.Instanced)
                        group.Place = places++;
                }
                if (ring) {
                    FRingsOpen.emplace_back();
                    ringNodes += places;
                }
                pending.erase(first, pending.end());
            }
        }
        FMaxFurtherVersions = TColladaNodeInstances::FurtherVersionsFor(ringNodes);
        FMaxEntriesCost = TColladaNodeInstances::EntriesCostFor(ringNodes);
    }

    /// `again` for a walk whose nodes stay as an earlier walk reached them.
    void Walk(TAbstractGroupingNode& root, bool again)
    {
        FAgain = again;
        if (Enter(root, nullptr))
            return;
        while (!FSteps.empty()) {
            TStep& step = FSteps.back();
            const size_t current = step.Version;
            const TMFNode& children = FVersions[current].Group->FdChildren;
            if (step.Next == children.Count()) {
                FRoots -= step.Root;
                FSteps.pop_back();
                Finish(current);
                if (!FSteps.empty()) {
                    const TStep& holder = FSteps.back();
                    FVersions[holder.Version].Items[holder.Next - 1] = ItemOfVersion(FVersions[current].Same);
                }
                continue;
            }

            const size_t index = step.Next++;
            TX3DNode* child = children.Child(index);
            std::optional<TItem> item;
            if (!child) {
                item = Leaf(children.Item(index));
            } else if (const TInstance* instance = InstanceOf(child)) {
                TX3DNode* node = instance->Node.Get();
                auto* group = NodeCast<TAbstractGroupingNode>(node);
                if (!group) {
                    item = Leaf(node);
                } else if (FGroups[group].Open) {
                    if (FMode != TMode::Measure)
                        FInstances.WarnOfCycle(*instance);
                    item = 0;
                } else {
                    item = Enter(*group, instance);
                }
            } else if (auto* group = NodeCast<TAbstractGroupingNode>(child)) {
                item = Enter(*group, nullptr);
            } else {
                item = Leaf(child);
            }
            // Without an item, a new version is under way, which gives its own once it is done.
            if (item)
                FVersions[current].Items[index] = *item;
        }
    }

    /// The item of the group where the walk reaches it now, or nothing when it has begun a version of it. The bound of
    /// versions holds where an instance enters the group: a group written within another follows the version of that
    /// one, which has begun and needs its own, so that no more than the groups of the rings pass the bound.
    std::optional<TItem> Enter(TAbstractGroupingNode& group, const TInstance* instance)
    {
        TGroup& info = FGroups[&group];
        if (info.FirstVersion != None && FAgain)
            return Placed(Done(info.FirstVersion), instance, info, false);
        TState state{&group, {}};
        if (info.Ring != None) {
            state.Open = FRingsOpen[info.Ring];
            std::ranges::sort(state.Open);
        }
        // An instance from outside the ring that shows what an earlier place made of it.
        const bool entry = instance && info.Ring != None && state.Open.empty();
        if (const auto found = FStates.find(state); found != FStates.end())
            return Placed(Done(found->second), instance, info, entry);
        if (instance && info.FirstVersion != None && FFurtherVersions >= FMaxFurtherVersions) {
            if (FMode != TMode::Measure)
                FInstances.WarnOfBound(*instance, FMaxFurtherVersions);
            return Placed(Within(info, state.Open), instance, info, entry);
        }

        const size_t version = FVersions.size();
        // The outermost version of a group of a ring that the walk is in, where a place enters the ring; and the
        // first version of a node that instances name, which stands where the file has it, as a node of a library.
        const bool root = info.Ring != None && (FRoots == 0 || (info.Instanced && info.FirstVersion == None));
        if (PassesBound(instance, info, FRoots + root))
            return 0;
        FRoots += root;
        CountReach(FRoots);
        FVersions.push_back({&group, state.Open, std::vector<TItem>(group.FdChildren.Count())});
        if (info.FirstVersion == None)
            info.FirstVersion = version;
        else
            ++FFurtherVersions;
        if (info.Ring != None)
            info.Versions.push_back(version);
        FStates.emplace(std::move(state), version);
        info.Open = true;
        if (info.Ring != None && info.Instanced)
            FRingsOpen[info.Ring].push_back(info.Place);
        FSteps.push_back({version, 0, root});
        return std::nullopt;
    }

    /// The walk meets the nodes in the order that the scene will, so what the versions of the rings show is counted as
    /// the walk makes them: each node that they show, once for each version of a group of a ring that the walk is
    /// within and that the scene walks from a place of its own. What a version made before shows is known.
    uint64_t ReachHere(TItem item) const
    {
        if (item == 0)
            return 0;
        return FRoots * (item & 1 ? FVersions[item / 2].Reach : 1);
    }

    /// Whether an instance of `info` that adds `reach` would make what the versions of rings show pass the bound: only
    /// an instance of a node of a ring is left out then, with a warning once for the load. No other can make more of
    /// a file than the file holds.
    bool PassesBound(const TInstance* instance, const TGroup& info, uint64_t reach)
    {
        if (FMode != TMode::Bounded || !instance || info.Ring == None || reach == 0 || FReach + reach <= MaxRingsReach)
            return false;
        FInstances.WarnOfRingsReach(*instance);
        return true;
    }

    /// What the rings show stops at 2^62, so that the sum keeps within 64 bits: what one item adds, a reach of at most
    /// 2^40 times the versions that the walk is within, is much less.
    void CountReach(uint64_t reach) { FReach = std::min(FReach + reach, uint64_t(1) << 62); }

    TItem Leaf(TX3DNode* node)
    {
        const TItem item = ItemOfNode(node);
        CountReach(ReachHere(item));
        return item;
    }

    /// The item of an instance, or of a group written in place, that shows a version made before, where the walk
    /// reaches it now: 0 where it would make what the versions of rings show, or the entries into rings that show
    /// earlier versions, pass their bound.
    TItem Placed(TItem item, const TInstance* instance, const TGroup& info, bool entry)
    {
        const uint64_t reach = ReachHere(item);
        if (item == 0 || PassesBound(instance, info, reach) || (entry && Shown(*instance, item) == 0))
            return 0;
        CountReach(reach);
        return item;
    }

    /// Past the bound of versions: one made where the walk was within all the nodes of the ring that it is within now,
    /// and so holds none of them; without one (0), the instance is left out.
    TItem Within(const TGroup& info, const std::vector<uint32_t>& open) const
    {
        for (const size_t version : info.Versions)
            if (std::ranges::includes(FVersions[version].Open, open))
                return Done(version);
        return 0;
    }

    /// What an entry into a ring that shows an earlier version gives: the version, or 0 once what such entries cost the
    /// scene passes its bound.
    TItem Shown(const TInstance& instance, TItem item)
    {
        if (item == 0)
            return 0;
        const uint64_t cost = FVersions[item / 2].Cost;
        if (FEntriesBeyond || FEntriesCost + cost > FMaxEntriesCost) {
            FEntriesBeyond = true;
            if (FMode != TMode::Measure)
                FInstances.WarnOfEntries(instance, FMaxEntriesCost);
            return 0;
        }
        FEntriesCost += cost;
        return item;
    }

    /// A version that the walk is still within would close a cycle; a walk that met it again has left it out before.
    TItem Done(size_t version) const
    {
        const size_t same = FVersions[version].Same;
        return same == None ? 0 : ItemOfVersion(same);
    }

    void Finish(size_t index)
    {
        TVersion& version = FVersions[index];
        TGroup& info = FGroups[version.Group];
        info.Open = false;
        if (info.Ring != None && info.Instanced)
            FRingsOpen[info.Ring].pop_back();
        constexpr uint64_t Many = uint64_t(1) << 40;
        version.Reach = version.Cost = 1;
        for (const TItem item : version.Items) {
            const bool group = item & 1;
            const uint64_t reach = group ? FVersions[item / 2].Reach : item != 0;
            const uint64_t cost = group ? FVersions[item / 2].Cost : item != 0;
            version.Reach = std::min(Many, version.Reach + reach);
            version.Cost = std::min(Many, version.Cost + cost + reach);
        }
        const auto [same, added] = FSameItems.insert(index);
        version.Same = *same;
        if (added) {
            FInPlaceOrder.push_back(index);
        } else {
            version.Items.clear();
            version.Items.shrink_to_fit();
        }
    }

    TX3DNode* NodeOf(TItem item) const
    {
        if (item & 1)
            return FVersions[item / 2].Node;
        return reinterpret_cast<TX3DNode*>(item);
    }

    /// A group takes its nodes before any group that holds it does, so that it has but one holder then, and the list's
    /// check that no node it takes encloses it follows a single line up, rather than all that holds it.
    void PutVersionsInPlace()
    {
        for (const size_t index : FInPlaceOrder) {
            TVersion& version = FVersions[index];
            TAbstractGroupingNode& group = *version.Group;
            if (FGroups[&group].FirstVersion != index) {
                TNodeRef copy = CopyAlone(group);
                TX3DNodeList items;
                for (const TItem item : version.Items)
                    if (TX3DNode* node = NodeOf(item))
                        items.push_back(node);
                NodeCast<TAbstractGroupingNode>(copy.Get())->FdChildren.AssignItems(items);
                version.Node = copy.Get();
                FCopies.push_back(std::move(copy));
                continue;
            }
            version.Node = &group;
            TMFNode& children = group.FdChildren;
            for (size_t child = children.Count(); child-- > 0;) {
                TX3DNode* node = NodeOf(version.Items[child]);
                if (!node)
                    children.Delete(child);
                else if (node != children.Item(child))
                    children.Replace(child, node);
            }
        }
    }

    TColladaNodeInstances& FInstances;
    const TMode FMode;
    std::unordered_map<const TX3DNode*, TGroup> FGroups;
    /// For each ring, the places of its nodes that the walk is within, in the order entered.
    std::vector<std::vector<uint32_t>> FRingsOpen;
    std::vector<TVersion> FVersions;
    std::unordered_map<TState, size_t, TStateHash> FStates;
    std::unordered_set<size_t, TItemsHash, TItemsEqual> FSameItems{0, TItemsHash{&FVersions}, TItemsEqual{&FVersions}};
    /// The versions that stand for others, in the order that the walk is done with them.
    std::vector<size_t> FInPlaceOrder;
    std::vector<TStep> FSteps;
    std::vector<TNodeRef> FCopies;
    size_t FFurtherVersions = 0;
    size_t FMaxFurtherVersions = 0;
    /// What the entries into rings that show earlier versions cost the scene, and its bound.
    uint64_t FEntriesCost = 0;
    uint64_t FMaxEntriesCost = 0;
    bool FEntriesBeyond = false;
    /// The steps that the scene walks from a place of their own, and what the versions of rings show.
    uint64_t FRoots = 0;
    uint64_t FReach = 0;
    bool FAgain = false;
};

TNodeRef TColladaNodeInstances::Add(const TNodeRef& node, std::string_view holder, std::string_view url)
{
    TNodeRef placeholder = MakeNode<TGroupNode>();
    FInstances.emplace(placeholder.Get(), TInstance{node, holder, url});
    FPlaceholders.push_back(placeholder);
    return placeholder;
}

void TColladaNodeInstances::Resolve(const TX3DNode& placeholder, const TNodeRef& node)
{
    if (const auto found = FInstances.find(&placeholder); found != FInstances.end())
        found->second.Node = node;
}

void TColladaNodeInstances::PutInPlace(std::span<TX3DNode* const> roots)
{
    // Most rings show all that they hold where they are entered: then the walk that bounds them is not needed, and
    // what it would leave out, because the nodes of a ring stand in their library as well, stays.
    const bool bounded = TWalk(*this, TWalk::TMode::Measure).Run(roots);
    TWalk(*this, bounded ? TWalk::TMode::Bounded : TWalk::TMode::Unbounded).Run(roots);
}

size_t TColladaNodeInstances::FurtherVersionsFor(size_t ringNodes)
{
    return std::clamp(ringNodes * FurtherVersionsPerRingNode, FewestFurtherVersions, MaxFurtherVersions);
}

uint64_t TColladaNodeInstances::EntriesCostFor(size_t ringNodes)
{
    return std::clamp<uint64_t>(ringNodes * EntriesCostPerRingNode, LeastEntriesCost, MostEntriesCost);
}

namespace {

/// Where an instance is, for a warning: the innermost node around it that has an id.
std::string PlaceOf(std::string_view holder)
{
    return holder.empty() ? std::string("within no <node> with an id") : FormatDot("in <node> \"{}\"", holder);
}

} // namespace

void TColladaNodeInstances::WarnOfRingEntered(TSaidOnce& told, const TInstance& instance, const std::string& what)
{
    if (!told.First())
        return;
    std::optional<TWarningSourceScope> source;
    if (!instance.Url.empty())
        source.emplace(instance.Url);
    ColladaWarning("The <instance_node> of \"{}\" {} enters a ring of nodes that instance one another, {}",
                   instance.Node->X3DName(), PlaceOf(instance.Holder), what);
}

void TColladaNodeInstances::WarnOfBound(const TInstance& instance, size_t bound)
{
    WarnOfRingEntered(FToldOfBound, instance,
                      FormatDot("whose nodes were copied {} times for the places that enter it: from there on, a "
                                "place that enters the ring shows what an earlier one made of it that holds no node "
                                "around it, and leaves the instance out where none does",
                                bound));
}

void TColladaNodeInstances::WarnOfEntries(const TInstance& instance, uint64_t bound)
{
    WarnOfRingEntered(FToldOfEntries, instance,
                      FormatDot("where what the places before it that enter rings show would pass {} nodes, each "
                                "counted once for itself and once for each node that it stands within there: it and "
                                "the places after it that enter rings are left out",
                                bound));
}

void TColladaNodeInstances::WarnOfRingsReach(const TInstance& instance)
{
    WarnOfRingEntered(FToldOfRingsReach, instance,
                      FormatDot("where the nodes that the rings show, from the places that enter them and from where "
                                "their nodes stand, would pass {}: it and the instances of nodes of rings that would "
                                "pass that are left out",
                                MaxRingsReach));
}

void TColladaNodeInstances::WarnOfCycle(const TInstance& instance)
{
    const std::string_view named = instance.Node->X3DName();
    // A ring passes through a node with an id, around the instance or named by it.
    const std::string_view holder = instance.Holder.empty() ? named : instance.Holder;
    if (!FToldOfCycles.First(FormatDot("{}\n{}\n{}", instance.Url, holder, named)))
        return;
    std::optional<TWarningSourceScope> source;
    if (!instance.Url.empty())
        source.emplace(instance.Url);
    if (holder == named)
        ColladaWarning("<node> \"{}\" instantiates itself, ignoring this <instance_node>", named);
    else
        ColladaWarning("<node> \"{}\" instantiates \"{}\", which holds it, ignoring this <instance_node>", holder,
                       named);
}

} // namespace tarn
