/*
 * Times four operations of the maths library on fixed input: transforming a list of points,
 * composing a transformation, inverting a matrix and merging close vertexes. Where a result would
 * go unused, DoNotOptimize keeps the compiler from dropping the work.
 */
#include "math/TransformMatrices.h"
#include "math/Transformation.h"
#include "math/VectorLists.h"

#include <benchmark/benchmark.h>

#include <random>

namespace tarn {
namespace {

TVector3List RandomPoints(size_t count)
{
    // The fixed seed gives the same points in every run, so that timings can be compared.
    std::mt19937 random(1);
    std::uniform_real_distribution<float> coordinate(-1, 1);

    TVector3List points(count);
    for (TVector3& point : points)
        point = TVector3::Generate([&](int) { return coordinate(random); });
    return points;
}

void TransformPoints(benchmark::State& state)
{
    const TVector3List points = RandomPoints(10'000);
    const TMatrix4 matrix = RotationMatrix({1, 2, 3, 0.5f});
    TVector3List result;
    for (auto _ : state) {
        // Without this the list would grow by 10,000 points in each round.
        result.clear();
        AddRangeTransformed(result, points, matrix);
    }
    state.SetItemsProcessed(state.iterations() * points.size());
}
BENCHMARK(TransformPoints);

void AppendTransformNode(benchmark::State& state)
{
    for (auto _ : state) {
        TTransformation chain;
        chain.Multiply({1, 2, 3, 0.5f}, {2, 2, 2}, {4, 5, 6});
        benchmark::DoNotOptimize(chain);
    }
}
BENCHMARK(AppendTransformNode);

void InvertMatrix(benchmark::State& state)
{
    const TMatrix4 matrix = RotationMatrix({1, 2, 3, 0.5f});
    for (auto _ : state)
        benchmark::DoNotOptimize(matrix.TryInverse());
}
BENCHMARK(InvertMatrix);

void MergeMillionVertexes(benchmark::State& state)
{
    const TVector3List points = RandomPoints(1'000'000);
    for (auto _ : state) {
        // Each round needs a fresh copy, since the merging works on the list it is given; the time
        // of copying is included.
        TVector3List merged = points;
        benchmark::DoNotOptimize(MergeCloseVertexes(merged, 0.01f));
    }
}
BENCHMARK(MergeMillionVertexes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarn
