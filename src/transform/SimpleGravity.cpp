#include "transform/SimpleGravity.h"

#include "transform/AbstractRootTransform.h"

namespace tarn {
namespace {

/// Within this factor of the preferred height the transform neither falls nor grows, so that it does not tremble.
constexpr float DeadBand = 1.01f;

/// A box that touched the ground could not move along it any more.
constexpr float BoxClearance = 0.01f;

} // namespace

std::optional<float> TSimpleGravity::Update(TTarnTransform& transform, float secondsPassed)
{
    const TTarnAbstractRootTransform* world = transform.World();
    if (!Enabled || (FallSpeed == 0 && GrowSpeed == 0) || !world || !world->MainCamera())
        return std::nullopt;
    const float preferredHeight = transform.PreferredHeight();
    if (preferredHeight == 0)
        return std::nullopt;

    const TVector3 up = world->GravityUp();
    const std::optional<THeightCollision> ground = transform.Height(transform.Middle());
    const float height = ground ? ground->AboveHeight : std::numeric_limits<float>::max();
    const float room = height - preferredHeight - (transform.Sphere() ? 0 : BoxClearance);
    const bool wasFalling = Falling();

    // For a small object the clearance reaches above the dead band, so running out of room is a landing too.
    if (FallSpeed != 0 && height > preferredHeight * DeadBand && room > DefaultEpsilon<float>) {
        if (MoveDown(transform, up, std::min(FallSpeed * secondsPassed, room)))
            return std::nullopt;
    } else if (GrowSpeed != 0 && height < preferredHeight / DeadBand) {
        transform.Move(up * std::min(GrowSpeed * secondsPassed, preferredHeight - height));
    }

    const std::optional<TVector3> start = std::exchange(FFallingStartMiddle, std::nullopt);
    const float fallHeight = wasFalling ? DotProduct(*start - transform.Middle(), up) : 0;
    return fallHeight > 0 ? std::optional(fallHeight) : std::nullopt;
}

bool TSimpleGravity::MoveDown(TTarnTransform& transform, const TVector3& up, float distance)
{
    if (!FFallingStartMiddle)
        FFallingStartMiddle = transform.Middle();
    return transform.Move(up * -distance);
}

} // namespace tarn
