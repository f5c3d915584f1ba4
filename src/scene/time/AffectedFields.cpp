/*
 * Finds from the routes alone which fields an animation changes. A first pass gathers the nodes
 * driven by a time sensor, and a second follows the routes out of those nodes to the fields they
 * set. Just one node may stand between sensor and field: a chain of two is not followed to its
 * end.
 */
#include "scene/time/AffectedFields.h"

#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/eventutilities/AbstractSequencerNode.h"
#include "x3d/nodes/eventutilities/Triggers.h"
#include "x3d/nodes/interpolation/AbstractInterpolatorNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <unordered_set>

namespace tarn {

namespace {

bool FollowsFraction(const TX3DNode& node)
{
    return node.Is<TAbstractInterpolatorNode>() || node.Is<TAbstractSequencerNode>();
}

bool IsTriggerInput(const TX3DNode& node, const TX3DEvent& event)
{
    // Matched by the identity of the event, unlike the other triggers, which are matched by its
    // name.
    if (const auto* trigger = NodeCast<TValueTriggerNode>(&node))
        return &event == &trigger->EventTrigger;
    return (node.Is<TIntegerTriggerNode>() || node.Is<TTimeTriggerNode>()) && event.X3DName() == "set_boolean";
}

/// Whether the route leads from an animation to a node that turns its progress into values.
bool DrivesAnimator(const TX3DRoute& route)
{
    const auto* sensor = NodeCast<TTimeSensorNode>(route.SourceNode());
    if (!sensor || !sensor->DetectAffectedFields() || !route.DestinationNode())
        return false;

    if (route.SourceEvent() == &sensor->EventFraction_changed)
        return FollowsFraction(*route.DestinationNode()) && route.DestinationEvent()->X3DName() == "set_fraction";
    return route.SourceEvent() == &sensor->EventIsActive &&
           IsTriggerInput(*route.DestinationNode(), *route.DestinationEvent());
}

bool IsAnimatorOutput(const TX3DNode& animator, const TX3DEvent& event)
{
    // Any exposed field declared in the node's own interface counts as an output.
    if (animator.Is<TValueTriggerNode>())
        return event.ParentExposedField() && event.ParentExposedField()->IsInterfaceDeclaration();
    if (const auto* trigger = NodeCast<TIntegerTriggerNode>(&animator))
        return &event == &trigger->EventTriggerValue;
    if (const auto* trigger = NodeCast<TTimeTriggerNode>(&animator))
        return &event == &trigger->EventTriggerTime;
    return event.X3DName() == "value_changed";
}

} // namespace

std::vector<TX3DField*> DetectAffectedFields(std::span<TX3DRoute* const> routes)
{
    std::unordered_set<const TX3DNode*> animators;
    // Needs a pass of its own, as a route out of an animator may be listed before the one that
    // leads into it.
    for (const TX3DRoute* route : routes)
        if (DrivesAnimator(*route))
            animators.insert(route->DestinationNode());

    std::vector<TX3DField*> fields;
    std::unordered_set<const TX3DField*> listed;
    for (const TX3DRoute* route : routes) {
        // No null is ever put in `animators`, so this test also guards the dereference of the
        // source node below.
        if (!animators.contains(route->SourceNode()) || !route->DestinationNode() ||
            !IsAnimatorOutput(*route->SourceNode(), *route->SourceEvent()))
            continue;

        TX3DField* field = route->DestinationNode()->FieldSetByEvent(*route->DestinationEvent());
        // Several routes may end in the same field, and an event may set none.
        if (field && listed.insert(field).second)
            fields.push_back(field);
    }
    return fields;
}

} // namespace tarn
