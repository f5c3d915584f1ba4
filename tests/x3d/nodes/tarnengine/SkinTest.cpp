/*
 * Bends a four-vertex mesh with two joints and checks the result on the CPU, in the data prepared
 * for the GPU, and in saved or copied models. The fixture loads one skin with two shapes that
 * share their coordinates, and InternalUpdateSkin writes the deformed values into those same
 * nodes. Every update must therefore start from the remembered bind pose and not from the points
 * it finds. The way of calculation depends on the global SkinGpuLimits, which each test may change
 * and the fixture restores.
 */
#include "base/Guards.h"
#include "images/Image.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/rendering/TangentNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/tarnengine/SkinGpuLimits.h"
#include "x3d/nodes/tarnengine/SkinNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"
#include "x3d/support/ModelText.h"
#include "x3d/support/PlacingScene.h"

namespace tarn {
namespace {

using enum TSkinNode::TInternalMeshCalculation;
using testing::ElementsAre;
using testing::HasSubstr;

// Must equal the points in the model text below.
const TVector3List BindPose(4, {1, 0, 0});
/// Wholly with the turned joint; between the two; without weights; with joints that do not exist.
const TVector3List Posed = {{0, 3, 0}, {0.5, 2.5, 0}, {1, 2, 0}, {1, 0, 0}};

struct SkinTest : testing::Test {
    SkinTest()
    {
        // The knee turns X into Y and the hip lifts by 2, so (1, 0, 0) becomes (0, 3, 0). Half of
        // that and half of the hip's (1, 2, 0) give (0.5, 2.5, 0). A vertex with zero weights
        // follows joint 0, and one with unknown joints stays put. The outer shift of 9 along Z
        // must not show up in the points.
        Scene.Load(R"(Transform { translation 0 0 9  children DEF S Skin {
            skeleton DEF Hip Transform { translation 0 2 0  children DEF Knee Transform { rotation 0 0 1 1.5707964 } }
            joints [USE Hip, USE Knee]
            shapes [
              Shape { geometry DEF Mesh TriangleSet {
                coord DEF Points Coordinate { point [1 0 0, 1 0 0, 1 0 0, 1 0 0] }
                normal DEF Normals Normal { vector [1 0 0, 1 0 0, 1 0 0, 1 0 0] }
                tangent DEF Tangents Tangent { vector [0 1 0 -1, 0 1 0 1, 0 1 0 1, 0 1 0 1] }
                skinJoints0 [1 0 0 0, 0 1 0 0, 1 1 1 1, 2 -1 0 0]
                skinWeights0 [1 0 0 0, 0.5 0.5 0 0, 0 0 0 0, 0.5 0.5 0 0] } }
              Shape { geometry TriangleSet {
                coord USE Points
                skinJoints0 [1 0 0 0, 0 1 0 0, 1 1 1 1, 2 -1 0 0]
                skinWeights0 [1 0 0 0, 0.5 0.5 0 0, 0 0 0 0, 0.5 0.5 0 0] } }
            ] } })");
    }

    TSkinNode& Skin() { return Scene.Find<TSkinNode>("S"); }
    const TVector3List& Points() { return Scene.Find<TCoordinateNode>("Points").FdPoint.Items(); }

    // Starts each test with default limits, under which the mesh is deformed on the CPU, and puts
    // the old ones back afterwards.
    TScopedValue<TSkinGpuLimits> Limits{SkinGpuLimits, {}};
    TCapturedWarnings Warnings;
    TPlacingScene Scene;
};

TEST_F(SkinTest, DeformsFromTheBindPoseEveryTime)
{
    Skin().InternalUpdateSkin();
    // Starting from the posed points instead, this second update would carry the first vertex on
    // from (0, 3, 0) to (-3, 2, 0).
    Skin().InternalUpdateSkin();
    EXPECT_THAT(Points(), AreNear(Posed));
    // Normals and tangents are turned but not moved, and a tangent keeps its W of -1.
    EXPECT_THAT(Scene.Find<TNormalNode>("Normals").FdVector.Items()[0], IsNear(Vector3(0, 1, 0)));
    EXPECT_THAT(Scene.Find<TTangentNode>("Tangents").FdVector.Items()[0], IsNear(Vector4(-1, 0, 0, -1)));
    // Two updates of two meshes with weightless vertices still give one warning.
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("zero weights")));

    // With no joints left, the points return to the bind pose instead of staying as last posed.
    Skin().FdJoints.Clear();
    Skin().InternalUpdateSkin();
    EXPECT_THAT(Points(), AreNear(BindPose));
}

TEST_F(SkinTest, ADeformedMeshIsSavedAndCopiedWithItsBindPose)
{
    const std::string unposed = ModelToText(*Scene.Root, ClassicMime);
    Skin().InternalUpdateSkin();

    EXPECT_EQ(ModelToText(*Scene.Root, ClassicMime), unposed);
    // Saving writes the bind pose but must leave the points in memory posed.
    EXPECT_THAT(Points(), AreNear(Posed));

    // The copy has to carry the bind pose along; otherwise this update would deform the points
    // twice.
    Scene.Attach(DeepCopy(*Scene.Root));
    Skin().InternalUpdateSkin();
    EXPECT_THAT(Points(), AreNear(Posed));
}

TEST_F(SkinTest, InverseBindMatricesCountOnlyWithOneForEachJoint)
{
    TMatrix4 down = TMatrix4::Identity();
    // Row 1, column 3 holds the Y translation. It cancels the hip's lift, so joint 0 becomes the
    // identity. For the knee, (1, 0, 0) goes to (1, -2, 0), turns to (2, 1, 0) and is lifted to
    // (2, 3, 0).
    down(1, 3) = -2;

    Skin().FdInverseBindMatrices.SetValue({down, down});
    Skin().InternalUpdateSkin();
    EXPECT_THAT(Skin().InternalJointMatrix()[0], IsNear(TMatrix4::Identity()));
    EXPECT_THAT(Points()[0], IsNear(Vector3(2, 3, 0)));
    // Drops the warning about zero weights, so that the next check sees the count mismatch alone.
    Warnings.Take();

    // One matrix for two joints is ignored entirely, which gives the same pose as having none.
    Skin().FdInverseBindMatrices.SetValue({down});
    Skin().InternalUpdateSkin();
    EXPECT_THAT(Points(), AreNear(Posed));
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("(1) does not match count of TSkinNode.joints (2)")));
}

TEST_F(SkinTest, ArraysOfTheWrongLengthAreNotAnimated)
{
    // Leaves just the mesh that has normals, so later checks depend on it alone.
    Skin().FdShapes.Delete(1);
    // One normal for four points: the normals are left alone, while the points still move.
    Scene.Find<TNormalNode>("Normals").FdVector.SetValue({{1, 0, 0}});
    Skin().InternalUpdateSkin();
    EXPECT_THAT(Points(), AreNear(Posed));
    EXPECT_THAT(Scene.Find<TNormalNode>("Normals").FdVector.Items(), AreNear(TVector3List{{1, 0, 0}}));
    EXPECT_THAT(Warnings.Take(), testing::Contains(HasSubstr("coords and normals counts different")));

    Scene.Find<TTriangleSetNode>("Mesh").FdSkinJoints0.EditItems().pop_back();
    Scene.TakeChanges();
    Skin().InternalUpdateSkin();
    // Joints and weights of different lengths stop the mesh from being written at all, so the
    // scene hears of no change.
    EXPECT_THAT(Scene.TakeChanges(), testing::IsEmpty());
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("JOINTS_0 and WEIGHTS_0")));
}

TEST_F(SkinTest, TheGpuGetsTheBindPoseAndATextureOfMatrices)
{
    // Poses the points on the CPU first, to show that a switch to the GPU puts the bind pose back.
    // Otherwise the shader would deform points already deformed.
    Skin().InternalUpdateSkin();
    SkinGpuLimits = {.Shaders = true, .MaxJointsInUniforms = 2, .MaxJointsInTexture = 2, .TextureFloat = true};
    Skin().InternalUpdateSkin();

    EXPECT_THAT(Points(), AreNear(BindPose));
    const auto& image = dynamic_cast<const TRGBAlphaFloatImage&>(*Skin().InternalJointTexture().TextureImage());
    // Each joint takes four pixels, one for each matrix column, and has a row of its own: 2 * 4 =
    // 8. In row 1, pixel 0 is the knee's X axis turned to Y, and pixel 3 its translation.
    ASSERT_EQ(image.Pixels().size(), 8u);
    EXPECT_THAT(*image.PixelPtr(0, 1), IsNear(Vector4(0, 1, 0, 0)));
    EXPECT_THAT(*image.PixelPtr(3, 1), IsNear(Vector4(0, 2, 0, 1)));
}

TEST_F(SkinTest, TheModeFollowsTheLimitsAndShadowVolumes)
{
    // The texture has room for one joint and the uniforms for two, so the uniforms are chosen.
    SkinGpuLimits = {.Shaders = true, .MaxJointsInUniforms = 2, .MaxJointsInTexture = 1, .TextureFloat = true};
    EXPECT_EQ(Skin().InternalMeshCalculation(), mcGpuUniforms);

    // Shadow volumes force the CPU even where the limits would allow the GPU, and without a
    // warning.
    Scene.CastingShadowVolumes = true;
    EXPECT_EQ(Skin().InternalMeshCalculation(), mcCpu);

    Scene.CastingShadowVolumes = false;
    SkinGpuLimits.MaxJointsInUniforms = 1;
    EXPECT_EQ(Skin().InternalMeshCalculation(), mcCpu);
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Too many joints (2)")));
}

} // namespace
} // namespace tarn
