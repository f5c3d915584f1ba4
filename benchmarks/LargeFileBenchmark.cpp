#include "base/stream/OutputStream.h"
#include "formats/Register.h"
#include "math/TriangleQuery.h"
#include "scene/SceneCore.h"
#include "scene/geometry/GeometryArrays.h"
#include "scene/octree/TriangleOctree.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "x3d/Register.h"
#include "x3d/graph/RootNode.h"
#include "x3d/load/LoadSave.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

// Speed on the large model files that users bring, read from the folder named by TARN_LARGE_MODELS
// ("nodes.x3dv": 100,000 boxes in Transforms; "mesh.wrl" and the binary "mesh.ply": one mesh of two million triangles).
// Without them they are skipped.

namespace tarn {
namespace {

std::optional<std::string> LargeModel(benchmark::State& state, std::string_view name)
{
    const char* folder = std::getenv("TARN_LARGE_MODELS");
    const std::filesystem::path path = folder ? std::filesystem::path(folder) / name : std::filesystem::path();
    if (!folder || !std::filesystem::exists(path)) {
        state.SkipWithError("TARN_LARGE_MODELS names no folder with the large models");
        return std::nullopt;
    }
    RegisterFormats();
    RegisterX3D();
    return path.string();
}

/// Reading the file and writing it again, as a conversion does.
void ConvertFile(benchmark::State& state, std::string_view name)
{
    const auto path = LargeModel(state, name);
    if (!path)
        return;
    for (auto _ : state) {
        TMemoryStream out;
        SaveNode(*LoadNode(*path), out, "model/x3d+vrml");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK_CAPTURE(ConvertFile, Nodes, "nodes.x3dv")->Unit(benchmark::kMillisecond)->Iterations(3);

void ReadFile(benchmark::State& state, std::string_view name)
{
    const auto path = LargeModel(state, name);
    if (!path)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadNode(*path));
}
BENCHMARK_CAPTURE(ReadFile, Mesh, "mesh.wrl")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ReadFile, BinaryPly, "mesh.ply")->Unit(benchmark::kMillisecond)->Iterations(10);

/// Building and freeing the scene; with the argument 1 also the arrays of every shape, with their generated normals.
void BuildSceneOfFile(benchmark::State& state, std::string_view name)
{
    const auto path = LargeModel(state, name);
    if (!path)
        return;
    const TNodePtr<TX3DRootNode> root = LoadNode(*path);
    for (auto _ : state) {
        TTarnSceneCore scene;
        scene.Load(root);
        if (state.range() == 1)
            for (TShape* shape : scene.Shapes().TraverseList())
                benchmark::DoNotOptimize(shape->GeometryArrays());
    }
}
BENCHMARK_CAPTURE(BuildSceneOfFile, Nodes, "nodes.x3dv")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BuildSceneOfFile, MeshArrays, "mesh.wrl")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Rays from outside through the torus of the mesh, each a little further round.
TRay TorusRay(int number)
{
    const float angle = float(number % 1000) * 0.00628f;
    return {{0, 0, 5}, TVector3(2.7f * std::cos(angle), 2.7f * std::sin(angle), 0) - TVector3(0, 0, 5)};
}

/// With the argument 1 through the octree of the shape, with 0 against every one of its triangles.
void RayThroughFile(benchmark::State& state, std::string_view name)
{
    const auto path = LargeModel(state, name);
    if (!path)
        return;
    TTarnSceneCore scene;
    scene.SetPreciseCollisions(true);
    scene.Load(LoadNode(*path));
    const TTriangleOctree& octree = *scene.Shapes().TraverseList().at(0)->InternalOctreeTriangles();

    int number = 0;
    for (auto _ : state) {
        const TRay ray = TorusRay(++number);
        if (state.range() == 1) {
            benchmark::DoNotOptimize(octree.RayCollision(ray));
            continue;
        }
        auto query = TTriangleQuery::ForRay(ray);
        const std::span<const TTriangleGeometry> triangles = octree.Geometries();
        for (uint32_t i = 0; i < triangles.size(); ++i)
            benchmark::DoNotOptimize(query.Collision(i, triangles[i]));
    }
}
BENCHMARK_CAPTURE(RayThroughFile, Mesh, "mesh.wrl")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tarn
