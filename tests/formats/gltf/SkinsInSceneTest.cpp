#include "base/Guards.h"
#include "formats/gltf/GltfFile.h"
#include "scene/core/SceneFixture.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/tarnengine/SkinGpuLimits.h"

namespace tarn {
namespace {

/// Where skinning runs on the processor, as it does without a context, a skin rewrites the points of its shapes.
struct GltfSkinsInScene : TLiveSceneTest {
    /// The centres of the triangles of the shapes, in the scene's coordinates.
    std::vector<TVector3> Centers()
    {
        std::vector<TVector3> centers;
        for (TShape* shape : Scene.Shapes().TraverseList()) {
            const auto* coordinate = NodeCast<TCoordinateNode>(shape->Geometry().CoordField()->Value());
            const std::vector<TVector3>& points = coordinate->FdPoint.Items();
            centers.push_back(shape->Transformation().Transform.MultPoint((points[0] + points[1] + points[2]) / 3.0f));
        }
        return centers;
    }

    /// Mesh 0, a triangle about the origin, is used by nodes 1 and 2, skinned by skins 0 and 1, whose joints stand
    /// 5 to the right and 5 to the left of where they were bound. Node 7 uses the mesh without a skin.
    void LoadTwoSkins()
    {
        TGltfFile file;
        file.Floats("VEC3", {-1, 0, 0, 1, 0, 0, 0, 1, 0})
            .Bytes("VEC4", std::string(12, '\0'))
            .Floats("VEC4", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})
            .Floats("MAT4", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})
            .Floats("VEC3", {0, 0, 1, 0, 0, 1, 0, 0, 1});
        Scene.Load(file.Load(R"("nodes":[{"children":[1,2,3,4,7]},{"mesh":0,"skin":0},{"mesh":0,"skin":1},
                                          {"children":[5]},{"children":[6]},{"translation":[5,0,0]},
                                          {"translation":[-5,0,0]},{"mesh":0,"translation":[0,10,0]}],
                "meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":4,"JOINTS_0":1,"WEIGHTS_0":2}}]}],
                "skins":[{"skeleton":3,"joints":[5],"inverseBindMatrices":3},
                         {"skeleton":4,"joints":[6],"inverseBindMatrices":3}])"),
                   TSceneLoadOption::slDisableResetTime);
        Scene.FinishTransformationChanges();
    }
};

TEST_F(GltfSkinsInScene, EachUseOfAMeshFollowsItsOwnSkin)
{
    LoadTwoSkins();
    const float third = 1.0f / 3;
    EXPECT_THAT(Centers(), testing::UnorderedElementsAre(IsNear(Vector3(5, third, 0)), IsNear(Vector3(-5, third, 0)),
                                                         IsNear(Vector3(0, 10 + third, 0))));
}

TEST_F(GltfSkinsInScene, TheSceneIsBoundedWhereTheJointsPutTheMeshes)
{
    // The box of the accessor holds only the bind pose; a shader leaves the points there, and poses them as it draws.
    for (const bool shaders : {false, true}) {
        SCOPED_TRACE(shaders);
        const TScopedValue limits(SkinGpuLimits, {.Shaders = shaders, .MaxJointsInTexture = 8, .TextureFloat = true});
        LoadTwoSkins();
        EXPECT_THAT(Scene.LocalBoundingBox().Data,
                    testing::ElementsAre(IsNear(Vector3(-6, 0, 0)), IsNear(Vector3(6, 11, 0))));
    }
}

} // namespace
} // namespace tarn
