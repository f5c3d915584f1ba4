#include "math/FaceHoles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace tarn {
namespace {

/// A corner seen along the outline's normal, so that the outline winds counter-clockwise.
struct TPlanePoint {
    double U = 0;
    double V = 0;

    TPlanePoint operator-(const TPlanePoint& other) const { return {U - other.U, V - other.V}; }
    bool operator==(const TPlanePoint&) const = default;
};

double Cross(const TPlanePoint& a, const TPlanePoint& b)
{
    return a.U * b.V - a.V * b.U;
}

/// Newell's sums, twice the area along each axis.
std::array<double, 3> Newell(const std::vector<TVector3>& ring)
{
    std::array<double, 3> normal{};
    for (size_t i = 0; i < ring.size(); ++i) {
        const TVector3& a = ring[i];
        const TVector3& b = ring[(i + 1) % ring.size()];
        for (size_t axis = 0; axis < 3; ++axis) {
            const size_t u = (axis + 1) % 3;
            const size_t v = (axis + 2) % 3;
            normal[axis] += double(a[u]) * b[v] - double(a[v]) * b[u];
        }
    }
    return normal;
}

double TwiceArea(const std::vector<TPlanePoint>& ring)
{
    double area = 0;
    for (size_t i = 0; i < ring.size(); ++i)
        area += Cross(ring[i], ring[(i + 1) % ring.size()]);
    return area;
}

class TBridger {
public:
    explicit TBridger(std::span<const std::vector<TVector3>> rings)
    {
        // The plane of the outline, seen along the axis that it faces most.
        const std::array<double, 3> normal = Newell(rings[0]);
        size_t axis = 2;
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(normal[i]) > std::abs(normal[axis]))
                axis = i;
        const double sign = normal[axis] < 0 ? -1 : 1;
        const size_t u = (axis + 1) % 3;
        const size_t v = (axis + 2) % 3;
        for (const std::vector<TVector3>& ring : rings) {
            std::vector<TPlanePoint>& plane = FRings.emplace_back();
            plane.reserve(ring.size());
            for (const TVector3& point : ring)
                plane.push_back({sign * point[u], point[v]});
        }
    }

    std::vector<TRingCorner> Join()
    {
        for (uint32_t corner = 0; corner < FRings[0].size(); ++corner)
            FFace.push_back({0, corner});

        // Each hole walked the other way round than the outline, from its corner farthest along U.
        struct THole {
            uint32_t Ring;
            uint32_t Start;
            bool Backwards;
        };
        std::vector<THole> holes;
        for (uint32_t ring = 1; ring < FRings.size(); ++ring) {
            const std::vector<TPlanePoint>& points = FRings[ring];
            if (points.empty())
                continue;
            // One that reaches out of the outline would be drawn where the outline is not, and cut it wrongly.
            if (!std::ranges::all_of(points, [&](const TPlanePoint& point) { return WithinOutline(point); })) {
                ++FOutside;
                continue;
            }
            const auto farthest =
                std::ranges::max_element(points, [](const TPlanePoint& a, const TPlanePoint& b) { return a.U < b.U; });
            holes.push_back({ring, uint32_t(farthest - points.begin()), TwiceArea(points) > 0});
        }
        std::ranges::stable_sort(holes, [&](const THole& a, const THole& b) {
            return FRings[a.Ring][a.Start].U > FRings[b.Ring][b.Start].U;
        });

        for (const THole& hole : holes) {
            const size_t count = FRings[hole.Ring].size();
            const size_t at = BridgeEnd(FRings[hole.Ring][hole.Start]);
            std::vector<TRingCorner> walk;
            walk.reserve(count + 2);
            for (size_t step = 0; step <= count; ++step) {
                const size_t corner =
                    hole.Backwards ? (hole.Start + count - step % count) % count : (hole.Start + step) % count;
                walk.push_back({hole.Ring, uint32_t(corner)});
            }
            walk.push_back(FFace[at]);
            FFace.insert(FFace.begin() + std::ptrdiff_t(at) + 1, walk.begin(), walk.end());
        }
        return std::move(FFace);
    }

    size_t Outside() const { return FOutside; }

private:
    /// Whether `point` is within the outline or on its edge.
    bool WithinOutline(const TPlanePoint& point) const
    {
        const std::vector<TPlanePoint>& outline = FRings[0];
        bool within = false;
        for (size_t i = 0; i < outline.size(); ++i) {
            const TPlanePoint& a = outline[i];
            const TPlanePoint& b = outline[(i + 1) % outline.size()];
            if (Cross(b - a, point - a) == 0 && std::min(a.U, b.U) <= point.U && point.U <= std::max(a.U, b.U) &&
                std::min(a.V, b.V) <= point.V && point.V <= std::max(a.V, b.V))
                return true;
            if ((a.V > point.V) != (b.V > point.V) && point.U < a.U + (point.V - a.V) / (b.V - a.V) * (b.U - a.U))
                within = !within;
        }
        return within;
    }

    TPlanePoint At(size_t i) const
    {
        const TRingCorner& corner = FFace[i % FFace.size()];
        return FRings[corner.Ring][corner.Corner];
    }

    TPlanePoint Previous(size_t i) const { return At(i + FFace.size() - 1); }

    /// The corner of the face joined so far that a bridge from `from` ends at: the first that a ray from it along U
    /// meets, or a corner nearer the ray that stands before that one and may hide it.
    size_t BridgeEnd(const TPlanePoint& from) const
    {
        // Besides the edges that cross the ray, a corner that lies on it is met: the ray passes the ends of edges
        // that lie along it, or that reach it from one side only, such as those of a hole joined before whose side is
        // in line.
        std::optional<size_t> edge;
        std::optional<size_t> onRay;
        double hitU = std::numeric_limits<double>::infinity();
        double cornerU = hitU;
        for (size_t i = 0; i < FFace.size(); ++i) {
            const TPlanePoint a = At(i);
            if (a.V == from.V && a.U >= from.U && a.U < cornerU) {
                cornerU = a.U;
                onRay = i;
            }
            const TPlanePoint b = At(i + 1);
            if ((a.V > from.V) == (b.V > from.V))
                continue;
            const double u = a.U + (from.V - a.V) / (b.V - a.V) * (b.U - a.U);
            if (u >= from.U && u < hitU) {
                hitU = u;
                edge = i;
            }
        }
        if (onRay && cornerU >= hitU)
            onRay.reset();
        if (onRay)
            return Seeing(*onRay, from);
        if (!edge)
            return Seeing(Nearest(from), from);

        const TPlanePoint hit{hitU, from.V};
        const TPlanePoint a = At(*edge);
        const TPlanePoint b = At(*edge + 1);
        if (a == hit)
            return Seeing(*edge, from);
        const size_t next = (*edge + 1) % FFace.size();
        if (b == hit)
            return Seeing(next, from);
        size_t end = a.U > b.U ? *edge : next;

        // A corner that turns inwards within the triangle of the ray, the hit and that end hides the end; the one
        // nearest in angle to the ray is seen.
        const TPlanePoint endPoint = At(end);
        double bestAngle = std::numeric_limits<double>::infinity();
        double bestDistance = bestAngle;
        for (size_t i = 0; i < FFace.size(); ++i) {
            const TPlanePoint corner = At(i);
            if (corner == endPoint || corner == from || !Reflex(i) || !InTriangle(corner, from, hit, endPoint))
                continue;
            const TPlanePoint toCorner = corner - from;
            const double angle = std::atan2(std::abs(toCorner.V), toCorner.U);
            const double distance = toCorner.U * toCorner.U + toCorner.V * toCorner.V;
            if (angle < bestAngle || (angle == bestAngle && distance < bestDistance)) {
                bestAngle = angle;
                bestDistance = distance;
                end = i;
            }
        }
        return Seeing(end, from);
    }

    size_t Nearest(const TPlanePoint& from) const
    {
        size_t nearest = 0;
        double best = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < FFace.size(); ++i) {
            const TPlanePoint d = At(i) - from;
            const double distance = d.U * d.U + d.V * d.V;
            if (distance < best) {
                best = distance;
                nearest = i;
            }
        }
        return nearest;
    }

    bool Reflex(size_t i) const { return Cross(At(i) - Previous(i), At(i + 1) - At(i)) <= 0; }

    static bool InTriangle(const TPlanePoint& p, const TPlanePoint& a, const TPlanePoint& b, const TPlanePoint& c)
    {
        const double ab = Cross(b - a, p - a);
        const double bc = Cross(c - b, p - b);
        const double ca = Cross(a - c, p - c);
        return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
    }

    /// Of the copies of corner `i` that earlier bridges made, the one whose inside looks towards `from`, so that the
    /// new bridge crosses none of them.
    size_t Seeing(size_t i, const TPlanePoint& from) const
    {
        const TPlanePoint point = At(i);
        for (size_t k = 0; k < FFace.size(); ++k) {
            if (!(At(k) == point))
                continue;
            const TPlanePoint in = Previous(k) - point;
            const TPlanePoint out = At(k + 1) - point;
            const TPlanePoint toward = from - point;
            const bool seen = Cross(out, in) >= 0 ? Cross(out, toward) >= 0 && Cross(toward, in) >= 0
                                                  : !(Cross(in, toward) > 0 && Cross(toward, out) > 0);
            if (seen)
                return k;
        }
        return i;
    }

    std::vector<std::vector<TPlanePoint>> FRings;
    std::vector<TRingCorner> FFace;
    size_t FOutside = 0;
};

} // namespace

TBridgedFace BridgeHoles(std::span<const std::vector<TVector3>> rings)
{
    if (rings.empty() || rings[0].empty())
        return {};
    TBridger bridger(rings);
    TBridgedFace face{bridger.Join()};
    face.HolesOutside = bridger.Outside();
    return face;
}

} // namespace tarn
