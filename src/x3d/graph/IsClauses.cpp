#include "x3d/graph/IsClauses.h"

#include "base/Log.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/statements/Route.h"

#include <unordered_set>

namespace tarn {

namespace {

constexpr std::string_view Category = "VRML/X3D";

/// In pre-order, without what Inline nodes have loaded: that belongs to other files. The nodes are listed before any
/// is resolved, because the values of the interface bring in nodes whose clauses belong to an outer prototype.
TNodeRefs NodesOfBody(TX3DNode& body)
{
    TNodeRefs nodes;
    std::unordered_set<const TX3DNode*> sharedSeen;
    TX3DNodeList pending = {&body};
    while (!pending.empty()) {
        TX3DNode* node = pending.back();
        pending.pop_back();
        if (node->UseCount() > 1 && !sharedSeen.insert(node).second)
            continue;
        nodes.emplace_back(node);

        AppendChildrenReversed(*node, TChildren::All, pending);
        // Loaded content comes first among the children, and so lies on top.
        if (node->Class().VRML1Children == TVRML1Children::Hidden)
            pending.resize(pending.size() - node->VRML1Children().size());
    }
    return nodes;
}

std::string_view DirectionOf(const TX3DEvent& event)
{
    return event.InEvent() ? "input" : "output";
}

/// When the prototype node stands in the body of another prototype, its members have IS clauses of their own. The
/// fields that take its values inherit those, to get the outer values in their turn. Events need not: they flow through
/// the prototype node, and would arrive twice.
class TIsResolver {
public:
    explicit TIsResolver(TX3DNode& prototypeNode) : FInterface(prototypeNode) {}

    void Resolve(TX3DNode& node)
    {
        bool tookValues = false;
        for (TX3DField& field : node.Fields()) {
            tookValues |= ResolveField(field);
            for (const bool inEvent : {true, false})
                if (TX3DEvent* event = field.ExistingExposedEvent(inEvent))
                    ResolveEvent(*event);
        }
        for (TX3DEvent& event : node.Events())
            ResolveEvent(event);

        if (tookValues)
            node.AfterIsClauses();
    }

private:
    /// Returns whether the field took a value.
    bool ResolveField(TX3DField& field)
    {
        const bool inherited = field.ValueFromIsClause();
        bool tookValue = false;
        for (const std::string& name : field.TakeIsClauseNames()) {
            TX3DField* source = FInterface.FindField(name);
            if (source && TakeValue(field, *source)) {
                tookValue = true;
                if (!inherited)
                    ConnectExposed(field, *source);
            } else if (!source && !inherited) {
                ConnectToEvent(field, name);
            }
        }
        return tookValue;
    }

    bool TakeValue(TX3DField& field, const TX3DField& source) const
    {
        if (BaseType(field.Type()) != BaseType(source.Type())) {
            WritelnWarning(Category,
                           "Within prototype \"{}\", field of type {} (named \"{}\") references (by \"IS\" clause) "
                           "field of different type {} (named \"{}\")",
                           FInterface.X3DType(), field.X3DType(), field.X3DName(), source.X3DType(), source.X3DName());
            return false;
        }

        // A weak link leads to an ancestor of the instance; holding that would close a cycle.
        if (TSFNode* link = field.As<TSFNode>(); link && source.As<TSFNode>()->WeakLink()) {
            link->SetValue(nullptr);
            link->SetWeakLink(true);
        }

        // The body stands where the instance does, so what encloses the instance encloses the body too.
        if (TMFNode* list = field.As<TMFNode>(); list && source.Is<TMFNode>())
            list->AssignItems(source.As<TMFNode>()->Items(), source.As<TMFNode>());
        else
            field.AssignValue(source);
        field.SetValueFromIsClause(true);
        for (const std::string& outerName : source.IsClauseNames())
            field.IsClauseNamesAdd(outerName);
        return true;
    }

    void ConnectExposed(TX3DField& field, TX3DField& source)
    {
        if (!field.Exposed() || !source.Exposed())
            return;

        // The body answers in its place; otherwise each value would leave the instance twice.
        source.SetExposedEventsLinked(false);
        Connect(field.EventIn(), source.EventIn());
        Connect(field.EventOut(), source.EventOut());
    }

    void ConnectToEvent(TX3DField& field, std::string_view name)
    {
        if (!field.Exposed())
            WritelnWarning(Category,
                           "Within prototype \"{}\", field \"{}\" references (by \"IS\" clause) non-existing field "
                           "\"{}\"",
                           FInterface.X3DType(), field.X3DName(), name);
        else if (TX3DEvent* source = FInterface.FindAnyEvent(name))
            Connect(field.ExposedEvent(source->InEvent()), *source);
        else
            WritelnWarning(Category,
                           "Within prototype \"{}\", exposed field \"{}\" references (by \"IS\" clause) non-existing "
                           "field/event name \"{}\"",
                           FInterface.X3DType(), field.X3DName(), name);
    }

    void ResolveEvent(TX3DEvent& event)
    {
        for (const std::string& name : event.TakeIsClauseNames()) {
            if (TX3DEvent* source = FInterface.FindEvent(name))
                Connect(event, *source);
            else
                WritelnWarning(Category,
                               "Within prototype \"{}\", event \"{}\" references (by \"IS\" clause) non-existing event "
                               "\"{}\"",
                               FInterface.X3DType(), event.X3DName(), name);
        }
    }

    void Connect(TX3DEvent& inBody, TX3DEvent& inInterface)
    {
        if (inBody.InEvent() != inInterface.InEvent())
            WarnOfMismatch(DirectionOf(inBody), DirectionOf(inInterface));
        else if (inBody.Type() != inInterface.Type())
            WarnOfMismatch(inBody.X3DType(), inInterface.X3DType());
        else if (inBody.InEvent())
            AddRoute(FInterface, inInterface, inBody, true);
        else
            AddRoute(FInterface, inBody, inInterface, true);
    }

    void WarnOfMismatch(std::string_view inBody, std::string_view inInterface) const
    {
        WritelnWarning(Category,
                       "When expanding prototype \"{}\": \"{}\" event references (by \"IS\" clause) \"{}\" event",
                       FInterface.X3DType(), inBody, inInterface);
    }

    TX3DNode& FInterface;
};

} // namespace

void ResolveIsClauses(TX3DNode& body, TX3DNode& prototypeNode)
{
    TIsResolver resolver(prototypeNode);
    for (const TNodeRef& node : NodesOfBody(body))
        resolver.Resolve(*node);
}

} // namespace tarn
