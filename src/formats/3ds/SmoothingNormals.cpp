/*
 * Turns the smoothing groups of a mesh's faces into shared normals, one index for each face
 * corner. A direction vector is worked out once for each face, and faces of no group get a normal
 * of their own. The other corners are then taken vertex by vertex, through the table that
 * CornersOfVertices builds, sorted into sets of equal groups, and each set is summed with the sets
 * that share a group with it.
 */
#include "formats/3ds/SmoothingNormals.h"

#include "math/Triangle.h"

#include <algorithm>
#include <span>

namespace tarn {
namespace {

/// Past so many different sets of groups about one vertex, which no modeller makes, a face is smoothed only with those
/// of exactly its own groups: comparing every set with every other would cost the square of the faces.
constexpr size_t MostGroupSets = 32;

struct TCorner {
    uint32_t Face;
    uint8_t Corner;
};

/// The corners of the faces about each vertex, `Corners[Starts[v]]` up to `Corners[Starts[v + 1]]`.
struct TVertexCorners {
    std::vector<uint32_t> Starts;
    std::vector<TCorner> Corners;
};

// A counting sort in two passes over the faces: the first finds how much room each vertex needs,
// the second puts the corners there. Both passes must skip the same out-of-range vertices, or the
// corners would not fit their places.
TVertexCorners CornersOfVertices(const TTrimesh3ds& mesh)
{
    const size_t vertexCount = mesh.Positions.size();
    TVertexCorners result;
    result.Starts.assign(vertexCount + 1, 0);
    // Counts go one place past their vertex, so that the running sum turns them into starts:
    // vertices with 2, 0 and 3 corners give {0, 2, 0, 3}, then {0, 2, 2, 5}.
    for (const TFace3ds& face : mesh.Faces)
        for (const uint16_t vertex : face.VertsIndices)
            if (vertex < vertexCount)
                ++result.Starts[vertex + 1];
    for (size_t vertex = 0; vertex < vertexCount; ++vertex)
        result.Starts[vertex + 1] += result.Starts[vertex];

    result.Corners.resize(result.Starts.back());
    // The next free place of each vertex. It is a copy, as filling moves it on while `Starts` must
    // stay.
    std::vector<uint32_t> next(result.Starts.begin(), result.Starts.end() - 1);
    for (uint32_t face = 0; face < mesh.Faces.size(); ++face)
        for (uint8_t corner = 0; corner < 3; ++corner)
            if (const uint16_t vertex = mesh.Faces[face].VertsIndices[corner]; vertex < vertexCount)
                result.Corners[next[vertex]++] = {face, corner};
    return result;
}

} // namespace

TSmoothingNormals SmoothingNormals(const TTrimesh3ds& mesh)
{
    const std::span<const TVector3> points = mesh.Positions;
    // A vertex that the mesh lacks stands at the origin here, so that `areas` keeps one entry for
    // each face and can be indexed by face.
    const auto point = [&](uint16_t vertex) { return vertex < points.size() ? points[vertex] : TVector3(); };
    // Kept unnormalized until `add`, so that larger faces weigh more in a sum.
    std::vector<TVector3> areas;
    areas.reserve(mesh.Faces.size());
    for (const TFace3ds& face : mesh.Faces)
        areas.push_back(
            TriangleDirection(point(face.VertsIndices[0]), point(face.VertsIndices[1]), point(face.VertsIndices[2])));

    TSmoothingNormals result;
    // Neither loop below writes a corner whose vertex is out of range, so its -1 stays.
    result.Corners.assign(mesh.Faces.size() * 3, -1);
    const auto add = [&](const TVector3& sum) {
        result.Vectors.push_back(sum.Normalize());
        return static_cast<int32_t>(result.Vectors.size() - 1);
    };
    for (size_t face = 0; face < mesh.Faces.size(); ++face)
        if (mesh.Faces[face].SmoothingGroups == 0) {
            const int32_t flat = add(areas[face]);
            for (size_t corner = 0; corner < 3; ++corner)
                if (mesh.Faces[face].VertsIndices[corner] < points.size())
                    result.Corners[face * 3 + corner] = flat;
        }

    const TVertexCorners about = CornersOfVertices(mesh);
    struct TGrouped {
        uint32_t Groups;
        TCorner Corner;
    };
    struct TGroupSet {
        uint32_t Groups;
        TVector3 Area;
        size_t Begin;
        size_t End;
    };
    std::vector<TGrouped> grouped;
    std::vector<TGroupSet> sets;
    for (size_t vertex = 0; vertex < points.size(); ++vertex) {
        grouped.clear();
        for (uint32_t at = about.Starts[vertex]; at < about.Starts[vertex + 1]; ++at)
            if (const TCorner corner = about.Corners[at]; mesh.Faces[corner.Face].SmoothingGroups != 0)
                grouped.push_back({mesh.Faces[corner.Face].SmoothingGroups, corner});
        // Brings equal groups together, so that each set below is one unbroken range of `grouped`.
        std::ranges::sort(grouped, {}, &TGrouped::Groups);

        sets.clear();
        for (size_t at = 0; at < grouped.size(); ++at) {
            // Groups 1, 1, 3, 4 give three sets with the ranges [0, 2), [2, 3) and [3, 4).
            if (sets.empty() || sets.back().Groups != grouped[at].Groups)
                sets.push_back({grouped[at].Groups, TVector3(), at, at});
            sets.back().Area += areas[grouped[at].Corner.Face];
            sets.back().End = at + 1;
        }

        const bool few = sets.size() <= MostGroupSets;
        // Sharing does not carry over from set to set: of groups 1, 3 and 2, the set 3 sums all
        // three, while 1 and 2 each sum only themselves and 3. So each set needs a normal of its
        // own.
        for (const TGroupSet& set : sets) {
            TVector3 sum = set.Area;
            if (few)
                for (const TGroupSet& other : sets)
                    if (&other != &set && (other.Groups & set.Groups) != 0)
                        sum += other.Area;
            const int32_t normal = add(sum);
            for (size_t at = set.Begin; at < set.End; ++at)
                result.Corners[size_t{grouped[at].Corner.Face} * 3 + grouped[at].Corner.Corner] = normal;
        }
    }
    return result;
}

} // namespace tarn
