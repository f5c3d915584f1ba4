/*
 * Takes the view of the camera into the space around the parent and turns the parent to face it.
 * This changes the placement during Render, which therefore calls BeforeRender before looking at
 * the placement.
 */
#include "transform/behaviors/Billboard.h"

#include "math/persistent/ValueProperties.h"
#include "transform/Transform.h"

namespace tarn {

const TComponentClass& TTarnBillboard::StaticClass()
{
    using T = TTarnBillboard;
    static const auto description = DescribeComponent<T, TTarnBehavior>({
        Property<&T::MatchCameraDirection>("MatchCameraDirection").WithDefault(true).Basic(),
        VectorProperty<&T::AxisOfRotation>("AxisOfRotationPersistent", {0, 1, 0}).Basic(),
    });
    return description;
}

void TTarnBillboard::BeforeRender(const TViewVectors& cameraView,
                                  const TTransformation& parentParentWorldTransformation)
{
    TTarnTransform& parent = *Parent();
    const TMatrix4& fromWorld = parentParentWorldTransformation.InverseTransform;
    // With the camera at (0, 0, 10) and the parent at (0, 0, 4) the second case gives (0, 0, 6),
    // pointing from the parent to the camera.
    const TVector3 direction = MatchCameraDirection
                                   ? -fromWorld.MultDirection(cameraView.Direction)
                                   : fromWorld.MultPoint(cameraView.Translation) - parent.Translation();

    parent.SetCenter({});
    // The camera sits exactly on the parent, so there is no way to face and the former rotation
    // stays.
    if (direction.IsPerfectlyZero())
        return;

    // A free billboard keeps the direction and bends the up vector; one with an axis keeps the
    // axis and bends the direction.
    if (AxisOfRotation.IsPerfectlyZero())
        parent.SetView(direction.Normalize(), fromWorld.MultDirection(cameraView.Up).Normalize(), true);
    else
        parent.SetView(direction.Normalize(), AxisOfRotation, false);
}

std::optional<std::string> TTarnBillboard::ReasonCannotAttach(const TTarnTransform& newParent) const
{
    return RefuseSecond(StaticClass(), newParent);
}

} // namespace tarn
