#pragma once

#include "x3d/graph/NodePtr.h"

#include <unordered_set>
#include <vector>

namespace tarn {

class TAbstractKeyDeviceSensorNode;
class TAbstractPunctualLightNode;
class TAbstractScriptNode;
class TTarnSceneCore;
class TTimeDependentFunctionality;
class TTimeSensorNode;
struct TNodeClass;
class TX3DRoute;

/// The nodes of a scene as of its last rebuild, each once, active or not.
///
/// It holds them all. Whatever else in the scene points to a node can therefore do so plainly, even after an event has
/// taken that node out of the graph.
class TSceneNodes {
public:
    explicit TSceneNodes(TTarnSceneCore& scene) : FScene(scene) {}

    /// Makes the scene that of `top` and of all under it. `whole`: `top` is the root of the graph, registered after
    /// the nodes were retired, so that its classes are all the graph's.
    void Register(TX3DNode& top, bool whole = false);

    /// Makes the scene that of a node made during the rebuild, and of all under it, which its maker may have given the
    /// scene already.
    void Adopt(TX3DNode& made);

    /// Takes all nodes out of the scene. They are held until `FreeRetired`, as an event may be passing through them.
    void Retire();
    void FreeRetired() { TNodeRefs().swap(FRetired); }

    /// Empties the lists and the flags below.
    void ClearRoles();

    bool Contains(const TX3DNode& node) const;

    /// Whether the graph may hold a node of the class, active or not: false only when the last rebuild met none, so
    /// that a search for such nodes can be spared. A search of the graph costs what its nodes cost, which files that
    /// inline one another many times make many.
    bool MayHold(const TNodeClass& nodeClass) const;
    /// Every light of the graph that has a place, active or not, in the order of the graph; null when that is not
    /// known, and a search must find them.
    const std::vector<TAbstractPunctualLightNode*>* PunctualLights() const
    {
        return FClassesKnown ? &FPunctualLights : nullptr;
    }

    /// Those stored in any of the nodes.
    std::vector<TX3DRoute*> Routes() const;

    // In the order of the graph.
    std::vector<TAbstractKeyDeviceSensorNode*> KeyDeviceSensors;
    std::vector<TAbstractScriptNode*> Scripts;
    std::vector<TTimeDependentFunctionality*> TimeDependent;
    std::vector<TTimeSensorNode*> TimeSensors;

    /// Most models have neither, and are spared the search.
    bool HasGeneratedTextures = false;
    bool MayUseShadowMaps = false;

private:
    void WarnIfShared(const TX3DNode& node) const;
    void NoteRoles(TX3DNode& node);

    TTarnSceneCore& FScene;
    TNodeRefs FNodes;
    TNodeRefs FRetired;
    /// The classes of `FNodes`, each once, while `FClassesKnown`: from the registration that follows a retirement until
    /// the roles are cleared.
    std::unordered_set<const TNodeClass*> FClasses;
    std::vector<TAbstractPunctualLightNode*> FPunctualLights;
    bool FClassesKnown = false;
};

} // namespace tarn
