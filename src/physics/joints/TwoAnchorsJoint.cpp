/*
 * Stores one anchor for each body on behalf of derived joints, and turns both into world space for
 * them when they create their engine joint. A changed anchor replaces that joint, since the world
 * points are worked out at creation.
 */
#include "physics/joints/TwoAnchorsJoint.h"

#include "math/persistent/ValueProperties.h"
#include "transform/Transform.h"

namespace tarn {

const TComponentClass& TTarnAbstractTwoAnchorsJoint::StaticClass()
{
    using T = TTarnAbstractTwoAnchorsJoint;
    static const auto description = DescribeComponent<T, TTarnAbstractTwoBodiesJoint>({
        VectorProperty<&T::Anchor, &T::SetAnchor>("AnchorPersistent").Basic(),
        VectorProperty<&T::ConnectedAnchor, &T::SetConnectedAnchor>("ConnectedAnchorPersistent").Basic(),
    });
    return description;
}

void TTarnAbstractTwoAnchorsJoint::SetAnchor(const TVector3& anchor)
{
    if (PerfectlyEquals(anchor, FAnchor))
        return;
    FAnchor = anchor;
    RecreatePhysicsJoint();
}

void TTarnAbstractTwoAnchorsJoint::SetConnectedAnchor(const TVector3& anchor)
{
    if (PerfectlyEquals(anchor, FConnectedAnchor))
        return;
    FConnectedAnchor = anchor;
    RecreatePhysicsJoint();
}

TVector3 TTarnAbstractTwoAnchorsJoint::WorldAnchor() const
{
    return Parent()->LocalToWorld(FAnchor);
}

// Connected is dereferenced unchecked, so this may be called only while it is set, as it is once
// both bodies are ready.
TVector3 TTarnAbstractTwoAnchorsJoint::WorldConnectedAnchor() const
{
    return Connected()->LocalToWorld(FConnectedAnchor);
}

} // namespace tarn
