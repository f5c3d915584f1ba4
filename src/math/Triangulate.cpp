#include "math/Triangulate.h"

#include "base/Log.h"
#include "math/FaceOutline.h"
#include "math/Triangle.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>

namespace tarn {
namespace {

constexpr std::string_view TraceCategory = "Triangulation";
constexpr std::string_view ProblemCategory = "Triangulator";

constexpr std::string_view TraceText(bool value)
{
    return value ? "True" : "False";
}

/// Products of plane coordinates, which are exact in it.
using TWide = __int128;

/// A corner of a face seen along the face's normal, on a grid of 2^50 steps across the face. On it every test of
/// the ear clipping is exact, so that a thin or tilted face is cut as surely as a broad flat one.
struct TPlanePoint {
    int64_t X = 0;
    int64_t Y = 0;

    TPlanePoint operator-(const TPlanePoint& other) const { return {X - other.X, Y - other.Y}; }
    bool IsZero() const { return X == 0 && Y == 0; }
};

TWide Cross(const TPlanePoint& a, const TPlanePoint& b)
{
    return TWide(a.X) * b.Y - TWide(a.Y) * b.X;
}

TWide Dot(const TPlanePoint& a, const TPlanePoint& b)
{
    return TWide(a.X) * b.X + TWide(a.Y) * b.Y;
}

/// Positive when a, b, c turn counter-clockwise, zero when they are in line.
TWide Turn(const TPlanePoint& a, const TPlanePoint& b, const TPlanePoint& c)
{
    return Cross(b - a, c - a);
}

int Sign(TWide value)
{
    return (value > 0) - (value < 0);
}

/// Whether `direction` lies in the sweep that turns counter-clockwise from `from` up to, but not including, `to`.
/// None of them is zero; a sweep from a direction to the same one is empty.
bool InSweep(const TPlanePoint& from, const TPlanePoint& to, const TPlanePoint& direction)
{
    // Where a direction lies from `from`: along it, in the half to its left, straight back, in the half to its right.
    const auto half = [&](const TPlanePoint& other) {
        const int side = Sign(Cross(from, other));
        if (side == 0)
            return Dot(from, other) > 0 ? 0 : 2;
        return side > 0 ? 1 : 3;
    };
    const int directionHalf = half(direction);
    const int toHalf = half(to);
    if (directionHalf != toHalf)
        return directionHalf < toHalf;
    return (directionHalf == 1 || directionHalf == 3) && Cross(direction, to) > 0;
}

/// Whether two open sweeps, each from its first direction counter-clockwise to its second, share a direction.
bool SweepsOverlap(const TPlanePoint& firstFrom, const TPlanePoint& firstTo, const TPlanePoint& secondFrom,
                   const TPlanePoint& secondTo)
{
    return InSweep(firstFrom, firstTo, secondFrom) || InSweep(secondFrom, secondTo, firstFrom);
}

/// A ring of the corners of a face in its plane, that can be cut off one by one, each known by its position in the
/// face.
class TPlaneOutline {
public:
    enum class TShape { Proper, NotFinite, AllEqual, AllCollinear };

    /// The face is turned so that its corners go counter-clockwise round its normal, which is the sum of its
    /// corners' turns (so a nearly flat face is seen best). Memory is kept from one face to the next.
    TShape Assign(std::span<const TVector3> face);

    /// Of the corners as given; for the trace.
    const TVector3Double& Normal() const { return FNormal; }

    std::span<const TPlanePoint> Points() const { return FPoints; }
    const TPlanePoint& operator[](int corner) const { return FPoints[corner]; }
    int Count() const { return int(FPoints.size()); }

    int Previous(int corner) const { return FLinks[corner].Previous; }
    int Next(int corner) const { return FLinks[corner].Next; }

    void Remove(int corner)
    {
        const auto [previous, next] = FLinks[corner];
        FLinks[previous].Next = next;
        FLinks[next].Previous = previous;
        FLinks[corner] = {corner, corner};
    }
    bool IsRemoved(int corner) const { return Next(corner) == corner; }

private:
    struct TLinks {
        int Previous;
        int Next;
    };

    TVector3Double FNormal;
    std::vector<TPlanePoint> FPoints;
    std::vector<TLinks> FLinks;
};

TPlaneOutline::TShape TPlaneOutline::Assign(std::span<const TVector3> face)
{
    const int count = int(face.size());
    const TVector3Double origin = Vector3Double(face[0]);
    TVector3Double normal;
    TVector3Double low = origin;
    TVector3Double high = origin;
    for (int i = 0; i < count; ++i) {
        const TVector3Double point = Vector3Double(face[i]);
        normal += CrossProduct(point - origin, Vector3Double(face[(i + 1) % count]) - origin);
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], point[axis]);
            high[axis] = std::max(high[axis], point[axis]);
        }
    }
    if (!(std::isfinite(normal.X) && std::isfinite(normal.Y) && std::isfinite(normal.Z)))
        return TShape::NotFinite;
    if (normal.IsPerfectlyZero())
        return low == high ? TShape::AllEqual : TShape::AllCollinear;

    FNormal = normal.Normalize();
    const TVector3Double axis = std::abs(FNormal.X) < 0.5 ? TVector3Double(1, 0, 0) : TVector3Double(0, 1, 0);
    const TVector3Double across = CrossProduct(FNormal, axis).Normalize();
    const TVector3Double up = CrossProduct(FNormal, across);
    const TVector3Double centre = (low + high) / 2;

    thread_local std::vector<TVector2Double> plane;
    plane.resize(count);
    double largest = 0;
    for (int i = 0; i < count; ++i) {
        const TVector3Double point = Vector3Double(face[i]) - centre;
        plane[i] = {DotProduct(point, across), DotProduct(point, up)};
        largest = std::max({largest, std::abs(plane[i].X), std::abs(plane[i].Y)});
    }
    // A power of two, so that only the last rounding to the grid moves a corner.
    const int exponent = 49 - std::ilogb(largest);
    FPoints.resize(count);
    FLinks.resize(count);
    for (int i = 0; i < count; ++i) {
        FPoints[i] = {std::llround(std::ldexp(plane[i].X, exponent)), std::llround(std::ldexp(plane[i].Y, exponent))};
        FLinks[i] = {i - 1, i + 1};
    }
    FLinks.front().Previous = count - 1;
    FLinks.back().Next = 0;
    return TShape::Proper;
}

/// A triangle that may be cut off, counter-clockwise.
struct TEar {
    std::array<TPlanePoint, 3> Corners;

    /// The sides on which a point lies: for each edge, positive on the inner side.
    std::array<int, 3> Sides(const TPlanePoint& point) const
    {
        return {Sign(Turn(Corners[0], Corners[1], point)), Sign(Turn(Corners[1], Corners[2], point)),
                Sign(Turn(Corners[2], Corners[0], point))};
    }

    TPlanePoint Low() const
    {
        return {std::min({Corners[0].X, Corners[1].X, Corners[2].X}),
                std::min({Corners[0].Y, Corners[1].Y, Corners[2].Y})};
    }
    TPlanePoint High() const
    {
        return {std::max({Corners[0].X, Corners[1].X, Corners[2].X}),
                std::max({Corners[0].Y, Corners[1].Y, Corners[2].Y})};
    }

    /// False only when the closed triangle surely misses the closed box; quick rather than exact.
    bool MayMeet(const TPlanePoint& low, const TPlanePoint& high) const
    {
        for (int edge = 0; edge < 3; ++edge) {
            // The corner of the box farthest on the inner side of the edge. Differences of coordinates are exact in
            // double, and so the products but for a rounding each.
            const TPlanePoint& from = Corners[edge];
            const TPlanePoint along = Corners[(edge + 1) % 3] - from;
            const TPlanePoint inmost = TPlanePoint{along.Y > 0 ? low.X : high.X, along.X > 0 ? high.Y : low.Y} - from;
            const double first = double(along.X) * double(inmost.Y);
            const double second = double(along.Y) * double(inmost.X);
            if (first - second < -0x1p-50 * (std::abs(first) + std::abs(second)))
                return false;
        }
        return true;
    }
};

/// The corners of a face in a tree of boxes, so that those near an ear are found without looking at all the others.
class TCornerTree {
public:
    /// Of the corners given.
    void Assign(std::span<const TPlanePoint> points, std::span<const int> corners);
    /// A corner of the tree.
    void Remove(int corner);

    /// Gives `visit` the corners left whose boxes meet the ear, until it returns true. Those near the given point
    /// mostly come first. Returns the number of boxes looked at.
    template <class TVisit>
    size_t VisitNear(const TEar& ear, const TPlanePoint& near, TVisit&& visit) const
    {
        size_t looked = 0;
        VisitWithin({0, int(FNodes.size())}, {ear, {ear.Low(), ear.High()}}, near, visit, looked);
        return looked;
    }

private:
    /// The corners in [Begin, End) of the order, in a box split at the middle one.
    struct TRange {
        int Begin;
        int End;
        int Middle() const { return Begin + (End - Begin) / 2; }
    };

    struct TBox {
        TPlanePoint Low;
        TPlanePoint High;

        void Add(const TPlanePoint& point)
        {
            Low = {std::min(Low.X, point.X), std::min(Low.Y, point.Y)};
            High = {std::max(High.X, point.X), std::max(High.Y, point.Y)};
        }
        bool Contains(const TPlanePoint& point) const
        {
            return point.X >= Low.X && point.X <= High.X && point.Y >= Low.Y && point.Y <= High.Y;
        }
        bool Meets(const TBox& other) const
        {
            return Low.X <= other.High.X && other.Low.X <= High.X && Low.Y <= other.High.Y && other.Low.Y <= High.Y;
        }
        /// Split across its greater size.
        bool IsWide() const { return High.X - Low.X >= High.Y - Low.Y; }
    };

    /// A range, by its middle: what its corners span, the middle one, and how many of them are left.
    struct TNode {
        TBox Box;
        TPlanePoint Point;
        int Corner;
        int Left;
        bool IsLeft;
    };

    struct TQuery {
        const TEar& Ear;
        TBox Box;
    };

    void Build(TRange range);

    template <class TVisit>
    bool VisitWithin(TRange range, const TQuery& query, const TPlanePoint& near, TVisit& visit, size_t& looked) const
    {
        if (range.Begin == range.End)
            return false;
        const int middle = range.Middle();
        const TNode& node = FNodes[middle];
        if (node.Left == 0 || !node.Box.Meets(query.Box))
            return false;
        ++looked;
        if (!query.Ear.MayMeet(node.Box.Low, node.Box.High))
            return false;

        TRange nearer{range.Begin, middle};
        TRange farther{middle + 1, range.End};
        if (node.Box.IsWide() ? near.X > node.Point.X : near.Y > node.Point.Y)
            std::swap(nearer, farther);
        return VisitWithin(nearer, query, near, visit, looked) ||
               (node.IsLeft && query.Box.Contains(node.Point) && visit(node.Corner)) ||
               VisitWithin(farther, query, near, visit, looked);
    }

    std::span<const TPlanePoint> FPoints;
    std::vector<int> FOrder;
    std::vector<int> FPlace;
    std::vector<TNode> FNodes;
};

void TCornerTree::Assign(std::span<const TPlanePoint> points, std::span<const int> corners)
{
    FPoints = points;
    FOrder.assign(corners.begin(), corners.end());
    const int count = int(corners.size());
    FNodes.resize(count);
    Build({0, count});
    FPlace.resize(points.size());
    for (int place = 0; place < count; ++place)
        FPlace[FOrder[place]] = place;
}

void TCornerTree::Build(TRange range)
{
    if (range.Begin == range.End)
        return;

    const int middle = range.Middle();
    TBox box{FPoints[FOrder[range.Begin]], FPoints[FOrder[range.Begin]]};
    for (int place = range.Begin + 1; place < range.End; ++place)
        box.Add(FPoints[FOrder[place]]);

    const auto coordinate = [&, wide = box.IsWide()](int corner) {
        return wide ? FPoints[corner].X : FPoints[corner].Y;
    };
    std::ranges::nth_element(FOrder.begin() + range.Begin, FOrder.begin() + middle, FOrder.begin() + range.End, {},
                             coordinate);
    const int corner = FOrder[middle];
    FNodes[middle] = {box, FPoints[corner], corner, range.End - range.Begin, true};
    Build({range.Begin, middle});
    Build({middle + 1, range.End});
}

void TCornerTree::Remove(int corner)
{
    const int place = FPlace[corner];
    TRange range{0, int(FNodes.size())};
    while (true) {
        const int middle = range.Middle();
        --FNodes[middle].Left;
        if (place == middle) {
            FNodes[middle].IsLeft = false;
            return;
        }
        range = place < middle ? TRange{range.Begin, middle} : TRange{middle + 1, range.End};
    }
}

/// Some of the corners of a face, by their positions, with a quick search for the next one along the face.
class TCornerSet {
public:
    static constexpr int None = -1;

    void AssignAll(int count)
    {
        FCount = count;
        FWords.assign((count + WordBits - 1) / WordBits, ~uint64_t(0));
        if (count % WordBits != 0)
            FWords.back() = ~uint64_t(0) >> (WordBits - count % WordBits);
        FFilled.assign((FWords.size() + WordBits - 1) / WordBits, 0);
        for (size_t word = 0; word < FWords.size(); ++word)
            FFilled[word / WordBits] |= uint64_t(1) << (word % WordBits);
    }

    void Insert(int corner)
    {
        FWords[corner / WordBits] |= uint64_t(1) << (corner % WordBits);
        FFilled[corner / WordBits / WordBits] |= uint64_t(1) << (corner / WordBits % WordBits);
    }

    void Erase(int corner)
    {
        uint64_t& word = FWords[corner / WordBits];
        word &= ~(uint64_t(1) << (corner % WordBits));
        if (word == 0)
            FFilled[corner / WordBits / WordBits] &= ~(uint64_t(1) << (corner / WordBits % WordBits));
    }

    /// The first at or after `from`, going on from the first corner after the last one.
    int FirstFrom(int from) const
    {
        const int found = FirstAtOrAfter(from);
        return found != None ? found : FirstAtOrAfter(0);
    }

private:
    static constexpr int WordBits = 64;

    int FirstAtOrAfter(int from) const
    {
        if (from >= FCount)
            return None;
        const size_t word = size_t(from) / WordBits;
        if (const uint64_t rest = FWords[word] >> (from % WordBits); rest != 0)
            return from + std::countr_zero(rest);

        // Then the first word after it with a corner in it.
        const size_t next = word + 1;
        for (size_t filled = next / WordBits; filled < FFilled.size(); ++filled) {
            const uint64_t mask = filled == next / WordBits && next % WordBits != 0
                                      ? FFilled[filled] >> (next % WordBits) << (next % WordBits)
                                      : FFilled[filled];
            if (mask != 0) {
                const size_t found = filled * WordBits + std::countr_zero(mask);
                return int(found * WordBits) + std::countr_zero(FWords[found]);
            }
        }
        return None;
    }

    int FCount = 0;
    std::vector<uint64_t> FWords;
    /// A bit for each word, set while the word holds a corner.
    std::vector<uint64_t> FFilled;
};

/// Cuts off, one after another, convex corners whose triangle holds no other corner, in the plane of the face.
///
/// In a simple face an ear is always found, as every such polygon has two. A face whose corners lie on one another
/// or on its edges, as where a bridge leads to a hole, is cut as well, a corner on an ear's border being in its way
/// only where the face opens into the ear there.
class TEarClipper {
public:
    /// False when corners had to be dropped because no ear could be found.
    bool Clip(std::span<const TVector3> face, std::vector<TVector3Integer>& triangles)
    {
        switch (FOutline.Assign(face)) {
        case TPlaneOutline::TShape::Proper: break;
        case TPlaneOutline::TShape::NotFinite: return true;
        case TPlaneOutline::TShape::AllEqual:
            WritelnLog(ProblemCategory, "All vertexes of given polygon are equal. So polygon doesn't contain any "
                                        "non-empty triangles.");
            return true;
        case TPlaneOutline::TShape::AllCollinear:
            WritelnLog(ProblemCategory, "All vertexes of given polygon are collinear. So polygon doesn't contain any "
                                        "non-empty triangles.");
            return true;
        }
        FFace = face;
        if (LogTriangulation)
            TraceNormal();
        return ClipOutline(triangles);
    }

private:
    static constexpr int NoCorner = TCornerSet::None;
    /// Below that, walking the outline is quicker.
    static constexpr int CornersForTree = 200;
    /// Ears tested and corners found on their borders, for each corner of the face. A simple face needs a few; a face
    /// whose corners lie on one another needs as many as it has corners, so that a small file of such faces would
    /// take hours.
    static constexpr size_t WorkPerCorner = 64;
    /// Boxes of the tree looked at for one unit of work: a thin ear across a large face passes many of them.
    static constexpr size_t BoxesPerWork = 64;

    enum class TVerdict { Ear, Collinear, NoEar };

    struct TCut {
        /// The corner to remove, between its neighbours.
        TVector3Integer Triangle;
        TVerdict Verdict;
    };

    /// Whether a corner keeps an ear from being cut, and whether it does so from the ear's border, by what is around
    /// it, which may change; or whether it only touches the ear.
    enum class TObstruction { None, Touches, Inside, Border };

    static bool IsInTheWay(TObstruction obstruction)
    {
        return obstruction == TObstruction::Inside || obstruction == TObstruction::Border;
    }

    bool ClipOutline(std::vector<TVector3Integer>& triangles)
    {
        const int count = FOutline.Count();
        FLastObstacle.assign(count, NoCorner);
        FConvex.resize(count);
        FNotConvex.clear();
        for (int corner = 0; corner < count; ++corner) {
            FConvex[corner] =
                Turn(FOutline[FOutline.Previous(corner)], FOutline[corner], FOutline[FOutline.Next(corner)]) > 0;
            if (!FConvex[corner])
                FNotConvex.push_back(corner);
        }
        FTreeInUse = count >= CornersForTree;
        if (FTreeInUse)
            FCornerTree.Assign(FOutline.Points(), FNotConvex);
        FWorkLeft = WorkPerCorner * size_t(count);
        FBoxesLooked = 0;
        FWorthTrying.AssignAll(count);
        FFirstBlocked.assign(count, NoCorner);
        FBlocked.clear();
        FInLine.clear();

        bool complete = true;
        int start = count - 1;
        for (int corners = count; corners >= 3; --corners) {
            const auto [triangle, verdict] = FindEar(start);
            if (verdict == TVerdict::Ear)
                triangles.push_back(triangle);
            complete = complete && verdict != TVerdict::NoEar;

            Remove(triangle.Y);
            start = triangle.X;
        }
        if (FWorkLeft == 0)
            WritelnWarning(ProblemCategory,
                           "Triangulation of concave polygon with {} vertexes takes too long, as they lie on one "
                           "another; the rest of it is triangulated as if it were convex",
                           count);
        return complete;
    }

    void TraceNormal() const
    {
        const int farthest = FarthestFromCentroid(FFace);
        WritelnLog(TraceCategory,
                   "Most distant vertex: {}. Triangle for PolygonNormal: {} - {} - {}. Polygon normal: {}", farthest,
                   FOutline.Previous(farthest), farthest, FOutline.Next(farthest), FOutline.Normal().ToString());
    }

    void Remove(int corner)
    {
        // Its neighbours' ears change, and so does what is around them; the ears that it was inside may now be empty.
        const int previous = FOutline.Previous(corner);
        const int next = FOutline.Next(corner);
        FWorthTrying.Erase(corner);
        FWorthTrying.Insert(previous);
        FWorthTrying.Insert(next);
        Unblock(corner, false);
        FOutline.Remove(corner);
        Unblock(previous, true);
        Unblock(next, true);
        if (FTreeInUse && !FConvex[corner])
            FCornerTree.Remove(corner);
        UpdateConvex(previous);
        UpdateConvex(next);
    }

    /// Only a corner that is not convex can be in the way of an ear, for where the face goes into an ear it turns
    /// away from it somewhere; and as ears are cut off, a corner only ever becomes more convex.
    void UpdateConvex(int corner)
    {
        if (FConvex[corner] ||
            Turn(FOutline[FOutline.Previous(corner)], FOutline[corner], FOutline[FOutline.Next(corner)]) <= 0)
            return;
        FConvex[corner] = true;
        if (FTreeInUse)
            FCornerTree.Remove(corner);
    }

    /// Makes worth trying again the ears that the corner was in the way of: only those that it touched from their
    /// border when it stays.
    void Unblock(int obstacle, bool stays)
    {
        int* link = &FFirstBlocked[obstacle];
        while (*link != NoCorner) {
            TBlocked& blocked = FBlocked[*link];
            if (stays && !blocked.OnBorder) {
                link = &blocked.Next;
                continue;
            }
            if (!FOutline.IsRemoved(blocked.Tip))
                FWorthTrying.Insert(blocked.Tip);
            *link = blocked.Next;
        }
    }

    void Block(int tip, int obstacle, TObstruction obstruction)
    {
        FWorthTrying.Erase(tip);
        FBlocked.push_back({tip, FFirstBlocked[obstacle], obstruction == TObstruction::Border});
        FFirstBlocked[obstacle] = int(FBlocked.size()) - 1;
    }

    /// False once the work for the face is spent.
    bool Spend(size_t work)
    {
        FWorkLeft -= std::min(work, FWorkLeft);
        return FWorkLeft != 0;
    }

    TVector3Integer TriangleFrom(int corner) const
    {
        return {corner, FOutline.Next(corner), FOutline.Next(FOutline.Next(corner))};
    }

    /// The first ear of the corners after `start`, the tip of an ear being the middle one of its three.
    TCut FindEar(int start)
    {
        // What is left becomes a fan.
        if (FWorkLeft == 0)
            return {TriangleFrom(FOutline.Next(start)), TVerdict::Ear};

        // An ear that was refused stays so while its corners and what was in its way remain; as the same ears would
        // be refused again, only the others are tested.
        const int count = FOutline.Count();
        const int firstTip = FOutline.Next(FOutline.Next(start));
        const auto along = [&](int tip) { return tip >= firstTip ? tip - firstTip : tip - firstTip + count; };
        const int lastAlong = along(start);
        for (int tip = FWorthTrying.FirstFrom(firstTip), previousAlong = -1;
             tip != NoCorner && along(tip) > previousAlong && along(tip) <= lastAlong;
             previousAlong = along(tip), tip = FWorthTrying.FirstFrom(tip + 1)) {
            const TVector3Integer triangle{FOutline.Previous(tip), tip, FOutline.Next(tip)};
            if (!Spend(1))
                return {triangle, TVerdict::Ear};
            if (const std::optional<TVerdict> verdict = TestEar(triangle))
                return {triangle, *verdict};
        }

        // Where a face touches itself, as where a bridge leads to a hole, the ears may all be in the way of one
        // another with corners in line left: these go first, for nothing of the face is lost with them.
        while (!FInLine.empty()) {
            const int tip = FInLine.back();
            FInLine.pop_back();
            if (FOutline.IsRemoved(tip))
                continue;
            const TVector3Integer triangle{FOutline.Previous(tip), tip, FOutline.Next(tip)};
            if (Turn(FOutline[triangle.X], FOutline[triangle.Y], FOutline[triangle.Z]) == 0)
                return {triangle, *Collinear(triangle)};
        }

        if (LogTriangulation)
            WritelnLog(TraceCategory,
                       "Impossible to find an \"ear\" to cut off, this concave polygon cannot be triangulated.");
        return {TriangleFrom(start), TVerdict::NoEar};
    }

    std::optional<TVerdict> Collinear(const TVector3Integer& triangle) const
    {
        if (LogTriangulation)
            WritelnLog(TraceCategory, "Triangle {} - {} - {} is colinear, removing.", triangle.X, triangle.Y,
                       triangle.Z);
        return TVerdict::Collinear;
    }

    /// Nothing when the triangle is no ear now.
    std::optional<TVerdict> TestEar(const TVector3Integer& triangle)
    {
        const TEar ear{{FOutline[triangle.X], FOutline[triangle.Y], FOutline[triangle.Z]}};
        const TWide turn = Turn(ear.Corners[0], ear.Corners[1], ear.Corners[2]);
        if (turn == 0) {
            // A corner on the straight line between its neighbours is a corner of triangles once they go. One at the
            // tip of a spike, or on a neighbour, has nothing to give.
            if (Dot(ear.Corners[0] - ear.Corners[1], ear.Corners[2] - ear.Corners[1]) < 0) {
                FWorthTrying.Erase(triangle.Y);
                FInLine.push_back(triangle.Y);
                return std::nullopt;
            }
            return Collinear(triangle);
        }

        if (LogTriangulation) {
            const TVector3Double normal =
                TriangleDirection(Vector3Double(FFace[triangle.X]), Vector3Double(FFace[triangle.Y]),
                                  Vector3Double(FFace[triangle.Z]))
                    .Normalize();
            WritelnLog(TraceCategory,
                       "Does the ear {} - {} - {} have the same orientation as polygon? {}. (Ear normal: {}, distance "
                       "to polygon normal: {:.2f}.)",
                       triangle.X, triangle.Y, triangle.Z, TraceText(turn > 0), normal.ToString(),
                       PointsDistance(normal, FOutline.Normal()));
        }
        if (turn < 0) {
            // Until a neighbour goes.
            FWorthTrying.Erase(triangle.Y);
            return std::nullopt;
        }

        const auto [obstacle, obstruction] = FindObstacle(triangle, ear);
        if (obstacle == NoCorner)
            return TVerdict::Ear;

        FLastObstacle[triangle.Y] = obstacle;
        if (LogTriangulation)
            WritelnLog(TraceCategory, "Triangle {} - {} - {} would not be empty: point {} would be inside.", triangle.X,
                       triangle.Y, triangle.Z, obstacle);
        Block(triangle.Y, obstacle, obstruction);
        return std::nullopt;
    }

    std::pair<int, TObstruction> FindObstacle(const TVector3Integer& triangle, const TEar& ear)
    {
        const auto obstructs = [&](int corner) {
            if (corner == triangle.X || corner == triangle.Y || corner == triangle.Z || FOutline.IsRemoved(corner) ||
                FConvex[corner])
                return TObstruction::None;
            return Obstruction(corner, ear);
        };

        // What was in the way before mostly still is. Trying it first spares a search for each blocked corner in each
        // round, which would make the whole work cubic.
        if (const int last = FLastObstacle[triangle.Y]; last != NoCorner)
            if (const TObstruction obstruction = obstructs(last); IsInTheWay(obstruction))
                return {last, obstruction};

        int obstacle = NoCorner;
        TObstruction found = TObstruction::None;
        const auto visit = [&](int corner) {
            found = obstructs(corner);
            if (IsInTheWay(found))
                obstacle = corner;
            // A corner on the ear that is not in its way is what a face whose corners lie on one another is full of.
            return obstacle != NoCorner || (found == TObstruction::Touches && !Spend(1));
        };

        if (!FTreeInUse) {
            // Around a face too small for the tree, a walk costs less than the tree's search.
            for (int corner = FOutline.Next(triangle.Z); corner != triangle.X; corner = FOutline.Next(corner))
                if (!FConvex[corner] && visit(corner))
                    break;
        } else {
            FBoxesLooked += FCornerTree.VisitNear(ear, ear.Corners[1], visit);
            Spend(FBoxesLooked / BoxesPerWork);
            FBoxesLooked %= BoxesPerWork;
        }
        return {obstacle, found};
    }

    /// How a corner that is not one of the ear's keeps it from being cut.
    TObstruction Obstruction(int corner, const TEar& ear) const
    {
        const std::array<int, 3> sides = ear.Sides(FOutline[corner]);
        if (std::ranges::any_of(sides, [](int side) { return side < 0; }))
            return TObstruction::None;
        if (std::ranges::all_of(sides, [](int side) { return side > 0; }))
            return TObstruction::Inside;
        const bool inside = OpensInto(corner, ear, sides);
        if (LogTriangulation)
            WritelnLog(TraceCategory, "Border vertex {} (part of {} - {} - {}) considered inside triangle? {}.", corner,
                       FOutline.Previous(corner), corner, FOutline.Next(corner), TraceText(inside));
        return inside ? TObstruction::Border : TObstruction::Touches;
    }

    /// Whether the face, at a corner on the border of an ear, reaches into the ear.
    bool OpensInto(int corner, const TEar& ear, const std::array<int, 3>& sides) const
    {
        const TPlanePoint& point = FOutline[corner];
        const TPlanePoint out = FOutline[FOutline.Next(corner)] - point;
        const TPlanePoint in = FOutline[FOutline.Previous(corner)] - point;
        // A corner on one of its neighbours, or at the tip of a spike, is taken out before long.
        if (out.IsZero() || in.IsZero() || (Cross(out, in) == 0 && Dot(out, in) > 0))
            return true;

        // What of the ear is around the point: the angle of one of its corners, which lies on the lines of the two
        // edges that meet there, or else the inner half of the one edge that it lies on.
        const auto& corners = ear.Corners;
        for (int corner = 0; corner < 3; ++corner) {
            const int next = (corner + 1) % 3;
            const int previous = (corner + 2) % 3;
            if (sides[previous] == 0 && sides[corner] == 0)
                return SweepsOverlap(out, in, corners[next] - corners[corner], corners[previous] - corners[corner]);
        }
        const int edge = int(std::ranges::find(sides, 0) - sides.begin());
        const TPlanePoint along = corners[(edge + 1) % 3] - corners[edge];
        return SweepsOverlap(out, in, along, {-along.X, -along.Y});
    }

    TPlaneOutline FOutline;
    /// For each corner, the one that kept it from being an ear when it was last tried.
    std::vector<int> FLastObstacle;
    TCornerTree FCornerTree;
    bool FTreeInUse = false;
    /// For each corner, whether it turns like the face, which leaves it out of the tree.
    std::vector<bool> FConvex;
    std::vector<int> FNotConvex;
    size_t FWorkLeft = 0;
    size_t FBoxesLooked = 0;
    /// The face as given, for the trace.
    std::span<const TVector3> FFace;

    /// The tips of the ears that may have changed since they were refused.
    TCornerSet FWorthTrying;
    /// For each corner, the first of a list of the ears that it was in the way of.
    struct TBlocked {
        int Tip;
        int Next;
        bool OnBorder;
    };
    std::vector<int> FFirstBlocked;
    std::vector<TBlocked> FBlocked;
    /// Corners that were passed over as they lay in line with their neighbours, some of which may have changed since.
    std::vector<int> FInLine;
};

/// The two halves of a quad, of which the first has its tip at the given corner.
std::array<TVector3Integer, 2> QuadHalves(int tip)
{
    const int next = (tip + 1) % 4;
    const int previous = (tip + 3) % 4;
    return {{{previous, tip, next}, {next, (tip + 2) % 4, previous}}};
}

void SplitQuad(std::span<const TVector3> quad, std::vector<TVector3Integer>& triangles)
{
    // In double, where the corners of a float quad are nearly exact, so that a thin one is folded only truly.
    const auto direction = [&](const TVector3Integer& half) {
        return TriangleDirection(Vector3Double(quad[half.X]), Vector3Double(quad[half.Y]), Vector3Double(quad[half.Z]));
    };
    const auto isFolded = [&](int tip) {
        const auto [first, second] = QuadHalves(tip);
        return DotProduct(direction(first), direction(second)) < 0;
    };

    // The halves of a concave quad face opposite ways when the diagonal runs outside it.
    int tip = FarthestFromCentroid(quad);
    if (const int otherTip = (tip + 1) % 4; isFolded(tip) && !isFolded(otherTip))
        tip = otherTip;

    for (const TVector3Integer& half : QuadHalves(tip))
        triangles.push_back(half);
}

void ClipEars(std::span<const TVector3> face, std::vector<TVector3Integer>& triangles)
{
    thread_local TEarClipper clipper;
    if (!clipper.Clip(face, triangles))
        WritelnWarning(ProblemCategory, "Triangulation of concave polygon failed. Polygon is probably "
                                        "self-intersecting (not allowed by VRML / X3D).");
}

} // namespace

void TriangulateFace(std::span<const TVector3> face, std::vector<TVector3Integer>& triangles, int32_t indexOffset)
{
    const size_t firstNew = triangles.size();
    if (face.size() == 3)
        triangles.emplace_back(0, 1, 2);
    else if (face.size() == 4)
        SplitQuad(face, triangles);
    else if (face.size() > 4)
        ClipEars(face, triangles);

    for (TVector3Integer& triangle : std::span(triangles).subspan(firstNew))
        triangle += {indexOffset, indexOffset, indexOffset};
}

void TriangulateFace(std::span<const int32_t> faceIndices, std::span<const TVector3> vertices,
                     std::vector<TVector3Integer>& triangles, int32_t indexOffset)
{
    // A triangle, by far the most common face, needs no points.
    if (faceIndices.size() == 3)
        triangles.emplace_back(indexOffset, indexOffset + 1, indexOffset + 2);
    else
        TriangulateFace(GatherFace(faceIndices, vertices), triangles, indexOffset);
}

} // namespace tarn
