#include "math/Triangulate.h"

#include "base/Log.h"
#include "math/FaceOutline.h"
#include "math/Triangle.h"

#include <array>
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
        : FCorners{outline[corners.X], outline[corners.Y], outline[corners.Z]}
    {
        for (int edge = 0; edge < 3; ++edge)
            FOutwards[edge] = CrossProduct(Edge(edge), normal);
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
    std::array<TVector3Double, 3> FOutwards;
};

/// Cuts off, one after another, convex corners whose triangle holds no other corner.
class TEarClipper {
public:
    /// False when corners had to be dropped because no ear could be found, or were left because the search took too
    /// long.
    bool Clip(std::span<const TVector3> face, std::vector<TVector3Integer>& triangles)
    {
        const size_t firstNew = triangles.size();
        // Most faces need a few candidates for each corner, a face that crosses itself may need all of them each
        // time. A face of a thousand corners never runs out.
        FCandidatesLeft = face.size() * CandidatesPerCorner;
        FOutline.Assign(face);
        if (ClipOutline(triangles))
            return true;

        // In a large, tilted face, corners that were meant to be in line miss it by more than the tolerance.
        if (FCandidatesLeft == 0 || !FOutline.AssignShrunk(face))
            return false;
        triangles.resize(firstNew);
        return ClipOutline(triangles);
    }

private:
    static constexpr int NoCorner = -1;
    /// Clipping may take time that grows as the cube of the corners, and this bounds it.
    static constexpr size_t CandidatesPerCorner = 1000;

    enum class TVerdict { Ear, Collinear, NoEar, OutOfTime };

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

        bool complete = true;
        int start = int(count) - 1;
        for (size_t corners = count; corners >= 3; --corners) {
            const auto [triangle, verdict] = FindEar(start);
            if (verdict == TVerdict::OutOfTime)
                return false;
            if (verdict == TVerdict::Ear)
                triangles.push_back(triangle);
            complete = complete && verdict != TVerdict::NoEar;

            FOutline.Remove(triangle.Y);
            start = triangle.X;
        }
        return complete;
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

    TCut FindEar(int start)
    {
        for (int corner = FOutline.Next(start); corner != start; corner = FOutline.Next(corner)) {
            if (FCandidatesLeft == 0)
                return {TriangleFrom(start), TVerdict::OutOfTime};
            --FCandidatesLeft;
            const TVector3Integer triangle = TriangleFrom(corner);
            const TVector3Double direction = FOutline.Direction(triangle.X, triangle.Y, triangle.Z);
            if (direction.IsZero(Tolerance)) {
                if (LogTriangulation)
                    WritelnLog(TraceCategory, "Triangle {} - {} - {} is colinear, removing.", triangle.X, triangle.Y,
                               triangle.Z);
                return {triangle, TVerdict::Collinear};
            }

            const TVector3Double normal = direction.Normalize();
            if (FacesLikePolygon(triangle, normal) && IsEmpty(triangle, normal))
                return {triangle, TVerdict::Ear};
        }

        if (LogTriangulation)
            WritelnLog(TraceCategory,
                       "Impossible to find an \"ear\" to cut off, this concave polygon cannot be triangulated.");
        return {TriangleFrom(start), TVerdict::NoEar};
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

    bool IsEmpty(const TVector3Integer& triangle, const TVector3Double& normal)
    {
        const int obstacle = FindObstacle(triangle, TEarTriangle(FOutline, triangle, normal));
        FLastObstacle[triangle.Y] = obstacle;
        if (obstacle != NoCorner && LogTriangulation)
            WritelnLog(TraceCategory, "Triangle {} - {} - {} would not be empty: point {} would be inside.", triangle.X,
                       triangle.Y, triangle.Z, obstacle);
        return obstacle == NoCorner;
    }

    int FindObstacle(const TVector3Integer& triangle, const TEarTriangle& ear) const
    {
        // What was in the way before mostly still is. Trying it first spares a search for each blocked corner in each
        // round, which would make the whole work cubic.
        const int last = FLastObstacle[triangle.Y];
        if (last != NoCorner && last != triangle.X && last != triangle.Z && !FOutline.IsRemoved(last) &&
            Obstructs(last, ear))
            return last;

        for (int corner = FOutline.Next(triangle.Z); corner != triangle.X; corner = FOutline.Next(corner))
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
    size_t FCandidatesLeft = 0;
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
    TriangulateFace(GatherFace(faceIndices, vertices), triangles, indexOffset);
}

} // namespace tarn
