#include "x3d/graph/Instancing.h"

#include "base/Log.h"
#include "x3d/fields/VisitField.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/OwnState.h"
#include "x3d/graph/PrototypeNode.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/statements/ImportExport.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/graph/statements/Route.h"

#include <algorithm>
#include <unordered_set>

namespace tarn {

namespace {

/// How many expansions of one prototype a new instance is compared with at either end of their list: each has other
/// values.
constexpr size_t ComparedExpansions = 256;

template <class TField, class... TCandidates>
constexpr bool IsOneOf = (std::is_same_v<TField, TCandidates> || ...);

/// Exactly, nodes by identity. An image is never the same, not to compare its pixels.
bool SameValue(const TX3DField& a, const TX3DField& b)
{
    if (a.Type() != b.Type())
        return false;
    return VisitField(a, [&]<class TField>(const TField& field) {
        const auto& other = static_cast<const TField&>(b);
        if constexpr (IsOneOf<TField, TSFImage, TSFBitMask>)
            return false;
        else if constexpr (requires { field.Items(); })
            return std::ranges::equal(field.Items(), other.Items());
        else
            return field.Value() == other.Value();
    });
}

/// The field of the instance `outer` whose value a field with IS clauses takes, as expanding it does, or null.
const TX3DField* ValueThroughIs(const TX3DField& field, TX3DNode& outer)
{
    const TX3DField* found = nullptr;
    for (const std::string& name : field.IsClauseNames())
        if (const TX3DField* source = outer.FindField(name);
            source && BaseType(source->Type()) == BaseType(field.Type()))
            found = source;
    return found;
}

/// Whether the instance takes through IS a node, an event, or a value that `outer` has no field for: such a clause
/// ties its copy to the instance around it.
bool TiedToOuter(const TX3DNode& source, TX3DNode& outer)
{
    for (const TX3DField& field : source.Fields()) {
        if (field.IsClauseNames().empty())
            continue;
        if (field.Is<TSFNode>() || field.Is<TMFNode>() || !ValueThroughIs(field, outer))
            return true;
        for (const bool inEvent : {true, false})
            if (const TX3DEvent* event = field.ExistingExposedEvent(inEvent); event && !event->IsClauseNames().empty())
                return true;
    }
    for (const TX3DEvent& event : source.Events())
        if (!event.IsClauseNames().empty())
            return true;
    return false;
}

/// The value that a field of an instance's prototype node stands for: its own, or that of `outer` that it takes
/// through IS, which may in its turn be to come from further out.
const TX3DField& ValueOf(const TX3DField& field, TX3DNode* outer)
{
    if (field.IsClauseNames().empty() || !outer)
        return field;
    const TX3DField* source = ValueThroughIs(field, *outer);
    return source ? *source : field;
}

bool WaitsForOuterValues(const TX3DPrototypeNode& source, TX3DNode* outer)
{
    for (const TX3DField& field : source.Fields())
        if (!ValueOf(field, outer).IsClauseNames().empty())
            return true;
    return false;
}

/// Whether two instances' prototype nodes stand for the same values, each with the instance around it. Values still to
/// come through IS are the same only from the same instance around, and by the same clauses.
bool SameValues(const TX3DPrototypeNode& a, TX3DNode* outerA, const TX3DPrototypeNode& b, TX3DNode* outerB)
{
    if (&a.Prototype() != &b.Prototype() || a.BaseUrl() != b.BaseUrl())
        return false;
    const auto fieldsA = a.Fields();
    const auto fieldsB = b.Fields();
    if (fieldsA.size() != fieldsB.size())
        return false;
    if (outerA != outerB && (WaitsForOuterValues(a, outerA) || WaitsForOuterValues(b, outerB)))
        return false;
    for (size_t i = 0; i < fieldsA.size(); ++i) {
        const TX3DField& valueA = ValueOf(fieldsA[i], outerA);
        const TX3DField& valueB = ValueOf(fieldsB[i], outerB);
        if (&valueA == &valueB)
            continue;
        if (!SameValue(valueA, valueB) || !std::ranges::equal(valueA.IsClauseNames(), valueB.IsClauseNames()))
            return false;
    }
    return true;
}

/// Equal for values that `SameValue` finds the same, as far as the kind of value lets it tell; others share the rest.
template <class T>
size_t HashOfValue(const T& value)
{
    if constexpr (std::is_floating_point_v<T>)
        return value == 0 ? 0 : std::hash<T>{}(value);
    else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>)
        return std::hash<T>{}(value);
    else if constexpr (requires {
                           T::Dimensions;
                           value[0];
                       }) {
        size_t hash = 0;
        for (int i = 0; i < T::Dimensions; ++i)
            hash = hash * 31 + HashOfValue(value[i]);
        return hash;
    } else
        return 0;
}

size_t HashOfField(const TX3DField& field)
{
    size_t hash = static_cast<size_t>(field.Type());
    for (const std::string& name : field.IsClauseNames())
        hash = hash * 31 + std::hash<std::string>{}(name);
    return hash * 31 + VisitField(field, [&]<class TField>(const TField& visited) -> size_t {
               if constexpr (IsOneOf<TField, TSFImage, TSFBitMask>)
                   return 0;
               else if constexpr (requires { visited.Items(); }) {
                   size_t items = 0;
                   for (const auto& item : visited.Items())
                       items = items * 31 + HashOfValue(item);
                   return items * 31 + std::ranges::size(visited.Items());
               } else
                   return HashOfValue(visited.Value());
           });
}

/// Equal for instances that `SameValues` finds the same, each with the instance around it.
size_t HashOfValues(const TX3DPrototypeNode& source, TX3DNode* outer)
{
    size_t hash = std::hash<const void*>{}(&source.Prototype());
    for (const TX3DField& field : source.Fields())
        hash = hash * 31 + HashOfField(ValueOf(field, outer));
    return hash;
}

bool NamesWeakly(const TX3DNode& node)
{
    for (const TSFNode& link : node.SFNodeFields())
        if (link.WeakLink() && link.Value())
            return true;
    for (const TMFNode& list : node.MFNodeFields())
        if (list.HasWeakItems())
            return true;
    return false;
}

/// Whether any node of the expansion, its rest of the body included, names a node weakly, which leads outside it:
/// another copy would have that differently. The IS clauses in it are those of the values the instance was given.
bool DependsOnPlace(TX3DNode& instance)
{
    return AnyInExpansion(instance, [](TX3DNode& node) { return NamesWeakly(node); });
}

/// A node that the instance was given, or one below it as the file has it, may be named, and so used by the body
/// around the instance, whose copy would then use a copy of its own. The bodies of further instances have names of
/// their own prototypes, out of reach.
bool GivenNamedNodes(TX3DPrototypeNode& source)
{
    std::unordered_set<const TX3DNode*> seen;
    TX3DNodeList pending = {&source};
    while (!pending.empty()) {
        TX3DNode& node = NodeAsWritten(*pending.back());
        pending.pop_back();
        if (&node != &source && !node.X3DName().empty())
            return true;
        if (node.UseCount() > 1 && !seen.insert(&node).second)
            continue;
        for (TSFNode& link : node.SFNodeFields())
            if (link.Value() && !link.WeakLink())
                pending.push_back(link.Value());
        for (TMFNode& list : node.MFNodeFields())
            for (size_t i = 0; i < list.Count(); ++i)
                if (!list.WeakItem(i))
                    pending.push_back(list.Item(i));
    }
    return false;
}

/// A nested instance: a node that stands for an expansion, not the prototype node of one that could not be made.
const TX3DPrototypeNode* SourceOfInstance(const TX3DNode& node)
{
    if (!node.PrototypeInstance() || node.Is<TX3DPrototypeNode>())
        return nullptr;
    return NodeCast<TX3DPrototypeNode>(node.PrototypeInstanceSourceNode());
}

/// Whether copies of the instance may share one expansion, for all the file could tell. Its values through IS come
/// from an instance of the prototype whose body holds it, always of the same interface.
bool MayShare(TX3DNode& instance, TX3DNode& outer)
{
    auto* source = const_cast<TX3DPrototypeNode*>(SourceOfInstance(instance));
    if (!source || !instance.X3DName().empty() || !source->X3DName().empty())
        return false;
    // Only initializeOnly fields: no route can reach inside.
    if (source->Events().size() > 0)
        return false;
    for (const TX3DField& field : source->Fields())
        if (field.AccessType() != TX3DAccessType::atInitializeOnly)
            return false;
    return !TiedToOuter(*source, outer) && !GivenNamedNodes(*source) && !HasOwnState(instance) &&
           !DependsOnPlace(instance);
}

/// Whether copies of the instance might share one expansion, as `MayShare` finds for some instance around it.
bool MightShare(const TX3DNode& instance)
{
    const TX3DPrototypeNode* source = SourceOfInstance(instance);
    if (!source || !instance.X3DName().empty() || !source->X3DName().empty() || source->Events().size() > 0)
        return false;
    for (const TX3DField& field : source->Fields())
        if (field.AccessType() != TX3DAccessType::atInitializeOnly)
            return false;
    return true;
}

} // namespace

const TX3DInstancing::TCopySize& TX3DInstancing::CopySize(const TX3DPrototype& prototype)
{
    const auto [found, first] = FCopySizes.try_emplace(&prototype);
    TCopySize& size = found->second;
    if (!first)
        return size;

    // The nodes that a deep copy reaches, each once, as `TX3DNodeDeepCopyState` does.
    std::unordered_set<const TX3DNode*> seen;
    std::vector<const TX3DNode*> pending;
    size_t asked = 0;
    const auto reach = [&](const TX3DNode* node) {
        if (!node)
            return;
        ++asked;
        if (seen.insert(node).second)
            pending.push_back(node);
    };
    const auto reachAll = [&](const TX3DField* field) {
        if (!field)
            return;
        if (const TSFNode* link = field->As<TSFNode>()) {
            if (!link->WeakLink())
                reach(link->Value());
        } else if (const TMFNode* list = field->As<TMFNode>()) {
            for (size_t i = 0; i < list->Count(); ++i)
                if (!list->WeakItem(i))
                    reach(list->Item(i));
        }
    };

    reach(prototype.Node.Get());
    while (!pending.empty()) {
        const TX3DNode& node = *pending.back();
        pending.pop_back();
        asked = 0;
        if (&node != prototype.Node.Get() && MightShare(node))
            size.Exact = false;
        if (const auto* root = NodeCast<TX3DRootNode>(&node);
            root && (root->TopLevelMetadata().Count() > 0 || !root->ExportedNames.empty() ||
                     !root->ImportedNames.Entries().empty()))
            size.Exact = false;

        reachAll(node.VRML1ChildrenField());
        for (const TX3DField& field : node.Fields())
            if (field.Is<TSFNode>() || field.Is<TMFNode>()) {
                reachAll(field.DefaultValue());
                reachAll(&field);
            }
        const TNodeStatements& statements = node.Statements();
        for (const auto& route : statements.Routes) {
            reach(route->SourceNode());
            reach(route->DestinationNode());
        }
        for (const auto& statement : statements.Imports) {
            reach(statement->InlineNode.Get());
            reach(statement->ImportedNode.Get());
        }
        for (const auto& statement : statements.Exports)
            reach(statement->ExportedNode.Get());
        if (node.PrototypeInstance()) {
            reach(node.PrototypeInstanceSourceNode());
            reach(node.PrototypeInstanceHelpers());
        }
        size.MostAtOnce = std::max(size.MostAtOnce, asked);
    }
    size.Nodes = seen.size();
    return size;
}

void TX3DInstancing::EndCountBeforeLoading()
{
    if (!Counting)
        return;
    Counting->Uncertain = true;
    throw EX3DCountUncertain("A file to load is met while the copies of the prototypes are counted");
}

size_t TX3DInstancing::Bound() const
{
    return std::clamp(FNodesRead * CopiesPerNodeRead, FewestCopiesBeforeTheBound, MostCopiesBeforeTheBound);
}

void TX3DInstancing::BeginCopy(TX3DNode& outer)
{
    FOuter.Set(&outer);
    FCopying = 0;
    FNested = FBodiesRead > 0;
    FEmpty.clear();
}

void TX3DInstancing::EndCopy()
{
    if (FNested)
        FNestedCopied += FCopying;
    FNested = false;
    FOuter.Set(nullptr);
    FCopying = 0;
    FEmpty.clear();
}

const TX3DInstancing::TDecision& TX3DInstancing::Decide(const TX3DNode& original)
{
    TDecision& decision = FDecisions[&original];
    // A node freed during the load may have left its address to this one.
    if (decision.Original.Get() == &original)
        return decision;

    auto& instance = const_cast<TX3DNode&>(original);
    decision.Original.Set(&instance);
    decision.Shareable = FOuter && MayShare(instance, *FOuter.Get());
    return decision;
}

TX3DNode* TX3DInstancing::FindEqual(const TX3DNode& original, bool shareableOnly, bool oldestFirst)
{
    const TX3DPrototypeNode& source = *SourceOfInstance(original);
    const auto found = FExpansions.find(&source.Prototype());
    if (found == FExpansions.end())
        return nullptr;
    const auto matches = [&](const TExpansion& expansion) {
        if (!expansion.Original || !expansion.Copy)
            return false;
        const TX3DPrototypeNode* other = SourceOfInstance(*expansion.Original.Get());
        return other && SameValues(*other, expansion.Outer.Get(), source, FOuter.Get());
    };
    // Each has other values: the latest are compared, and past the bound the first too, which were copied whole. Only
    // those of the same hash of values may be equal.
    const size_t hash = HashOfValues(source, FOuter.Get());
    const auto search = [&](const TExpansions& expansions) -> TX3DNode* {
        const auto bucket = expansions.ByValues.find(hash);
        if (bucket == expansions.ByValues.end())
            return nullptr;
        const std::vector<size_t>& positions = bucket->second;
        const size_t count = expansions.List.size();
        const size_t compared = std::min(count, ComparedExpansions);
        if (oldestFirst)
            for (const size_t position : positions) {
                if (position >= compared)
                    break;
                if (matches(expansions.List[position]))
                    return expansions.List[position].Copy.Get();
            }
        for (auto position = positions.rbegin(); position != positions.rend() && *position >= count - compared;
             ++position)
            if (matches(expansions.List[*position]))
                return expansions.List[*position].Copy.Get();
        return nullptr;
    };
    TX3DNode* shared = search(found->second.Shareable);
    return shared || shareableOnly ? shared : search(found->second.Others);
}

TX3DNode& TX3DInstancing::Empty(const TX3DNode& original)
{
    TX3DNode& empty = *FEmpty.emplace_back(CreateWithMembers(original));
    empty.SetX3DName(original.X3DName());
    return empty;
}

TX3DNode* TX3DInstancing::SharedCopy(const TX3DNode& original)
{
    if (!Sharing() || !SourceOfInstance(original))
        return nullptr;
    const bool shareable = Decide(original).Shareable;
    const size_t bound = Bound();
    if (!FNested || NestedCopiedNodes() < bound)
        return shareable ? FindEqual(original, true, false) : nullptr;

    const std::string_view prototype = SourceOfInstance(original)->X3DType();
    if (TX3DNode* shared = FindEqual(original, false, true)) {
        if (!shareable && FSharedPastTheBound.First())
            WritelnWarning("VRML/X3D",
                           "The prototypes of this file multiply past {} copied nodes, the bound for its size: from "
                           "instances of \"{}\" on, nested instances share the expansion of an earlier one of equal "
                           "values, and its state",
                           bound, prototype);
        return shared;
    }
    if (NestedCopiedNodes() < 2 * bound)
        return nullptr;
    if (FEmptyPastTheBound.First())
        WritelnWarning("VRML/X3D",
                       "The prototypes of this file multiply past {} copied nodes, twice the bound for its size: from "
                       "instances of \"{}\" on, nested instances of values not met before are left empty",
                       2 * bound, prototype);
    TX3DNode& empty = Empty(original);
    Copied(original, empty);
    return &empty;
}

void TX3DInstancing::Copied(const TX3DNode& original, TX3DNode& copy)
{
    ++FCopying;
    if (!Sharing() || !SourceOfInstance(original))
        return;
    const TX3DPrototypeNode& source = *SourceOfInstance(original);
    TKinds& kinds = FExpansions[&source.Prototype()];
    TExpansions& expansions = Decide(original).Shareable ? kinds.Shareable : kinds.Others;
    expansions.ByValues[HashOfValues(source, FOuter.Get())].push_back(expansions.List.size());
    expansions.List.push_back(
        {TNodeObserver<TX3DNode>(const_cast<TX3DNode*>(&original)), FOuter, TNodeObserver<TX3DNode>(&copy)});
}

} // namespace tarn
