#pragma once

#include "x3d/Errors.h"
#include "x3d/graph/Node.h"
#include "x3d/graph/statements/FileItem.h"

namespace tarn {

class TNameScopes;

struct ERouteSetEndingError : EX3DError {
    using EX3DError::EX3DError;
};

/// One side of a ROUTE statement.
struct TRouteEndingNames {
    std::string Node;
    std::string Member;
};

/// Passes the values of one event on to another, at most once for each time stamp, which ends loops of routes. Of
/// routes between the same two events only the first passes anything on: the others are redundant.
///
/// It holds neither node. An ending is empty when its node is freed, and when it cannot be set, which is a warning.
class TX3DRoute final : public TX3DFileItem {
public:
    /// An internal route joins a prototype's interface to its body. It may run against the directions of its events,
    /// and is not saved.
    explicit TX3DRoute(bool internal = false) : FInternal(internal) {}
    TX3DRoute(const TX3DRoute&) = delete;
    TX3DRoute& operator=(const TX3DRoute&) = delete;
    ~TX3DRoute();

    bool Internal() const { return FInternal; }

    /// Null for an empty ending.
    TX3DEvent* SourceEvent() const { return FSource; }
    TX3DEvent* DestinationEvent() const { return FDestination; }
    TX3DNode* SourceNode() const { return FSource ? FSource->ParentNode() : nullptr; }
    TX3DNode* DestinationNode() const { return FDestination ? FDestination->ParentNode() : nullptr; }

    /// By the names of a ROUTE statement. The name of a prototype instance stands for its `TX3DPrototypeNode`.
    void SetSource(std::string_view nodeName, std::string_view memberName, const TNameScopes& names);
    void SetDestination(std::string_view nodeName, std::string_view memberName, const TNameScopes& names);

    /// The names that an ending was set by, if no node had that name; else null. They may be right all the same, for
    /// an IMPORT from a file that was not loaded.
    const TRouteEndingNames* UnboundSource() const { return FUnboundSource.get(); }
    const TRouteEndingNames* UnboundDestination() const { return FUnboundDestination.get(); }
    /// The names that an ending was to be set by, when it could not be; else null. Messages name the route by them.
    const TRouteEndingNames* UnsetSource() const { return FUnsetSource.get(); }
    const TRouteEndingNames* UnsetDestination() const { return FUnsetDestination.get(); }

    /// An event or an exposed field. It must be a member of a node.
    void SetSourceDirectly(TX3DFieldOrEvent& member);
    void SetDestinationDirectly(TX3DFieldOrEvent& member);

    /// Lets events with earlier stamps pass again, after the scene's time was set back.
    void ResetLastEventTime() { FLastEventTime = TX3DTime::Oldest(); }

    std::shared_ptr<TX3DRoute> DeepCopy(TX3DNodeDeepCopyState& state) const;

private:
    enum class TEnding { Source, Destination };

    static std::string_view NameOf(TEnding ending);
    TX3DEvent*& EventAt(TEnding ending) { return ending == TEnding::Source ? FSource : FDestination; }

    void SetEnding(TEnding ending, TFunctionRef<TX3DFieldOrEvent&()> findMember);
    void SetEndingByNames(TEnding ending, std::string_view nodeName, std::string_view memberName,
                          const TNameScopes& names);
    TX3DEvent& EventOf(TEnding ending, TX3DFieldOrEvent& member) const;
    void CheckFits(TEnding ending, const TX3DEvent& event) const;
    void Attach(TEnding ending, TX3DEvent& event);
    void Detach(TEnding ending);

    /// Enters and leaves the routes along the same path, once both endings are set.
    void JoinPath();
    void LeavePath();

    void NodeDestroyed(TX3DNode& node);
    void Receive(TX3DEvent& event, const TX3DField& value, const TX3DTime& time);

    TX3DEvent* FSource = nullptr;
    TX3DEvent* FDestination = nullptr;
    std::shared_ptr<const TRouteEndingNames> FUnboundSource;
    std::shared_ptr<const TRouteEndingNames> FUnboundDestination;
    std::shared_ptr<const TRouteEndingNames> FUnsetSource;
    std::shared_ptr<const TRouteEndingNames> FUnsetDestination;
    TX3DTime FLastEventTime = TX3DTime::Oldest();
    bool FInternal;
    bool FRedundant = false;
};

/// Makes a route between two members of nodes, and stores it among the statements of `owner`.
TX3DRoute& AddRoute(TX3DNode& owner, TX3DFieldOrEvent& source, TX3DFieldOrEvent& destination, bool internal = false);

/// Throws `EListError` when `owner` does not have the route.
void RemoveRoute(TX3DNode& owner, const TX3DRoute& route);

} // namespace tarn
