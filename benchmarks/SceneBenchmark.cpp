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

/// One Transform above that many boxes, each in a Transform of its own, is moved as an animation would move it.
void MoveTransformAboveShapes(benchmark::State& state)
{
    std::string text = "#X3D V4.0 utf8\nPROFILE Full\nDEF Top Transform { children [\n";
    for (int64_t i = 0; i < state.range(); ++i)
        text += FormatDot("Transform {{ translation {} 0 0 children Shape {{ geometry Box {{}} }} }}\n", i);
    RegisterX3D();
    TTarnSceneCore scene;
    scene.Load(LoadNode(text + "] }", "", "model/x3d+vrml"));
    auto& top = scene.Node<TTransformNode>("Top");

    for (auto _ : state) {
        top.SetTranslation({0, 1 - top.Translation().Y, 0});
        scene.FinishTransformationChanges();
    }
}
BENCHMARK(MoveTransformAboveShapes)->Arg(10'000)->Unit(benchmark::kMicrosecond);

/// The innermost of that many nested Transforms, above one box, is moved: a move starts where those above put it.
void MoveDeepTransform(benchmark::State& state)
{
    std::string text = "#X3D V4.0 utf8\nPROFILE Full\n";
    for (int64_t i = 0; i < state.range(); ++i)
        text += FormatDot("DEF T{} Transform {{ translation 1 0 0 rotation 0 1 0 0.1 children [\n", i);
    text += "Shape { geometry Box {} }";
    for (int64_t i = 0; i < state.range(); ++i)
        text += " ] }";
    RegisterX3D();
    TTarnSceneCore scene;
    scene.Load(LoadNode(text, "", "model/x3d+vrml"));
    auto& innermost = scene.Node<TTransformNode>(FormatDot("T{}", state.range() - 1));

    for (auto _ : state) {
        innermost.SetTranslation({1, 1 - innermost.Translation().Y, 0});
        scene.FinishTransformationChanges();
    }
}
BENCHMARK(MoveDeepTransform)->Arg(100);

} // namespace
} // namespace tarn
