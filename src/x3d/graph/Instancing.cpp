#include "x3d/graph/Instancing.h"

#include "x3d/fields/VisitField.h"
#include "x3d/graph/OwnState.h"
#include "x3d/graph/PrototypeNode.h"
#include "x3d/graph/Search.h"

#include <algorithm>
#include <unordered_set>

namespace tarn {

namespace {

/// How many expansions of one prototype a new instance is compared with, the latest first: each has other values.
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

bool SameValues(const TX3DPrototypeNode& a, const TX3DPrototypeNode& b)
{
    if (&a.Prototype() != &b.Prototype() || a.BaseUrl() != b.BaseUrl())
        return false;
    const auto fieldsA = a.Fields();
    const auto fieldsB = b.Fields();
    if (fieldsA.size() != fieldsB.size())
        return false;
    for (size_t i = 0; i < fieldsA.size(); ++i)
        if (!SameValue(fieldsA[i], fieldsB[i]))
            return false;
    return true;
}

bool HasIsClauses(const TX3DNode& node)
{
    for (const TX3DField& field : node.Fields()) {
        if (!field.IsClauseNames().empty())
            return true;
        for (const bool inEvent : {true, false})
            if (const TX3DEvent* event = field.ExistingExposedEvent(inEvent); event && !event->IsClauseNames().empty())
                return true;
    }
    for (const TX3DEvent& event : node.Events())
        if (!event.IsClauseNames().empty())
            return true;
    return false;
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

/// Whether any node of the expansion, its rest of the body included, takes a value from an outer prototype or names a
/// node weakly, which leads outside it: another copy would have that differently.
bool DependsOnPlace(TX3DNode& instance)
{
    return AnyInExpansion(instance, [](TX3DNode& node) { return HasIsClauses(node) || NamesWeakly(node); });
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

/// Whether copies of the instance may share one expansion.
bool MayShare(TX3DNode& instance)
{
    auto* source = NodeCast<TX3DPrototypeNode>(instance.PrototypeInstanceSourceNode());
    if (!source || instance.Is<TX3DPrototypeNode>() || !instance.X3DName().empty() || !source->X3DName().empty())
        return false;
    // Only initializeOnly fields: no route can reach inside.
    if (source->Events().size() > 0)
        return false;
    for (const TX3DField& field : source->Fields())
        if (field.AccessType() != TX3DAccessType::atInitializeOnly)
            return false;
    return !HasIsClauses(*source) && !GivenNamedNodes(*source) && !HasOwnState(instance) && !DependsOnPlace(instance);
}

} // namespace

TX3DInstancing::TDecision& TX3DInstancing::Decide(const TX3DNode& original)
{
    TDecision& decision = FDecisions[&original];
    // A node freed during the load may have left its address to this one.
    if (decision.Original.Get() == &original)
        return decision;

    auto& instance = const_cast<TX3DNode&>(original);
    decision.Original.Set(&instance);
    decision.Shareable = MayShare(instance);
    decision.Shared.Set(nullptr);
    if (!decision.Shareable)
        return decision;

    const auto& source = static_cast<const TX3DPrototypeNode&>(*original.PrototypeInstanceSourceNode());
    std::vector<TExpansion>& expansions = FExpansions[&source.Prototype()];
    const size_t compared = std::min(expansions.size(), ComparedExpansions);
    for (size_t i = expansions.size(); i > expansions.size() - compared; --i) {
        const TExpansion& expansion = expansions[i - 1];
        if (expansion.Original && expansion.Copy &&
            SameValues(static_cast<const TX3DPrototypeNode&>(*expansion.Original->PrototypeInstanceSourceNode()),
                       source)) {
            decision.Shared.Set(expansion.Copy.Get());
            break;
        }
    }
    return decision;
}

TX3DNode* TX3DInstancing::SharedCopy(const TX3DNode& original)
{
    if (!Sharing() || !original.PrototypeInstance())
        return nullptr;
    const TDecision& decision = Decide(original);
    return decision.Shareable ? decision.Shared.Get() : nullptr;
}

void TX3DInstancing::Copied(const TX3DNode& original, TX3DNode& copy)
{
    if (!Sharing() || !original.PrototypeInstance())
        return;
    TDecision& decision = Decide(original);
    if (!decision.Shareable || decision.Shared)
        return;
    decision.Shared.Set(&copy);
    const auto& source = static_cast<const TX3DPrototypeNode&>(*original.PrototypeInstanceSourceNode());
    FExpansions[&source.Prototype()].push_back({decision.Original, decision.Shared});
}

} // namespace tarn
