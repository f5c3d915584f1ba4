/*
 * Computes a position and axes for the cross-section at each point of a spine. SpineFrames walks
 * the points in order, because a frame may borrow the axes of the one before and is compared with
 * it to avoid a twist. StartAxes looks ahead for the first usable direction and bend, and serves
 * again at the end of a closed spine.
 */
#include "x3d/nodes/geometry3d/SpineFrames.h"

#include "math/Directions.h"
#include "math/TransformMatrices.h"

namespace tarn {

namespace {

using TSpine = std::span<const TVector3>;

constexpr TVector3 UnitY(0, 1, 0);
constexpr TVector3 UnitZ(0, 0, 1);

struct TAxes {
    TVector3 Y;
    TVector3 Z;
};

std::optional<TVector3> DirectionOf(const TVector3& vector)
{
    return vector.IsZero() ? std::nullopt : std::optional(vector.Normalize());
}

// Nothing where the three points are in line or two of them coincide. For (0, 0, 0), (0, 1, 0),
// (1, 1, 0) it is (1, 0, 0) x (0, -1, 0) = (0, 0, -1).
std::optional<TVector3> BendNormal(const TVector3& previous, const TVector3& point, const TVector3& next)
{
    return DirectionOf(CrossProduct(next - point, previous - point));
}

TVector3 FirstDirection(TSpine spine)
{
    for (size_t i = 1; i < spine.size(); ++i)
        if (const auto direction = DirectionOf(spine[i] - spine[i - 1]))
            return *direction;
    return UnitY;
}

/// A straight spine takes the rotation that turns +Y into its direction.
TVector3 FirstBendNormal(TSpine spine, const TVector3& direction)
{
    for (size_t i = 1; i + 1 < spine.size(); ++i)
        if (const auto normal = BendNormal(spine[i - 1], spine[i], spine[i + 1]))
            return *normal;

    const TVector3 axis = CrossProduct(UnitY, direction);
    if (axis.IsZero())
        return UnitZ;
    // Rounding could put Y just outside -1 to 1, where acos gives NaN.
    return RotatePointAroundAxisRad(std::acos(std::clamp(direction.Y, -1.0f, 1.0f)), UnitZ, axis);
}

TAxes StartAxes(TSpine spine, bool closed)
{
    std::optional<TVector3> y;
    std::optional<TVector3> z;
    if (closed && spine.size() > 1) {
        // The last point repeats the first, so the one before it is the true neighbour: for A, B,
        // C, A the start runs along B - C.
        const TVector3& beforeEnd = spine[spine.size() - 2];
        y = DirectionOf(spine[1] - beforeEnd);
        z = BendNormal(beforeEnd, spine[0], spine[1]);
    }

    const TVector3 direction = y ? *y : FirstDirection(spine);
    return {direction, z ? *z : FirstBendNormal(spine, direction)};
}

TAxes NextAxes(TSpine spine, bool closed, size_t i, const TAxes& previous)
{
    if (i + 1 < spine.size())
        return {DirectionOf(spine[i + 1] - spine[i - 1]).value_or(previous.Y),
                BendNormal(spine[i - 1], spine[i], spine[i + 1]).value_or(previous.Z)};
    // The end takes the same axes as the start, up to the sign that the caller chooses for Z.
    if (closed)
        return StartAxes(spine, closed);
    return {DirectionOf(spine[i] - spine[i - 1]).value_or(previous.Y), previous.Z};
}

} // namespace

TMatrix4List SpineFrames(TSpine spine)
{
    TMatrix4List frames;
    frames.reserve(spine.size());

    const bool closed = !spine.empty() && spine.front() == spine.back();
    TAxes previous;
    for (size_t i = 0; i < spine.size(); ++i) {
        TAxes axes = i == 0 ? StartAxes(spine, closed) : NextAxes(spine, closed, i, previous);
        // Where the bend changes sides, the surface must not twist.
        if (DotProduct(previous.Z, axes.Z) < 0)
            axes.Z = -axes.Z;

        // Y x Z makes the system right-handed: a spine that runs straight up keeps the plain X, Y
        // and Z axes.
        frames.push_back(TransformToCoordsMatrix(spine[i], CrossProduct(axes.Y, axes.Z), axes.Y, axes.Z));
        previous = axes;
    }
    return frames;
}

} // namespace tarn
