#include "base/text/Format.h"
#include "scene/SceneCore.h"
#include "x3d/Register.h"
#include "x3d/graph/RootNode.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/grouping/TransformNode.h"

#include <benchmark/benchmark.h>

namespace tarn {
namespace {

/// That many boxes with one appearance, each in its own Transform, under one light.
TNodePtr<TX3DRootNode> ManyBoxes(int64_t count)
{
    std::string text = "#X3D V4.0 utf8\nPROFILE Full\nPointLight {}\n"
                       "Shape { appearance DEF Plain Appearance { material Material {} } }\n";
    for (int64_t i = 0; i < count; ++i)
        text += FormatDot("DEF T{0} Transform {{ translation {0} 0 0 children Shape {{ appearance USE Plain "
                          "geometry Box {{}} }} }}\n",
                          i);

    RegisterX3D();
    return LoadNode(std::move(text), "", "model/x3d+vrml");
}

void BuildAndFreeScene(benchmark::State& state)
{
    const TNodePtr<TX3DRootNode> root = ManyBoxes(state.range());
    for (auto _ : state) {
        TTarnSceneCore scene;
        scene.Load(root);
    }
}
BENCHMARK(BuildAndFreeScene)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void MoveOneTransform(benchmark::State& state)
{
    TTarnSceneCore scene;
    scene.Load(ManyBoxes(state.range()));
    auto& transform = scene.Node<TTransformNode>("T0");

    for (auto _ : state) {
        transform.SetTranslation({1 - transform.Translation().X, 0, 0});
        scene.FinishTransformationChanges();
    }
}
BENCHMARK(MoveOneTransform)->Arg(1'000)->Arg(100'000);

} // namespace
} // namespace tarn
