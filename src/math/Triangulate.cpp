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
#include <optional>

namespace tarn {
namespace {

constexpr double Tolerance = TFaceOutline::Tolerance;
constexpr std::string_view TraceCategory = "Triangulation";
constexpr std::string_view ProblemCategory = "Triangulator";

constexpr std::string_view TraceText(bool value)
{
    return value ? "True" : "False";
}

/// A triangle that may be cut off, prepared for testing many points against it.
class TEarTriangle {
public:
    TEarTriangle(const TFaceOutline& outline, const TVector3Integer& corners, const TVector3Double& normal)
        : FCorners{outline[corners.X], outline[corners.Y], outline[corners.Z]}, FNormal(normal)
    {
        for (int edge = 0; edge < 3; ++edge)
            FOutwards[edge] = CrossProduct(Edge(edge), normal);
    }

    const TVector3Double& Normal() const { return FNormal; }

    /// The corners of the triangle that the points which touch it make, seen along its normal. How far a point may be
    /// beyond an edge is the tolerance over the edge's length; as that is the same share of every height of the
    /// triangle, the triangle grows from its centre.
    std::array<TVector3Double, 3> ReachCorners() const
    {
        const double growth = 3 * Tolerance / CrossProduct(Edge(0), Edge(1)).Length();
        const TVector3Double centre = (FCorners[0] + FCorners[1] + FCorners[2]) / 3;
        std::array<TVector3Double, 3> corners;
        for (int corner = 0; corner < 3; ++corner)
            corners[corner] = FCorners[corner] + (FCorners[corner] - centre) * growth;
        return corners;
    }

    /// Inside or on the border.
    bool Touches(const TVector3Double& point) const
    {
        return Beyond(0, point) <= Tolerance && Beyond(1, point) <= Tolerance && Beyond(2, point) <= Tolerance;
    }

    /// Inside and clear of the border.
    bool Encloses(const TVector3Double& point) const
    {
        return Beyond(0, point) <= -Tolerance && Beyond(1, point) <= -Tolerance && Beyond(2, point) <= -Tolerance;
    }

    /// Whether a ray from a point of the border passes through the triangle: it then leaves by another edge.
    bool IsEnteredBy(const TVector3Double& origin, const TVector3Double& direction) const
    {
        for (int edge = 0; edge < 3; ++edge)
            if (Beyond(edge, origin) <= -Tolerance && CrossesEdge(edge, origin, direction))
                return true;
        return false;
    }

private:
    TVector3Double Edge(int edge) const { return FCorners[(edge + 1) % 3] - FCorners[edge]; }

    /// The distance outside an edge, times the edge's length.
    double Beyond(int edge, const TVector3Double& point) const
    {
        return DotProduct(FOutwards[edge], point - FCorners[edge]);
    }

    /// The origin is on the inner side of the edge.
    bool CrossesEdge(int edge, const TVector3Double& origin, const TVector3Double& direction) const
    {
        const double approach = DotProduct(FOutwards[edge], direction);
        const double depth = -Beyond(edge, FCorners[(edge + 2) % 3]);
        if (approach <= Tolerance * depth)
            return false;

        const TVector3Double crossing = origin - direction * (Beyond(edge, origin) / approach);
        const double along = DotProduct(crossing - FCorners[edge], Edge(edge));
        return along >= 0 && along <= Edge(edge).LengthSqr();
    }

    std::array<TVector3Double, 3> FCorners;
    TVector3Double FNormal;
    std::array<TVector3Double, 3> FOutwards;
};

/// The corners of a face in a tree of boxes across the face, so that those near an ear are found without looking at
/// all the others.
class TCornerTree {
public:
    /// False, with the tree unusable, when a corner is not finite.
    bool Assign(const TFaceOutline& outline, const TVector3Double& normal);
    void Remove(int corner);

    /// Gives `visit` the corners that may touch the ear, with some others and some removed ones, until it returns
    /// true. Those near the given corner mostly come first.
    template <class TVisit>
    void VisitNear(const TEarTriangle& ear, int nearCorner, TVisit&& visit) const
    {
        VisitWithin({0, int(FOrder.size())}, Reach(ear), FPoints[nearCorner], visit);
    }

private:
    /// The corners in [Begin, End) of the order, in a box split at the middle one.
    struct TRange {
        int Begin;
        int End;
        int Middle() const { return Begin + (End - Begin) / 2; }
    };

    struct TBox {
        TVector2Double Low;
        TVector2Double High;

        void Add(const TVector2Double& point)
        {
            Low = {std::min(Low.X, point.X), std::min(Low.Y, point.Y)};
            High = {std::max(High.X, point.X), std::max(High.Y, point.Y)};
        }
        bool Contains(const TVector2Double& point) const
        {
            return point.X >= Low.X && point.X <= High.X && point.Y >= Low.Y && point.Y <= High.Y;
        }
        bool Meets(const TBox& other) const
        {
            return Low.X <= other.High.X && other.Low.X <= High.X && Low.Y <= other.High.Y && other.Low.Y <= High.Y;
        }
    };

    static constexpr double Infinity = std::numeric_limits<double>::infinity();
    static constexpr TBox Empty{{Infinity, Infinity}, {-Infinity, -Infinity}};
    static constexpr TBox Everywhere{{-Infinity, -Infinity}, {Infinity, Infinity}};

    /// The coordinates across the face.
    TVector2Double Across(const TVector3Double& point) const
    {
        return {DotProduct(point, FAcross[0]), DotProduct(point, FAcross[1])};
    }

    /// Split across its greater size.
    static bool IsWide(const TBox& box) { return box.High.X - box.Low.X >= box.High.Y - box.Low.Y; }

    void Build(TRange range);
    template <class TVisit>
    bool VisitWithin(TRange range, const TBox& box, const TVector2Double& near, TVisit& visit) const
    {
        if (range.Begin == range.End)
            return false;
        const int middle = range.Middle();
        if (FLeft[middle] == 0 || !FBoxes[middle].Meets(box))
            return false;

        const TVector2Double& split = FPoints[FOrder[middle]];
        TRange nearer{range.Begin, middle};
        TRange farther{middle + 1, range.End};
        if (IsWide(FBoxes[middle]) ? near.X > split.X : near.Y > split.Y)
            std::swap(nearer, farther);
        return VisitWithin(nearer, box, near, visit) || (box.Contains(split) && visit(FOrder[middle])) ||
               VisitWithin(farther, box, near, visit);
    }
    TBox Reach(const TEarTriangle& ear) const;

    std::array<TVector3Double, 2> FAcross;
    TVector3Double FNormal;
    /// Through the face, from the lowest corner to the highest.
    double FLowest = 0;
    double FHighest = 0;
    /// Far more than the rounding errors of the coordinates.
    double FMargin = 0;

    std::vector<TVector2Double> FPoints;
    std::vector<int> FOrder;
    std::vector<int> FPlace;
    /// For each range, by its middle, what its corners span and how many of them are left.
    std::vector<TBox> FBoxes;
    std::vector<int> FLeft;
};

bool TCornerTree::Assign(const TFaceOutline& outline, const TVector3Double& normal)
{
    const TVector3Double axis = std::abs(normal.X) < 0.5 ? TVector3Double(1, 0, 0) : TVector3Double(0, 1, 0);
    FAcross[0] = CrossProduct(normal, axis).Normalize();
    FAcross[1] = CrossProduct(normal, FAcross[0]);
    FNormal = normal;

    const std::span<const TVector3Double> points = outline.Points();
    const int count = int(points.size());
    FPoints.resize(count);
    TBox all = Empty;
    FLowest = Infinity;
    FHighest = -Infinity;
    for (int corner = 0; corner < count; ++corner) {
        FPoints[corner] = Across(points[corner]);
        const double height = DotProduct(points[corner], normal);
        if (!(std::isfinite(FPoints[corner].X) && std::isfinite(FPoints[corner].Y) && std::isfinite(height)))
            return false;
        all.Add(FPoints[corner]);
        FLowest = std::min(FLowest, height);
        FHighest = std::max(FHighest, height);
    }
    const TVector2Double size = all.High - all.Low;
    FMargin = 1e-9 * (1 + size.X + size.Y + FHighest - FLowest);

    FOrder.resize(count);
    std::iota(FOrder.begin(), FOrder.end(), 0);
    FBoxes.resize(count);
    FLeft.resize(count);
    Build({0, count});
    FPlace.resize(count);
    for (int place = 0; place < count; ++place)
        FPlace[FOrder[place]] = place;
    return true;
}

void TCornerTree::Build(TRange range)
{
    if (range.Begin == range.End)
        return;

    const int middle = range.Middle();
    TBox& box = FBoxes[middle];
    box = Empty;
    for (int place = range.Begin; place < range.End; ++place)
        box.Add(FPoints[FOrder[place]]);
    FLeft[middle] = range.End - range.Begin;

    const auto coordinate = [&, wide = IsWide(box)](int corner) {
        return wide ? FPoints[corner].X : FPoints[corner].Y;
    };
    std::ranges::nth_element(FOrder.begin() + range.Begin, FOrder.begin() + middle, FOrder.begin() + range.End, {},
                             coordinate);
    Build({range.Begin, middle});
    Build({middle + 1, range.End});
}

void TCornerTree::Remove(int corner)
{
    const int place = FPlace[corner];
    TRange range{0, int(FOrder.size())};
    while (true) {
        const int middle = range.Middle();
        --FLeft[middle];
        if (place == middle)
            return;
        range = place < middle ? TRange{range.Begin, middle} : TRange{middle + 1, range.End};
    }
}

TCornerTree::TBox TCornerTree::Reach(const TEarTriangle& ear) const
{
    // The points that touch the ear form a prism along its normal. Between the lowest and the highest corner of the
    // face it has six corners, around which is all that can touch it.
    const double facing = DotProduct(ear.Normal(), FNormal);
    if (!(facing > 0.25))
        return Everywhere;

    TBox box = Empty;
    for (const TVector3Double& corner : ear.ReachCorners())
        for (const double height : {FLowest, FHighest}) {
            const double lift = (height - DotProduct(corner, FNormal)) / facing;
            box.Add(Across(corner + ear.Normal() * lift));
        }
    const TVector2Double margin(FMargin, FMargin);
    box = {box.Low - margin, box.High + margin};
    const bool finite =
        std::isfinite(box.Low.X) && std::isfinite(box.Low.Y) && std::isfinite(box.High.X) && std::isfinite(box.High.Y);
    return finite ? box : Everywhere;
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

/// Cuts off, one after another, convex corners whose triangle holds no other corner.
class TEarClipper {
public:
    /// False when corners had to be dropped because no ear could be found.
    bool Clip(std::span<const TVector3> face, std::vector<TVector3Integer>& triangles)
    {
        const size_t firstNew = triangles.size();
        FOutline.Assign(face);
        if (ClipOutline(triangles))
            return true;

        // In a large, tilted face, corners that were meant to be in line miss it by more than the tolerance.
        if (!FOutline.AssignShrunk(face))
            return false;
        triangles.resize(firstNew);
        return ClipOutline(triangles);
    }

private:
    static constexpr int NoCorner = TCornerSet::None;
    /// Below that, walking the outline is quicker.
    static constexpr size_t CornersForTree = 200;
    /// Ears tested and the corners near them tested against them, for each corner of the face. A proper face needs a
    /// few; a face whose corners lie on one another needs as many as it has corners, so that a small file of such faces
    /// would take hours.
    static constexpr size_t WorkPerCorner = 64;

    enum class TVerdict { Ear, Collinear, NoEar };

    struct TCut {
        /// The corner to remove, between its neighbours.
        TVector3Integer Triangle;
        TVerdict Verdict;
    };

    bool ClipOutline(std::vector<TVector3Integer>& triangles)
    {
        const size_t count = FOutline.Points().size();
        FLastObstacle.assign(count, NoCorner);
        if (!FindPolygonNormal())
            return true;

        FTreeInUse = count >= CornersForTree && FCornerTree.Assign(FOutline, FNormal);
        FWorkLeft = WorkPerCorner * count;
        FWorthTrying.AssignAll(int(count));
        FFirstBlocked.assign(count, NoCorner);
        FBlocked.clear();
        // The trace tells of every ear tried.
        FSkipsEars = !LogTriangulation;

        bool complete = true;
        int start = int(count) - 1;
        for (size_t corners = count; corners >= 3; --corners) {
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

    void Remove(int corner)
    {
        // Its neighbours' ears change, and those that it was inside may now be empty.
        FWorthTrying.Erase(corner);
        FWorthTrying.Insert(FOutline.Previous(corner));
        FWorthTrying.Insert(FOutline.Next(corner));
        for (int blocked = FFirstBlocked[corner]; blocked != NoCorner; blocked = FBlocked[blocked].Next)
            if (!FOutline.IsRemoved(FBlocked[blocked].Tip))
                FWorthTrying.Insert(FBlocked[blocked].Tip);

        FOutline.Remove(corner);
        if (FTreeInUse)
            FCornerTree.Remove(corner);
    }

    /// False once the work for the face is spent.
    bool Spend(size_t work)
    {
        FWorkLeft -= std::min(work, FWorkLeft);
        return FWorkLeft != 0;
    }

    std::optional<TFaceOutline::TEar> EarAround(int corner) const
    {
        const TFaceOutline::TEar ear = FOutline.EarAround(corner);
        if (ear.Shape == TFaceOutline::TEarShape::Proper)
            return ear;

        WritelnLog(ProblemCategory,
                   ear.Shape == TFaceOutline::TEarShape::AllEqual
                       ? "All vertexes of given polygon are equal. So polygon doesn't contain any non-empty triangles."
                       : "All vertexes of given polygon are collinear. So polygon doesn't contain any non-empty "
                         "triangles.");
        return std::nullopt;
    }

    bool FindPolygonNormal()
    {
        const int farthest = FarthestFromCentroid(FOutline.Points());
        const auto ear = EarAround(farthest);
        if (!ear)
            return false;

        FNormal = ear->Direction.Normalize();
        if (LogTriangulation)
            WritelnLog(TraceCategory,
                       "Most distant vertex: {}. Triangle for PolygonNormal: {} - {} - {}. Polygon normal: {}",
                       farthest, ear->Previous, farthest, ear->Next, FNormal.ToString());
        return true;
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

        // An ear that was not empty, or not turned like the face, stays so while its corners and what was inside it
        // remain; as the same ears would be refused again, only the others are tested.
        const int count = int(FOutline.Points().size());
        const int firstTip = FOutline.Next(FOutline.Next(start));
        const auto along = [&](int tip) { return tip >= firstTip ? tip - firstTip : tip - firstTip + count; };
        const int lastAlong = along(start);
        for (int tip = FWorthTrying.FirstFrom(firstTip), previousAlong = -1;
             tip != NoCorner && along(tip) > previousAlong && along(tip) <= lastAlong;
             previousAlong = along(tip), tip = FWorthTrying.FirstFrom(tip + 1)) {
            const TVector3Integer triangle{FOutline.Previous(tip), tip, FOutline.Next(tip)};
            if (!Spend(1))
                return {triangle, TVerdict::Ear};
            if (const auto verdict = TestEar(triangle))
                return {triangle, *verdict};
        }

        if (LogTriangulation)
            WritelnLog(TraceCategory,
                       "Impossible to find an \"ear\" to cut off, this concave polygon cannot be triangulated.");
        return {TriangleFrom(start), TVerdict::NoEar};
    }

    /// Nothing when the triangle is no ear now.
    std::optional<TVerdict> TestEar(const TVector3Integer& triangle)
    {
        const TVector3Double direction = FOutline.Direction(triangle.X, triangle.Y, triangle.Z);
        if (direction.IsZero(Tolerance)) {
            if (LogTriangulation)
                WritelnLog(TraceCategory, "Triangle {} - {} - {} is colinear, removing.", triangle.X, triangle.Y,
                           triangle.Z);
            return TVerdict::Collinear;
        }

        const TVector3Double normal = direction.Normalize();
        if (!FacesLikePolygon(triangle, normal)) {
            SetAside(triangle.Y);
            return std::nullopt;
        }

        const TEarTriangle ear(FOutline, triangle, normal);
        const int obstacle = FindObstacle(triangle, ear);
        FLastObstacle[triangle.Y] = obstacle;
        if (obstacle == NoCorner)
            return TVerdict::Ear;

        if (LogTriangulation)
            WritelnLog(TraceCategory, "Triangle {} - {} - {} would not be empty: point {} would be inside.", triangle.X,
                       triangle.Y, triangle.Z, obstacle);
        // One on the border is in the way by what is around it, which may change.
        if (ear.Encloses(FOutline[obstacle]) && SetAside(triangle.Y)) {
            FBlocked.push_back({triangle.Y, FFirstBlocked[obstacle]});
            FFirstBlocked[obstacle] = int(FBlocked.size()) - 1;
        }
        return std::nullopt;
    }

    /// Leaves the ear at this tip untested until it changes. False when every ear is tested.
    bool SetAside(int tip)
    {
        if (FSkipsEars)
            FWorthTrying.Erase(tip);
        return FSkipsEars;
    }

    /// Within 60 degrees, as faces are not always flat.
    bool FacesLikePolygon(const TVector3Integer& triangle, const TVector3Double& normal) const
    {
        const double distanceSqr = PointsDistanceSqr(normal, FNormal);
        const bool alike = distanceSqr <= 1;
        if (LogTriangulation)
            WritelnLog(TraceCategory,
                       "Does the ear {} - {} - {} have the same orientation as polygon? {}. (Ear normal: {}, distance "
                       "to polygon normal: {:.2f}.)",
                       triangle.X, triangle.Y, triangle.Z, TraceText(alike), normal.ToString(), std::sqrt(distanceSqr));
        return alike;
    }

    int FindObstacle(const TVector3Integer& triangle, const TEarTriangle& ear)
    {
        // What was in the way before mostly still is. Trying it first spares a search for each blocked corner in each
        // round, which would make the whole work cubic.
        const int last = FLastObstacle[triangle.Y];
        if (last != NoCorner && last != triangle.X && last != triangle.Z && !FOutline.IsRemoved(last) &&
            Obstructs(last, ear))
            return last;

        if (!FTreeInUse) {
            // Around a face too small for the tree, a walk costs less than the tree's search, and as there only the
            // corners that touch the ear count. A large face whose corners could not be placed pays for every step.
            const bool paysEachStep = FOutline.Points().size() >= CornersForTree;
            for (int corner = FOutline.Next(triangle.Z); corner != triangle.X; corner = FOutline.Next(corner)) {
                const bool touches = ear.Touches(FOutline[corner]);
                if ((touches || paysEachStep) && !Spend(1))
                    return NoCorner;
                if (touches && Obstructs(corner, ear))
                    return corner;
            }
            return NoCorner;
        }

        const auto mayObstruct = [&](int corner) {
            return corner != triangle.X && corner != triangle.Y && corner != triangle.Z &&
                   !FOutline.IsRemoved(corner) && ear.Touches(FOutline[corner]);
        };
        if (!LogTriangulation) {
            // Whichever is in the way, the ear is not one.
            int obstacle = NoCorner;
            size_t work = 0;
            FCornerTree.VisitNear(ear, triangle.Y, [&](int corner) {
                if (++work == FWorkLeft)
                    return true;
                if (mayObstruct(corner) && Obstructs(corner, ear))
                    obstacle = corner;
                return obstacle != NoCorner;
            });
            return Spend(work) ? obstacle : NoCorner;
        }

        // Only corners that touch the ear are looked at closer, which writes to the trace. They are taken in their
        // order along the outline after the ear, so that the same one is found whichever way they were gathered.
        FNear.clear();
        FCornerTree.VisitNear(ear, triangle.Y, [&](int corner) {
            FNear.push_back(corner);
            return false;
        });
        if (!Spend(FNear.size()))
            return NoCorner;
        std::erase_if(FNear, [&](int corner) { return !mayObstruct(corner); });
        const int count = int(FOutline.Points().size());
        std::ranges::sort(FNear, {}, [&](int corner) { return (corner - triangle.Z + count) % count; });
        for (const int corner : FNear)
            if (Obstructs(corner, ear))
                return corner;
        return NoCorner;
    }

    bool Obstructs(int corner, const TEarTriangle& ear) const
    {
        return ear.Touches(FOutline[corner]) && (ear.Encloses(FOutline[corner]) || ReachesInto(corner, ear));
    }

    /// A corner on the border of an ear, as where a bridge leads to a hole, is in the way only if it opens into it.
    bool ReachesInto(int corner, const TEarTriangle& ear) const
    {
        const auto own = EarAround(corner);
        if (!own)
            return true;

        const TVector3Double& point = FOutline[corner];
        const TVector3Double centroid = (point + FOutline[own->Previous] + FOutline[own->Next]) / 3;
        const bool inside = ear.IsEnteredBy(point, centroid - point);
        if (LogTriangulation)
            WritelnLog(TraceCategory, "Border vertex {} (part of {} - {} - {}) considered inside triangle? {}.", corner,
                       own->Previous, corner, own->Next, TraceText(inside));
        return inside;
    }

    TFaceOutline FOutline;
    TVector3Double FNormal;
    /// For each corner, the one that kept it from being an ear when it was last tried.
    std::vector<int> FLastObstacle;
    TCornerTree FCornerTree;
    bool FTreeInUse = false;
    size_t FWorkLeft = 0;
    std::vector<int> FNear;

    /// The tips of the ears that may have changed since they were refused.
    TCornerSet FWorthTrying;
    bool FSkipsEars = true;
    /// For each corner, the first of a list of the ears that it was found inside.
    struct TBlocked {
        int Tip;
        int Next;
    };
    std::vector<int> FFirstBlocked;
    std::vector<TBlocked> FBlocked;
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
    const auto direction = [&](const TVector3Integer& half) {
        return TriangleDirection(quad[half.X], quad[half.Y], quad[half.Z]);
    };
    const auto isFolded = [&](int tip) {
        const auto [first, second] = QuadHalves(tip);
        return WideDotProduct(direction(first), direction(second)) < 0;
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
