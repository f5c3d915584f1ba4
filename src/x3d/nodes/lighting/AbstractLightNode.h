#pragma once

#include "base/SaidOnce.h"
#include "math/Transformation.h"
#include "x3d/nodes/lighting/AbstractLightNodeFields.h"

namespace tarn {

struct TLightInstance;

enum class TLightScope {
    /// The whole scene, which collects such lights itself.
    lsGlobal,
    /// All children of the light's group, and what is below them.
    lsLocal,
    /// What is traversed after the light.
    lsLocalVRML1,
};

class TAbstractLightNode : public TAbstractLightNodeFields {
public:
    virtual TLightScope Scope() const { return Global() ? TLightScope::lsGlobal : TLightScope::lsLocal; }

    /// The light as it shines from under this transformation. Later changes of the node do not reach the instance.
    TLightInstance CreateLightInstance(const TTransformation& parentTransformation);
    void UpdateLightInstanceTransformation(TLightInstance& instance, const TTransformation& parentTransformation) const;
    /// Works out the location, direction and radius again, from the fields and the instance's transformation.
    virtual void UpdateLightInstance(TLightInstance&) const {}

    /// From the light's coordinates to those of the world, and back. Without a scene that has a place in a world they
    /// lead only to the root of the graph, and warn once.
    TMatrix4 Transform() const;
    TMatrix4 InverseTransform() const;

    void GroupBeforeTraverse(TX3DGraphTraverseState& state, bool& wasPointingDeviceSensor) override;
    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;
    void MiddleTraverse(TX3DGraphTraverseStateStack& stack) override;

    /// That of the place where the light was traversed last.
    TTransformation InternalTransformation;
    /// Set by a viewport on its headlight.
    bool InternalHeadlight = false;

private:
    /// The identity, after the warning, for null.
    TMatrix4 SceneMatrix(const TMatrix4* matrix) const;

    mutable TSaidOnce FWarningWorldTransformDone;
};

} // namespace tarn
