/*
 * Tells whether a part of the node graph has run-time state or event connections that forbid
 * sharing it. `HasOwnState` combines a test of the single node with a look at its statements, and
 * hands both to `AnyInExpansion`, which walks the graph and stops at the first hit. The test of a
 * single node goes by a table of classes first, then by what the node itself carries or has set.
 */
#include "x3d/graph/OwnState.h"

#include "x3d/graph/PrototypeNode.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/core/AbstractBindableNode.h"
#include "x3d/nodes/core/AbstractSensorNode.h"
#include "x3d/nodes/dis/DISEntityManagerNode.h"
#include "x3d/nodes/dis/EspduTransformNode.h"
#include "x3d/nodes/eventutilities/AbstractSequencerNode.h"
#include "x3d/nodes/eventutilities/AbstractTriggerNode.h"
#include "x3d/nodes/eventutilities/Triggers.h"
#include "x3d/nodes/followers/AbstractFollowerNode.h"
#include "x3d/nodes/geospatial/GeoLODNode.h"
#include "x3d/nodes/hanim/HAnimMotionNode.h"
#include "x3d/nodes/instantreality/ConverterNode.h"
#include "x3d/nodes/instantreality/LoggerNode.h"
#include "x3d/nodes/instantreality/TogglerNode.h"
#include "x3d/nodes/interpolation/AbstractInterpolatorNode.h"
#include "x3d/nodes/interpolation/EaseInEaseOutNode.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"
#include "x3d/nodes/navigation/CollisionNode.h"
#include "x3d/nodes/navigation/LODNode.h"
#include "x3d/nodes/navigation/ViewpointGroupNode.h"
#include "x3d/nodes/networking/AnchorNode.h"
#include "x3d/nodes/networking/InlineNode.h"
#include "x3d/nodes/nurbs/NurbsInterpolators.h"
#include "x3d/nodes/particlesystems/ParticleSystemNode.h"
#include "x3d/nodes/rigidbodyphysics/AbstractNBodyCollidableNode.h"
#include "x3d/nodes/rigidbodyphysics/AbstractNBodyCollisionSpaceNode.h"
#include "x3d/nodes/rigidbodyphysics/AbstractRigidJointNode.h"
#include "x3d/nodes/rigidbodyphysics/CollisionCollectionNode.h"
#include "x3d/nodes/rigidbodyphysics/ContactNode.h"
#include "x3d/nodes/rigidbodyphysics/RigidBodyCollectionNode.h"
#include "x3d/nodes/rigidbodyphysics/RigidBodyNode.h"
#include "x3d/nodes/scripting/AbstractScriptNode.h"
#include "x3d/nodes/sound/AbstractSoundNode.h"
#include "x3d/nodes/time/AbstractTimeDependentNode.h"
#include "x3d/nodes/vrml1/Groups_1.h"
#include "x3d/nodes/vrml1/WWWAnchorNode_1.h"

#include <unordered_set>

namespace tarn {

namespace {

/// The classes whose nodes, and whose descendants, act at run time.
const TNodeClass* const StatefulClasses[] = {
    &TAbstractSensorNode::ClassInfo,
    &TAbstractScriptNode::ClassInfo,
    &TAbstractTimeDependentNode::ClassInfo,
    &TAbstractSoundNode::ClassInfo,
    &TAbstractBindableNode::ClassInfo,
    &TAbstractInterpolatorNode::ClassInfo,
    &TNurbsOrientationInterpolatorNode::ClassInfo,
    &TNurbsPositionInterpolatorNode::ClassInfo,
    &TNurbsSurfaceInterpolatorNode::ClassInfo,
    &TEaseInEaseOutNode::ClassInfo,
    &TAbstractSequencerNode::ClassInfo,
    &TAbstractTriggerNode::ClassInfo,
    &TBooleanFilterNode::ClassInfo,
    &TBooleanToggleNode::ClassInfo,
    &TTogglerNode::ClassInfo,
    &TLoggerNode::ClassInfo,
    &TConverterNode::ClassInfo,
    &TAbstractFollowerNode::ClassInfo,
    &THAnimMotionNode::ClassInfo,
    &TRigidBodyCollectionNode::ClassInfo,
    &TRigidBodyNode::ClassInfo,
    &TCollisionCollectionNode::ClassInfo,
    &TAbstractNBodyCollidableNode::ClassInfo,
    &TAbstractNBodyCollisionSpaceNode::ClassInfo,
    &TAbstractRigidJointNode::ClassInfo,
    &TContactNode::ClassInfo,
    &TParticleSystemNode::ClassInfo,
    &TEspduTransformNode::ClassInfo,
    &TDISEntityManagerNode::ClassInfo,
    &TAnchorNode::ClassInfo,
    &TWWWAnchorNode_1::ClassInfo,
    &TCollisionNode::ClassInfo,
    &TLODNode::ClassInfo,
    &TLODNode_1::ClassInfo,
    &TGeoLODNode::ClassInfo,
    &TViewpointGroupNode::ClassInfo,
};

// Counts an Inline only while a load may still bring content: not loaded yet, told to load, and
// with a URL. Once it has loaded, the walk judges the content node by node instead.
bool InlineStillToLoad(const TInlineNode& node)
{
    return !node.InlinedLoaded() && node.Load() && !node.Url().empty();
}

// Prototypes, the fourth kind of statement, do not count, since a declaration passes no events by
// itself.
bool HoldsStatements(const TX3DNode& node)
{
    const TNodeStatements& statements = node.Statements();
    return !statements.Routes.empty() || !statements.Imports.empty() || !statements.Exports.empty();
}

} // namespace

// Says nothing of the node's children or statements, so it is not enough for deciding whether a
// whole subtree can be shared.
bool NodeHasOwnState(TX3DNode& node)
{
    const TNodeClass& nodeClass = node.Class();
    // A new class that acts at run time needs an entry in the table, unless it descends from one
    // that is listed.
    for (const TNodeClass* stateful : StatefulClasses)
        if (nodeClass.InheritsFrom(*stateful))
            return true;
    if (node.TimeFunctionality() || node.GenTexFunctionality())
        return true;
    // The answer follows the light's present fields, so it can change when they are edited. This
    // return is final for lights, with shadows or without.
    if (const auto* light = NodeCast<TAbstractLightNode>(&node))
        return light->Shadows() || light->ShadowVolumes();
    if (const auto* inlineNode = NodeCast<TInlineNode>(&node))
        return InlineStillToLoad(*inlineNode);
    // Behind an instance the prototype node is skipped; one that stands in the graph could not be expanded.
    return node.Is<TX3DPrototypeNode>();
}

bool HasOwnState(TX3DNode& root)
{
    return AnyInExpansion(root, [](TX3DNode& node) { return NodeHasOwnState(node) || HoldsStatements(node); });
}

bool AnyInExpansion(TX3DNode& root, TFunctionRef<bool(TX3DNode& node)> test)
{
    std::unordered_set<const TX3DNode*> seen;
    // An explicit stack keeps a deep graph from using up the call stack. The node pushed last is
    // visited first, so `test` cannot count on the order of the file.
    TX3DNodeList pending = {&root};
    while (!pending.empty()) {
        TX3DNode& node = *pending.back();
        pending.pop_back();
        // A node with a single use is taken to be reachable by one path, so it skips the set. One
        // that stands under two parents is pushed twice: the first time it is inserted and tested,
        // the second time the insertion fails and it is dropped with its children.
        if (node.UseCount() > 1 && !seen.insert(&node).second)
            continue;
        if (test(node))
            return true;

        // Null for a node that is no instance, and then no child is left out.
        const TX3DNode* source = node.PrototypeInstanceSourceNode();
        DirectEnumerate(node, TChildren::All, [&](TX3DNode& child) {
            if (&child != source)
                pending.push_back(&child);
            // False lets the enumeration go on to the next child; the children are tested when
            // they are popped.
            return false;
        });
    }
    return false;
}

} // namespace tarn
