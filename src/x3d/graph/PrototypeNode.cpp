#include "x3d/graph/PrototypeNode.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "x3d/fields/GrowingGraph.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/Instancing.h"
#include "x3d/graph/IsClauses.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/statements/Prototype.h"

namespace tarn {

namespace {

/// A few dozen prototypes that each use the one before twice would otherwise fill any memory.
constexpr size_t MaxNodesInInstance = 500'000;

/// Shares the expansions of nested instances, but for the body's first node, which becomes the instance itself.
class TBodySharing final : public TX3DCopySharing {
public:
    TBodySharing(TX3DInstancing& instancing, const TX3DNode* first) : FInstancing(instancing), FFirst(first) {}

    TX3DNode* SharedCopy(const TX3DNode& original) override
    {
        return &original == FFirst ? nullptr : FInstancing.SharedCopy(original);
    }

    void Copied(const TX3DNode& original, TX3DNode& copy) override
    {
        if (&original != FFirst)
            FInstancing.Copied(original, copy);
    }

private:
    TX3DInstancing& FInstancing;
    const TX3DNode* FFirst;
};

/// The body's copy for the instance `outer`.
TNodePtr<TX3DRootNode> CopyBody(const TX3DPrototype& prototype, TX3DInstancing& instancing, TX3DNode& outer)
{
    TBodySharing sharing(instancing, prototype.Node->FdChildren.Item(0));
    instancing.BeginCopy(outer);
    const TScopeExit ended([&] { instancing.EndCopy(); });
    TX3DNodeDeepCopyState state(TX3DNodeDeepCopyState::TPrototypes::Share, &sharing);
    TNodePtr<TX3DRootNode> body = state.DeepCopy(prototype.Node.Get());
    // Copying stops at the first bound that it passes.
    size_t& nodesLeft = instancing.NodesLeft;
    state.Finish(std::min(MaxNodesInInstance, nodesLeft));

    if (state.NodeCount() > MaxNodesInInstance)
        throw EX3DError("Prototype \"{}\" expands to more than {} nodes", prototype.X3DName, MaxNodesInInstance);
    if (state.NodeCount() > nodesLeft)
        throw EX3DError("Prototype \"{}\" expands to more nodes than a file may make of its prototypes",
                        prototype.X3DName);
    nodesLeft -= state.NodeCount();
    return body;
}

/// Counts the copy that an instance outside any body would make, and throws where the load would end there, as
/// `CopyBody` would. Null when the instance is to be made.
TNodeRef CountCopy(const TX3DPrototype& prototype, TX3DInstancing& instancing, TX3DPrototypeNode& instance)
{
    TX3DInstancing::TCounting& counting = *instancing.Counting;
    const TX3DInstancing::TCopySize& size = instancing.CopySize(prototype);
    if (counting.Uncertain || !size.Exact) {
        counting.Uncertain = true;
        throw EX3DCountUncertain("The copies of the prototypes are not foreseen");
    }

    size_t& nodesLeft = instancing.NodesLeft;
    const size_t most = std::min(MaxNodesInInstance, nodesLeft);
    if (size.Nodes > most) {
        // The copy stops once it has passed `most`, by at most what the copy of one node asks for.
        const size_t stop = std::min(size.Nodes, most + size.MostAtOnce);
        if (nodesLeft < MaxNodesInInstance && stop > MaxNodesInInstance) {
            counting.Uncertain = true;
            throw EX3DCountUncertain("The copies of the prototypes are not foreseen");
        }
        counting.WarningsBefore = THeldWarnings::HeldCount();
        counting.Refusal = nodesLeft >= MaxNodesInInstance
                               ? std::make_exception_ptr(EX3DError("Prototype \"{}\" expands to more than {} nodes",
                                                                   prototype.X3DName, MaxNodesInInstance))
                               : std::make_exception_ptr(EX3DError(
                                     "Prototype \"{}\" expands to more nodes than a file may make of its prototypes",
                                     prototype.X3DName));
        std::rethrow_exception(counting.Refusal);
    }
    if (counting.Made.insert(&prototype).second)
        return nullptr;

    nodesLeft -= size.Nodes;
    counting.Counted = true;
    TNodeRef counted = CreateWithMembers(*prototype.Node->FdChildren.Item(0));
    counted->SetX3DName(instance.X3DName());
    counted->SetPrototypeInstance(&instance, nullptr);
    return counted;
}

/// The instance is going to hold the rest of the body, so a script there that held the instance would close a cycle.
void WeakenLinksTo(TX3DNode& instance)
{
    for (TNodeField* field : instance.ParentFields())
        if (TSFNode* link = field->As<TSFNode>()) {
            link->SetValue(nullptr);
            link->SetWeakLink(true);
            link->SetValue(&instance);
        }
}

/// A use of the instance inside its own values, still being read, names this node weakly. The instance takes this
/// node's place, so that such a list shows it where the list stands.
void PointWeakItemsAt(TX3DPrototypeNode& prototypeNode, TX3DNode& instance)
{
    SearchNodes(prototypeNode, [&](TX3DNode& node) {
        for (TMFNode& list : node.MFNodeFields())
            for (size_t index = 0; list.HasWeakItems() && index < list.Count(); ++index)
                if (list.WeakItem(index) && list.Item(index) == &prototypeNode)
                    list.ReplaceWeak(index, instance);
        return false;
    });
}

} // namespace

TX3DPrototypeNode::TX3DPrototypeNode(std::shared_ptr<const TX3DPrototypeBase> prototype)
    : FPrototype(std::move(prototype))
{
    const TX3DPrototypeBase* declaring = FPrototype->Definition() ? FPrototype->Definition() : FPrototype.get();
    for (const auto& declared : declaring->InterfaceDeclarations) {
        TX3DFieldOrEvent& member = AddFieldOrEvent(declared->Clone());
        member.SetPositionInParent(NoPosition);
        if (TX3DField* field = member.AsField())
            field->AssignDefaultValueFromValue();
    }
}

std::string_view TX3DPrototypeNode::X3DType() const
{
    return FPrototype->X3DName;
}

TNodeRef TX3DPrototypeNode::DeepCopyCreate() const
{
    return CreatePrototypeNode(X3DName(), BaseUrl(), FPrototype);
}

TNodeRef TX3DPrototypeNode::Instantiate()
{
    TX3DInstancing instancing(MaxNodesInInstance);
    return Instantiate(instancing);
}

TNodeRef TX3DPrototypeNode::Instantiate(TX3DInstancing& instancing)
{
    const TGrowingGraph::TPlacingInstance placing;
    const TX3DPrototype* definition = FPrototype->Definition();
    if (!definition) {
        KeepGivenValues();
        throw EX3DPrototypeInstantiateError(
            "External prototype \"{}\" cannot be loaded, so cannot instantiate nodes using it", X3DType());
    }
    if (!definition->Node || definition->Node->FdChildren.Count() == 0)
        throw EX3DPrototypeInstantiateError("Prototype \"{}\" has no nodes, cannot instantiate", definition->X3DName);
    const bool counting = instancing.Counting && !instancing.ReadingBody();
    if (counting)
        if (TNodeRef counted = CountCopy(*definition, instancing, *this))
            return counted;
    const size_t warningsBefore = THeldWarnings::HeldCount();

    const TNodePtr<TX3DRootNode> body = CopyBody(*definition, instancing, *this);
    ResolveIsClauses(*body, *this);

    TNodeRef instance = body->FdChildren.Extract(0);
    instance->SetX3DName(X3DName());
    WeakenLinksTo(*instance);
    PointWeakItemsAt(*this, *instance);

    // A body may begin with an instance of another prototype, whose own parts must live on.
    if (instance->PrototypeInstance())
        SetPrototypeInstance(instance->PrototypeInstanceSourceNode(), instance->PrototypeInstanceHelpers());
    instance->SetPrototypeInstance(this, body);
    // The other instances of the prototype, which are only counted, would warn alike.
    if (counting && THeldWarnings::HeldCount() != warningsBefore) {
        instancing.Counting->Uncertain = true;
        throw EX3DCountUncertain("The instances of a prototype warn");
    }
    return instance;
}

/// The defaults of a prototype that could not be loaded are unknown: a value from the file is written even if zero.
void TX3DPrototypeNode::KeepGivenValues()
{
    for (TX3DField& field : Fields())
        if (field.PositionInParent() != NoPosition && field.IsClauseNames().empty())
            field.UnassignDefaultValue();
}

TNodePtr<TX3DPrototypeNode> CreatePrototypeNode(std::string_view name, std::string_view baseUrl,
                                                std::shared_ptr<const TX3DPrototypeBase> prototype)
{
    auto node = NewNode<TX3DPrototypeNode>(std::move(prototype));
    node->SetX3DName(name);
    node->SetBaseUrl(baseUrl);
    return node;
}

} // namespace tarn
