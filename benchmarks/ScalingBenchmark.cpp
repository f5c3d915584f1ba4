#include "base/text/Format.h"
#include "renderer/Scene.h"
#include "scene/geometry/GeometryArrays.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "viewer/NamedAnimationsUi.h"
#include "viewer/ViewpointsMenu.h"
#include "x3d/Register.h"
#include "x3d/graph/RootNode.h"
#include "x3d/load/LoadSave.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

// Opening and closing a model with N and with 10 N of one kind of item, as the viewer does: reading the text, building
// the scene with the arrays of every shape, starting its events, making the viewpoints menu and the animations panel,
// and freeing all of it. Code that is linear takes about ten times as long for the larger model; compare the two
// figures of each case, e.g. with
//   build/release/tarn_benchmarks --benchmark_filter=OpenAndClose

namespace tarn {
namespace {

std::string Header()
{
    return "#X3D V4.0 utf8\nPROFILE Full\n";
}

/// Transforms, each with a box.
std::string Nodes(int count)
{
    std::string text = Header();
    for (int i = 0; i < count; ++i)
        text += FormatDot("Transform {{ translation {} 0 0 children Shape {{ geometry Box {{}} }} }}\n", i);
    return text;
}

/// Named Transforms, each used again in one more group.
std::string DefNames(int count)
{
    std::string text = Header();
    for (int i = 0; i < count; ++i)
        text +=
            FormatDot("DEF Item{0} Transform {{ translation {0} 0 0 children Shape {{ geometry Box {{}} }} }}\n", i);
    text += "Transform { translation 0 3 0 children [\n";
    for (int i = 0; i < count; ++i)
        text += FormatDot("USE Item{}\n", i);
    return text + "] }\n";
}

/// One clock driving many interpolators, all of which move one Transform: two routes for each.
std::string Routes(int count)
{
    std::string text = Header() + "DEF Clock TimeSensor { loop TRUE }\n"
                                  "DEF Target Transform { children Shape { geometry Box {} } }\n";
    for (int i = 0; i < count; ++i)
        text += FormatDot("DEF Move{0} PositionInterpolator {{ key [0 1] keyValue [0 0 0, {0} 0 0] }}\n"
                          "ROUTE Clock.fraction_changed TO Move{0}.set_fraction\n"
                          "ROUTE Move{0}.value_changed TO Target.set_translation\n",
                          i);
    return text;
}

/// Instances of one prototype whose fields reach into its body.
std::string PrototypeInstances(int count)
{
    std::string text = Header() + "PROTO Brick [ inputOutput SFVec3f at 0 0 0 inputOutput SFColor tint 1 1 1 ] {\n"
                                  "  Transform { translation IS at children Shape {\n"
                                  "    appearance Appearance { material Material { diffuseColor IS tint } }\n"
                                  "    geometry Box {} } } }\n";
    for (int i = 0; i < count; ++i)
        text += FormatDot("Brick {{ at {} 0 0 tint {} 0.5 0.5 }}\n", i, float(i % 100) / 100);
    return text;
}

/// Shapes, each with a material of its own.
std::string Materials(int count)
{
    std::string text = Header();
    for (int i = 0; i < count; ++i)
        text +=
            FormatDot("Transform {{ translation {} 0 0 children Shape {{ appearance Appearance {{ material Material "
                      "{{ diffuseColor {} 0.5 0.5 }} }} geometry Box {{}} }} }}\n",
                      i, float(i % 1000) / 1000);
    return text;
}

/// Triangles in shapes of their own, all of whose corners are in one list.
std::string SharedCoordinates(int count)
{
    std::string text = Header() + "Shape { geometry IndexedFaceSet { coord DEF Corners Coordinate { point [\n";
    for (int i = 0; i < count; ++i)
        text += FormatDot("{0} 0 0, {0} 1 0, {0} 0 1,\n", i);
    text += "] } coordIndex [0 1 2 -1] } }\n";
    for (int i = 1; i < count; ++i)
        text += FormatDot("Shape {{ geometry IndexedFaceSet {{ coord USE Corners coordIndex [{} {} {} -1] }} }}\n",
                          3 * i, 3 * i + 1, 3 * i + 2);
    return text;
}

/// Named clocks, each moving a box of its own through an interpolator; every one is in the list of animations.
std::string Animations(int count)
{
    std::string text = Header();
    for (int i = 0; i < count; ++i)
        text += FormatDot("DEF Anim{0} TimeSensor {{ cycleInterval 2 }}\n"
                          "DEF Move{0} PositionInterpolator {{ key [0 1] keyValue [{0} 0 0, {0} 1 0] }}\n"
                          "DEF Box{0} Transform {{ children Shape {{ geometry Box {{}} }} }}\n"
                          "ROUTE Anim{0}.fraction_changed TO Move{0}.set_fraction\n"
                          "ROUTE Move{0}.value_changed TO Box{0}.set_translation\n",
                          i);
    return text;
}

/// One face with that many corners around the origin, every other one drawn in by the given share of the radius. They
/// are some units apart, so that no three of them are in line within the tolerance of triangulation.
std::string OneFace(int count, double notch, std::string_view convex)
{
    std::string text =
        Header() + FormatDot("Shape {{ geometry IndexedFaceSet {{ convex {} coord Coordinate {{ point [\n", convex);
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * i / count;
        const double radius = (i % 2 == 0 ? 1 : 1 - notch) * count;
        text += FormatDot("{} {} 0,\n", radius * std::cos(angle), radius * std::sin(angle));
    }
    text += "] } coordIndex [\n";
    for (int i = 0; i < count; ++i)
        text += FormatDot("{} ", i);
    return text + "-1] } }\n";
}

/// A star: one face whose every other corner points inwards.
std::string ConcaveFace(int count)
{
    return OneFace(count, 0.1, "FALSE");
}

/// A circle, as a convex face.
std::string ConvexFace(int count)
{
    return OneFace(count, 0, "TRUE");
}

void OpenAndClose(benchmark::State& state, std::string (*generate)(int))
{
    RegisterX3D();
    const std::string text = generate(int(state.range()));
    TNamedAnimationsSettings settings;
    TMenuViewpoints menu;
    for (auto _ : state) {
        TTarnScene scene;
        scene.Load(LoadNode(text, "", "model/x3d+vrml"));
        for (TShape* shape : scene.Shapes().TraverseList())
            benchmark::DoNotOptimize(shape->GeometryArrays());
        benchmark::DoNotOptimize(scene.LocalBoundingBox());
        scene.SetProcessEvents(true);
        scene.SetTime(1);
        menu.Recalculate(&scene);
        {
            TNamedAnimationsUi panel(&scene, settings);
            benchmark::DoNotOptimize(panel);
        }
        menu.Recalculate(nullptr);
    }
    state.SetComplexityN(state.range());
}

struct TScalingCase {
    const char* Name;
    std::string (*Generate)(int);
    /// The smaller count, large enough that what opening any model costs does not show.
    int Count;
};

constexpr TScalingCase ScalingCases[] = {
    {"Nodes", Nodes, 20'000},
    {"DefNames", DefNames, 10'000},
    {"Routes", Routes, 10'000},
    {"PrototypeInstances", PrototypeInstances, 10'000},
    {"Materials", Materials, 10'000},
    {"SharedCoordinates", SharedCoordinates, 10'000},
    {"Animations", Animations, 5'000},
    {"ConcaveFace", ConcaveFace, 10'000},
    {"ConvexFace", ConvexFace, 100'000},
};

// Each case at its count and at ten times that; the linear fit of the two shows how far they are from proportional.
const bool Registered = [] {
    for (const TScalingCase& scalingCase : ScalingCases)
        benchmark::RegisterBenchmark(FormatDot("OpenAndClose/{}", scalingCase.Name).c_str(), OpenAndClose,
                                     scalingCase.Generate)
            ->Arg(scalingCase.Count)
            ->Arg(10 * scalingCase.Count)
            ->Complexity(benchmark::oN)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

} // namespace
} // namespace tarn
