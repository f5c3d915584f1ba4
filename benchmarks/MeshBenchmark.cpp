/*
 * Times the steps from an indexed face set to a ray hit: smooth normals, geometry arrays, the
 * triangle octree, and rays sent through that octree or tested against each triangle in turn.
 * WavySheet makes the node, ArraysOf turns it into arrays and OctreeOf fills an octree from those.
 * Each benchmark prepares the steps before its own outside the timed loop. The two ray cases share
 * one octree, so their times concern the same triangles.
 */
#include "math/TriangleQuery.h"
#include "scene/geometry/ArraysGenerator.h"
#include "scene/geometry/Normals.h"
#include "scene/geometry/NormalsCache.h"
#include "scene/octree/TriangleOctree.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>

namespace tarn {
namespace {

/// Squares along each side of a wavy sheet, which so has two million triangles.
constexpr int Side = 1000;

/// With `shuffled`, its faces come in no order, as those of a polygon soup do.
TNodePtr<TIndexedFaceSetNode> WavySheet(float creaseAngle, bool shuffled = false)
{
    TVector3List points;
    std::vector<std::array<int32_t, 4>> faces;
    // Both loops include Side, as 1000 squares need 1001 points along an edge. The last row and
    // column add points but start no square, which leaves 1000 * 1000 * 2 faces.
    for (int row = 0; row <= Side; ++row) {
        for (int column = 0; column <= Side; ++column) {
            points.emplace_back(column * 0.1f, 3 * std::sin(column * 0.02f) * std::cos(row * 0.03f), row * 0.1f);

            // Points are numbered row by row. For row 1, column 2, here is 1003 and below is 2004,
            // so the square is split into the faces 1003 2004 1004 and 1004 2004 2005. The -1 ends
            // each face in the index.
            const int here = row * (Side + 1) + column;
            const int below = here + Side + 1;
            if (row < Side && column < Side) {
                faces.push_back({here, below, here + 1, -1});
                faces.push_back({here + 1, below, below + 1, -1});
            }
        }
    }
    // Shuffling comes before the faces are flattened, so the corners of a face stay together with
    // their -1. The fixed seed repeats the same order in each run.
    if (shuffled)
        std::ranges::shuffle(faces, std::mt19937(1));
    std::vector<int32_t> index;
    index.reserve(4 * faces.size());
    for (const auto& face : faces)
        index.insert(index.end(), face.begin(), face.end());

    auto coordinate = MakeNode<TCoordinateNode>();
    coordinate->FdPoint.SetValue(std::move(points));
    auto sheet = MakeNode<TIndexedFaceSetNode>();
    sheet->SetCoord(coordinate);
    sheet->FdCoordIndex.SetValue(std::move(index));
    sheet->FdCreaseAngle.SetValue(creaseAngle);
    return sheet;
}

TGeometryArrays ArraysOf(TAbstractGeometryNode& geometry)
{
    // The cache starts empty at each call, so that no iteration can take over normals which an
    // earlier one computed.
    TNormalsCache normals;
    return GetArraysGenerator(geometry)->GenerateArrays({geometry, {}, geometry, {}, normals, {}}, {});
}

std::unique_ptr<TTriangleOctree> OctreeOf(const TGeometryArrays& arrays)
{
    const TBox3D box = CalculateBoundingBox(arrays.Count(), [&](size_t element) { return arrays.Position(element); });
    // Vertices are counted along the triangles, while positions are stored by element, so a vertex
    // number has to be mapped to its element first.
    const auto corner = [&](size_t vertex) { return arrays.Position(arrays.ElementOfVertex(vertex)); };

    auto octree = std::make_unique<TTriangleOctree>(TOctreeLimits{10, 32}, box);
    // Every three vertices in a row make one triangle, here and in the loop below.
    octree->Reserve(arrays.VerticesCount() / 3);
    for (size_t first = 0; first < arrays.VerticesCount(); first += 3)
        octree->AddItemTriangle(nullptr, {corner(first), corner(first + 1), corner(first + 2)}, {}, {}, {});
    return octree;
}

const TTriangleOctree& SheetOctree()
{
    // Built once, by whichever ray benchmark asks first, and kept until the program ends. Callers
    // have to fetch it before their timed loop, or the first iteration would include the building.
    static const auto octree = OctreeOf(ArraysOf(*WavySheet(SmoothCreaseAngle)));
    return *octree;
}

TRay RayNumber(int number)
{
    // The eye is outside the sheet, and the remainders spread the targets over it: x stays within
    // 0 to 99.6 and z within 0 to 99, on a sheet 100 units wide. Number 1 aims at (3.7, 0, 9.1).
    // The direction is not normalised.
    const TVector3 eye(50, 40, -30);
    return {eye, TVector3(number * 37 % 997 * 0.1f, 0, number * 91 % 991 * 0.1f) - eye};
}

/// The argument is the crease angle: flat, creased and smooth normals.
void GenerateMeshArrays(benchmark::State& state)
{
    const auto sheet = WavySheet(float(state.range()));
    for (auto _ : state)
        benchmark::DoNotOptimize(ArraysOf(*sheet));
}
// The processor time covers all threads of the process, so work handed to other threads is counted
// too.
BENCHMARK(GenerateMeshArrays)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

/// The smooth normals alone, in the time that the user waits.
void SmoothNormals(benchmark::State& state)
{
    const auto sheet = WavySheet(SmoothCreaseAngle);
    for (auto _ : state)
        benchmark::DoNotOptimize(CreateSmoothNormalsCoordinateNode(*sheet, {}, true));
}
BENCHMARK(SmoothNormals)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

/// The same, and the arrays with them, with the faces shuffled: to hold against the sheet in order.
void SmoothNormalsOfShuffledFaces(benchmark::State& state)
{
    const auto sheet = WavySheet(SmoothCreaseAngle, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(CreateSmoothNormalsCoordinateNode(*sheet, {}, true));
}
BENCHMARK(SmoothNormalsOfShuffledFaces)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

/// The argument is the crease angle: creased and smooth normals.
void GenerateMeshArraysOfShuffledFaces(benchmark::State& state)
{
    const auto sheet = WavySheet(float(state.range()), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(ArraysOf(*sheet));
}
BENCHMARK(GenerateMeshArraysOfShuffledFaces)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BuildTriangleOctree(benchmark::State& state)
{
    const TGeometryArrays arrays = ArraysOf(*WavySheet(SmoothCreaseAngle));
    // Each iteration includes the bounding box, which OctreeOf computes, and the freeing of the
    // octree.
    for (auto _ : state)
        benchmark::DoNotOptimize(OctreeOf(arrays));
}
BENCHMARK(BuildTriangleOctree)->Unit(benchmark::kMillisecond);

void RayThroughOctree(benchmark::State& state)
{
    const TTriangleOctree& octree = SheetOctree();
    int number = 0;
    // Wrapping at 100,000 keeps the largest product in RayNumber at 99,999 * 91 = 9,099,909, well
    // within an int.
    for (auto _ : state)
        benchmark::DoNotOptimize(octree.RayCollision(RayNumber(++number % 100'000)));
}
BENCHMARK(RayThroughOctree)->Unit(benchmark::kMicrosecond);

void RayAgainstEveryTriangle(benchmark::State& state)
{
    // The span only refers to triangles that the static octree owns.
    const std::span<const TTriangleGeometry> triangles = SheetOctree().Geometries();
    int number = 0;
    for (auto _ : state) {
        // One iteration is one ray against all two million triangles, with a new query for each
        // ray.
        auto query = TTriangleQuery::ForRay(RayNumber(++number));
        for (uint32_t i = 0; i < triangles.size(); ++i)
            benchmark::DoNotOptimize(query.Collision(i, triangles[i]));
    }
}
BENCHMARK(RayAgainstEveryTriangle)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tarn
