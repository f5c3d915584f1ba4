#include "base/stream/OutputStream.h"
#include "scene/SceneCore.h"
#include "scene/geometry/GeometryArrays.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "x3d/Register.h"
#include "x3d/graph/RootNode.h"
#include "x3d/load/LoadSave.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

// Speed on the large model files that users bring, read from the folder named by TARN_LARGE_MODELS
// ("nodes.x3dv": 100,000 boxes in Transforms; "mesh.wrl": one mesh of two million triangles). Without it they are
// skipped.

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

void BuildAndFreeSceneOfFile(benchmark::State& state, std::string_view name)
{
    const auto path = LargeModel(state, name);
    if (!path)
        return;
    const TNodePtr<TX3DRootNode> root = LoadNode(*path);
    for (auto _ : state) {
        TTarnSceneCore scene;
        scene.Load(root);
    }
}
BENCHMARK_CAPTURE(BuildAndFreeSceneOfFile, Nodes, "nodes.x3dv")->Unit(benchmark::kMillisecond)->Iterations(3);

/// The arrays of every shape with their generated normals, which a new scene has yet to make.
void ArraysOfFile(benchmark::State& state, std::string_view name)
{
    const auto path = LargeModel(state, name);
    if (!path)
        return;
    const TNodePtr<TX3DRootNode> root = LoadNode(*path);
    for (auto _ : state) {
        TTarnSceneCore scene;
        scene.Load(root);
        for (TShape* shape : scene.Shapes().TraverseList())
            benchmark::DoNotOptimize(shape->GeometryArrays());
    }
}
BENCHMARK_CAPTURE(ArraysOfFile, Mesh, "mesh.wrl")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace tarn
