#pragma once

#include "math/Matrix.h"
#include "x3d/fields/Change.h"
#include "x3d/fields/X3DTime.h"

#include <string_view>

namespace tarn {

class TTarnRenderOptions;
class TTarnTransform;
class TX3DBindableStackBasic;
class TX3DField;
class TX3DNode;
struct TTransformation;

/// Base of the scene's record of the shapes that use a node. The graph only stores it and hands it back.
class TInternalSceneShape {
protected:
    ~TInternalSceneShape() = default;
};

/// Where a node that has a transformation of its own stands in the scene.
struct TNodePlacements {
    size_t Count = 0;
    /// In effect at the first of those places, before the node's own transformation. Null when there is none.
    const TTransformation* First = nullptr;
};

/// A live scene as its nodes and fields see it.
class TX3DEventsEngine {
public:
    /// A field of one of the scene's nodes changed, with this kind of effect.
    virtual void InternalChangedField(TX3DField& field, TX3DChange change) = 0;
    /// Something that is seen changed, though neither a field nor any geometry did.
    virtual void InternalVisibleNonGeometryChanged() = 0;
    /// The graph changed in a way that no field report describes. `onlyAdditions` promises that nothing was removed.
    virtual void ChangedAll(bool onlyAdditions = false) = 0;
    /// Must come before nodes are freed or detached, and be followed by `ChangedAll`. Only the scene passes true.
    virtual void BeforeNodesFree(bool internal = false) = 0;
    /// A part of the shapes in `shapes` is about to be replaced. Any argument may be null.
    virtual void InternalMoveShapeAssociations(TX3DNode* oldNode, TX3DNode* newNode, TInternalSceneShape* shapes) = 0;

    /// The scene's time in seconds.
    virtual double Time() const = 0;
    /// The stamp for an event that starts a cascade; each is later than the one before.
    virtual TX3DTime NextEventTime() = 0;
    /// Whether events go on to their receivers, scripts among them: a scene that is built before it processes events
    /// has scripts that are not started yet.
    virtual bool InternalProcessesEvents() const { return true; }

    virtual TX3DBindableStackBasic& GetBackgroundStack() = 0;
    virtual TX3DBindableStackBasic& GetFogStack() = 0;
    virtual TX3DBindableStackBasic& GetNavigationInfoStack() = 0;
    virtual TX3DBindableStackBasic& GetViewpointStack() = 0;

    /// Runs the handler registered under this name, if there is one. The value may be null.
    virtual void ExecuteCompiledScript(std::string_view handlerName, const TX3DField* receivedValue) = 0;

    /// From the scene's coordinates to those of its world, and back. Null unless it is at exactly one place in a world.
    virtual const TMatrix4* InternalWorldTransform() const = 0;
    virtual const TMatrix4* InternalWorldInverseTransform() const = 0;

    /// The scene as a member of a tree of transforms, to which nodes may add children; null if it is none.
    virtual TTarnTransform* InternalSceneTransform() = 0;
    /// While the scene is being built, a node has its place before its children are traversed.
    virtual TNodePlacements InternalPlacements(const TX3DNode& node) const = 0;

    /// Null for a scene that does not render.
    virtual const TTarnRenderOptions* EffectiveRenderOptions() const = 0;
    virtual bool InternalCastingShadowVolumesNow() const = 0;

protected:
    ~TX3DEventsEngine() = default;
};

} // namespace tarn
