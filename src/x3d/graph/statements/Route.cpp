/*
 * Connects events of nodes and carries values between them. Whether an ending is set by names or
 * directly, SetEnding detaches the old event, then finds, checks and attaches the new one, or
 * leaves the ending empty with a warning. An attached source calls Receive, which sends the value
 * on to the destination. Routes with both endings set are also listed by path in one shared table
 * under a mutex, which settles which of them sends. When a node is destroyed, the route detaches
 * from it.
 */
#include "x3d/graph/statements/Route.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/NameScopes.h"

#include <mutex>
#include <unordered_map>

namespace tarn {

namespace {

using TPath = std::pair<const TX3DEvent*, const TX3DEvent*>;

struct TPathHash {
    size_t operator()(const TPath& path) const
    {
        // The factor makes the hash depend on direction. A plain exclusive or would give a path
        // and its reverse the same value, and 0 to a path from an event to itself.
        return std::hash<const void*>()(path.first) ^ std::hash<const void*>()(path.second) * 31;
    }
};

/// The routes along each path, in the order they joined it. A file that repeats a route thousands of times would
/// otherwise send each event thousands of times, and each event that follows from it as often again.
struct TPaths {
    std::mutex Mutex;
    std::unordered_map<TPath, std::vector<TX3DRoute*>, TPathHash> Routes;
};

TX3DFieldOrEvent& FindMember(std::string_view ending, std::string_view nodeName, std::string_view memberName,
                             const TNameScopes& names)
{
    TX3DNode* node = names.Bound(nodeName).Node;
    if (!node)
        throw ERouteSetEndingError("Route {} node name \"{}\" not found", ending, nodeName);
    // For an instance, the name leads to a node of the prototype's body, while the members that a
    // route may address are sought in the source node.
    if (node->PrototypeInstance())
        node = node->PrototypeInstanceSourceNode();

    TX3DFieldOrEvent* member = node->FindFieldOrEvent(memberName);
    if (!member)
        throw ERouteSetEndingError("Route {} field/event name \"{}\" (for node \"{}\", type \"{}\") not found", ending,
                                   memberName, nodeName, node->X3DType());
    return *member;
}

std::shared_ptr<const TRouteEndingNames> NamesIfUnbound(std::string_view nodeName, std::string_view memberName,
                                                        const TNameScopes& names)
{
    if (names.Bound(nodeName).Node)
        return nullptr;
    return std::make_shared<TRouteEndingNames>(TRouteEndingNames{std::string(nodeName), std::string(memberName)});
}

TX3DEvent& EventInCopy(std::string_view ending, const TX3DEvent& event, TX3DNodeDeepCopyState& state)
{
    TX3DNode& node = state.DeepCopy(*event.ParentNode());

    // A script may have both an exposed field "x" and an event "set_x" of its own, and the name of an event of a field
    // may read as that of another field ("set_x_changed" of "set_x" or of "x_changed"): the field is what is sought.
    TX3DEvent* copy = nullptr;
    if (const TX3DField* field = event.ParentExposedField()) {
        if (TX3DField* copiedField = node.FindField(field->X3DName()); copiedField && copiedField->Exposed())
            copy = &copiedField->ExposedEvent(event.InEvent());
    } else {
        copy = node.FindEvent(event.X3DName());
    }
    if (!copy)
        throw EInternalError("Route {} node \"{}\" ({}) has event \"{}\", which is not found in this node's deep copy",
                             ending, node.X3DName(), node.X3DType(), event.X3DName());
    return *copy;
}

std::string Describe(const TX3DEvent* event)
{
    return event ? FormatDot("{}.{}", event->ParentNode()->X3DName(), event->X3DName()) : "<none>.<none>";
}

} // namespace

TX3DRoute::~TX3DRoute()
{
    // The events, the nodes and the path table refer to this route by its address, so they have to
    // let go of it before it is gone.
    Detach(TEnding::Source);
    Detach(TEnding::Destination);
}

std::string_view TX3DRoute::NameOf(TEnding ending)
{
    return ending == TEnding::Source ? "source" : "destination";
}

void TX3DRoute::SetSource(std::string_view nodeName, std::string_view memberName, const TNameScopes& names)
{
    // Set first, since SetEndingByNames reads it to share the names.
    FUnboundSource = NamesIfUnbound(nodeName, memberName, names);
    SetEndingByNames(TEnding::Source, nodeName, memberName, names);
}

void TX3DRoute::SetDestination(std::string_view nodeName, std::string_view memberName, const TNameScopes& names)
{
    FUnboundDestination = NamesIfUnbound(nodeName, memberName, names);
    SetEndingByNames(TEnding::Destination, nodeName, memberName, names);
}

void TX3DRoute::SetEndingByNames(TEnding ending, std::string_view nodeName, std::string_view memberName,
                                 const TNameScopes& names)
{
    // The search runs inside SetEnding, so that a name not found becomes a warning there as well.
    SetEnding(
        ending, [&]() -> auto& { return FindMember(NameOf(ending), nodeName, memberName, names); });
    auto& unset = ending == TEnding::Source ? FUnsetSource : FUnsetDestination;
    const auto& unbound = ending == TEnding::Source ? FUnboundSource : FUnboundDestination;
    // Success clears the names. After a failure they are shared with the unbound ones if no node
    // was found, and made anew if the member was missing or did not fit.
    if (EventAt(ending))
        unset = nullptr;
    else
        unset = unbound ? unbound
                        : std::make_shared<TRouteEndingNames>(
                              TRouteEndingNames{std::string(nodeName), std::string(memberName)});
}

void TX3DRoute::SetSourceDirectly(TX3DFieldOrEvent& member)
{
    FUnsetSource = nullptr;
    SetEnding(
        TEnding::Source, [&]() -> auto& { return member; });
}

void TX3DRoute::SetDestinationDirectly(TX3DFieldOrEvent& member)
{
    FUnsetDestination = nullptr;
    SetEnding(
        TEnding::Destination, [&]() -> auto& { return member; });
}

void TX3DRoute::SetEnding(TEnding ending, TFunctionRef<TX3DFieldOrEvent&()> findMember)
{
    // The old event is given up before the new one is sought, so a failure leaves the ending empty
    // rather than as it was.
    Detach(ending);
    try {
        TX3DEvent& event = EventOf(ending, findMember());
        CheckFits(ending, event);
        Attach(ending, event);
    } catch (const ERouteSetEndingError& error) {
        WritelnWarning("X3D", error.what());
    }
}

TX3DEvent& TX3DRoute::EventOf(TEnding ending, TX3DFieldOrEvent& member) const
{
    if (!member.ParentNode())
        throw EInternalError("The route {} {} belongs to no node", NameOf(ending), member.NiceName());

    TX3DField* field = member.AsField();
    if (!field)
        return *member.AsEvent();
    if (!field->Exposed())
        throw ERouteSetEndingError("Route {} specifies field \"{}\" (for node \"{}\"), but this is not an exposed "
                                   "field (cannot generate/receive events)",
                                   NameOf(ending), field->X3DName(), field->ParentNode()->X3DName());
    // An exposed field has an event for each direction: a source takes the outgoing one, a
    // destination the incoming one.
    return field->ExposedEvent(ending == TEnding::Destination);
}

void TX3DRoute::CheckFits(TEnding ending, const TX3DEvent& event) const
{
    const bool isDestination = ending == TEnding::Destination;
    if (!FInternal && event.InEvent() != isDestination)
        throw ERouteSetEndingError("Route uses wrong event: {} of the route ({}, type {}) can only be {} event",
                                   NameOf(ending), event.X3DName(), event.X3DType(),
                                   isDestination ? "output" : "input");

    // The new event is not attached yet, so it is paired here with the other ending. If that is
    // empty, types are not compared: an SFFloat source passes, and an SFVec3f destination set
    // after it is refused while the source stays.
    const TX3DEvent* source = isDestination ? FSource : &event;
    const TX3DEvent* destination = isDestination ? &event : FDestination;
    if (source && destination && destination->Type() != source->Type() && destination->Type() != TFieldType::XFAny)
        throw ERouteSetEndingError(
            "Route has different event types for source ({}, type {}) and destination ({}, type {})", source->X3DName(),
            source->X3DType(), destination->X3DName(), destination->X3DType());
}

void TX3DRoute::Attach(TEnding ending, TX3DEvent& event)
{
    event.ParentNode()->AddDestructionNotification(Bind<&TX3DRoute::NodeDestroyed>(this));
    event.ChangeInternalRouteCount(1);
    if (ending == TEnding::Source)
        event.AddNotification(Bind<&TX3DRoute::Receive>(this));
    // JoinPath reads both endings, so this one has to be stored first.
    EventAt(ending) = &event;
    JoinPath();
}

void TX3DRoute::Detach(TEnding ending)
{
    if (!EventAt(ending))
        return;
    // Has to come before the ending is cleared, since the pair of events is the key under which
    // the route is listed.
    LeavePath();
    TX3DEvent* event = std::exchange(EventAt(ending), nullptr);

    if (ending == TEnding::Source)
        event->RemoveNotification(Bind<&TX3DRoute::Receive>(this));
    event->ChangeInternalRouteCount(-1);
    event->ParentNode()->RemoveDestructionNotification(Bind<&TX3DRoute::NodeDestroyed>(this));
}

void TX3DRoute::JoinPath()
{
    if (!FSource || !FDestination)
        return;
    TPaths& paths = Immortal<TPaths>();
    const std::lock_guard lock(paths.Mutex);
    std::vector<TX3DRoute*>& routes = paths.Routes[{FSource, FDestination}];
    // The first to arrive finds the list empty and sends; a later one stays silent until it
    // reaches the front.
    FRedundant = !routes.empty();
    routes.push_back(this);
}

void TX3DRoute::LeavePath()
{
    if (!FSource || !FDestination)
        return;
    TPaths& paths = Immortal<TPaths>();
    const std::lock_guard lock(paths.Mutex);
    // Needs no check for a missing entry, as Attach lists a route as soon as both endings are set.
    const auto found = paths.Routes.find({FSource, FDestination});
    std::vector<TX3DRoute*>& routes = found->second;
    std::erase(routes, this);
    // An emptied path is erased, so its key does not outlive the events. Otherwise the front takes
    // over: when A leaves the list A, B, C, B starts to send and C stays redundant.
    if (routes.empty())
        paths.Routes.erase(found);
    else
        routes.front()->FRedundant = false;
    FRedundant = false;
}

void TX3DRoute::NodeDestroyed(TX3DNode& node)
{
    // Both endings may lie in the same node, hence two separate tests.
    if (SourceNode() == &node)
        Detach(TEnding::Source);
    if (DestinationNode() == &node)
        Detach(TEnding::Destination);
}

void TX3DRoute::Receive(TX3DEvent&, const TX3DField& value, const TX3DTime& time)
{
    if (FRedundant)
        return;
    if (time > FLastEventTime) {
        // Stamped before sending, so that an event coming back round a loop during Send meets its
        // own time and stops. After a stamp of 5 seconds, another of 5 or one of 4 is ignored.
        FLastEventTime = time;
        if (FDestination)
            FDestination->Send(value, time);
        return;
    }

    WritelnLog("X3D",
               "Route {} -> {} ignored another event at <= timestamp ({:.2f}.{}, while last event was on {:.2f}.{}). "
               "Potential routes loop avoided",
               Describe(FSource), Describe(FDestination), time.Seconds, time.PlusTicks, FLastEventTime.Seconds,
               FLastEventTime.PlusTicks);
}

std::shared_ptr<TX3DRoute> TX3DRoute::DeepCopy(TX3DNodeDeepCopyState& state) const
{
    auto copy = std::make_shared<TX3DRoute>(FInternal);
    copy->SetPositionInParent(PositionInParent());
    copy->FUnboundSource = FUnboundSource;
    copy->FUnboundDestination = FUnboundDestination;
    copy->FUnsetSource = FUnsetSource;
    copy->FUnsetDestination = FUnsetDestination;
    // Setting the endings joins the path of the copied events, so whether the copy is redundant is
    // settled afresh. Its last event time is not taken over and starts at the oldest.
    if (FSource)
        copy->SetSourceDirectly(EventInCopy(NameOf(TEnding::Source), *FSource, state));
    if (FDestination)
        copy->SetDestinationDirectly(EventInCopy(NameOf(TEnding::Destination), *FDestination, state));
    return copy;
}

TX3DRoute& AddRoute(TX3DNode& owner, TX3DFieldOrEvent& source, TX3DFieldOrEvent& destination, bool internal)
{
    auto route = std::make_shared<TX3DRoute>(internal);
    route->SetSourceDirectly(source);
    // An ending that does not fit is only a warning, and the route is stored with that ending
    // empty.
    route->SetDestinationDirectly(destination);
    return *owner.EditStatements().Routes.emplace_back(std::move(route));
}

void RemoveRoute(TX3DNode& owner, const TX3DRoute& route)
{
    // Compared by address. If the list held the last owner, the route is destroyed here and the
    // caller's reference no longer holds.
    if (std::erase_if(owner.EditStatements().Routes, [&](const auto& each) { return each.get() == &route; }) == 0)
        throw EListError("Route to remove not found in Routes list");
}

} // namespace tarn
