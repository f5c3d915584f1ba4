#pragma once

#include "images/Image.h"
#include "raytracer/RayTracer.h"
#include "raytracer/SceneOctree.h"
#include "scene/SceneCore.h"
#include "support/Fixtures.h"
#include "x3d/support/ModelText.h"

#include <gmock/gmock.h>

namespace tarn {

/// A pane of clear glass turned 60° from the Z axis, before an emissive green wall. A ray into glass always goes
/// through; the inner ray meets the far side at about 42°, below the critical angle.
inline constexpr std::string_view GlassPaneBeforeAWall =
    "Transform { rotation 0 1 0 1.0472 children Shape { appearance Appearance { "
    "  material Material { transparency 1 diffuseColor 0 0 0 } } geometry Box { size 4 4 0.01 } } } "
    "Transform { translation 0 0 -5 children Shape { "
    "  appearance Appearance { material Material { emissiveColor 0 1 0 diffuseColor 0 0 0 } } "
    "  geometry Box { size 20 20 0.1 } } }";

/// A scene of classic statements, its octree, and a small image seen through a narrow perspective camera.
struct TRayTracerTest : testing::Test {
    TTarnSceneCore Scene;
    std::unique_ptr<TTriangleOctree> Octree;
    TRGBFloatImage Image{3, 3};

    void Load(const std::string& statements)
    {
        Scene.Load(ModelFromText(ClassicFile(statements)));
        Octree = CreateOctreeVisibleTrianglesForScene(Scene);
    }

    void LoadFile(std::string_view name)
    {
        RegisterX3D();
        Scene.Load(FixturePath(name));
        Octree = CreateOctreeVisibleTrianglesForScene(Scene);
    }

    /// Aims the tracer from `position` along `direction`, with a field of view of `angle` radians.
    void Aim(TRayTracer& tracer, const TVector3& position, const TVector3& direction, const TVector3& up,
             float angle = 0.01f)
    {
        tracer.Octree = Octree.get();
        tracer.Image = &Image;
        tracer.CamPosition = position;
        tracer.CamDirection = direction;
        tracer.CamUp = up;
        tracer.Projection.ProjectionType = TProjectionTypeCore::ptPerspective;
        tracer.Projection.PerspectiveAnglesRad = {angle, angle * float(Image.Height()) / float(Image.Width())};
    }

    TVector3 Pixel(int x, int y) const { return Image.GetColors(x, y).XYZ(); }
    TVector3 Center() const { return Pixel(int(Image.Width()) / 2, int(Image.Height()) / 2); }
};

} // namespace tarn
