#include "images/Image.h"
#include "raytracer/ClassicRayTracer.h"
#include "raytracer/PathTracer.h"
#include "raytracer/SceneOctree.h"
#include "scene/SceneCore.h"
#include "x3d/Register.h"
#include "x3d/graph/RootNode.h"
#include "x3d/load/LoadSave.h"

#include <benchmark/benchmark.h>

namespace tarn {
namespace {

/// A closed room with a light, a mirror sphere of many triangles, a glass box and a lamp in the ceiling.
constexpr std::string_view Room = R"(#X3D V4.0 utf8
PROFILE Full
PointLight { location 0 0.8 0 }
Shape { appearance Appearance { material Material { diffuseColor 0.7 0.7 0.7 } }
  geometry Box { size 2.2 2.2 2.2 solid FALSE } }
Shape { appearance Appearance { material Material { emissiveColor 0.3 0.3 0.3 } }
  geometry IndexedFaceSet { solid FALSE coordIndex [0 1 2 3 -1]
    coord Coordinate { point [-0.3 0.99 -0.3, 0.3 0.99 -0.3, 0.3 0.99 0.3, -0.3 0.99 0.3] } } }
Transform { translation 0.4 -0.5 0 children Shape {
  appearance Appearance { material Material { diffuseColor 0.9 0.9 0.9 mirror 0.5 } }
  geometry Sphere { radius 0.4 } } }
Transform { translation -0.4 -0.5 0.2 rotation 0 1 0 0.4 children Shape {
  appearance Appearance { material Material { diffuseColor 0.8 0.8 1 transparency 0.6 } }
  geometry Box { size 0.5 1 0.5 } } }
)";

struct TRoom {
    TTarnSceneCore Scene;
    std::unique_ptr<TTriangleOctree> Octree;
    TRGBImage Image{320, 320};

    TRoom()
    {
        RegisterX3D();
        Scene.Load(LoadNode(std::string(Room), "", "model/x3d+vrml"));
        Octree = CreateOctreeVisibleTrianglesForScene(Scene);
    }

    void Aim(TRayTracer& tracer, int64_t threads)
    {
        tracer.Octree = Octree.get();
        tracer.Image = &Image;
        tracer.CamPosition = {0, 0, 3.4f};
        tracer.Projection.ProjectionType = TProjectionTypeCore::ptPerspective;
        tracer.Projection.PerspectiveAnglesRad = {0.7f, 0.7f};
        tracer.ThreadsCount = size_t(threads);
    }
};

// The argument is the number of threads; compare the real times. The processor time is that of all threads, so that
// it shows how much work the threads add, even on a busy machine.

void ClassicRayTracer(benchmark::State& state)
{
    TRoom room;
    TClassicRayTracer tracer;
    room.Aim(tracer, state.range());
    tracer.InitialDepth = 4;
    for (auto _ : state)
        tracer.Execute();
}
BENCHMARK(ClassicRayTracer)->Arg(1)->Arg(8)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void PathTracer(benchmark::State& state)
{
    TRoom room;
    TPathTracer tracer;
    room.Aim(tracer, state.range());
    tracer.MinDepth = 3;
    tracer.RRoulContinue = 0.5f;
    tracer.PrimarySamplesCount = 1;
    tracer.NonPrimarySamplesCount = 4;
    tracer.DirectIllumSamplesCount = 1;
    for (auto _ : state)
        tracer.Execute();
}
BENCHMARK(PathTracer)->Arg(1)->Arg(8)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarn
