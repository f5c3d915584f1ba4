/*
 * Checks what a shape derives from its nodes: boxes, octrees, triangles, textures, texture units
 * and the treatment of alpha. Most tests load a short scene, read the derived value, then change a
 * field or node and read it again, so a cache that missed the change fails the test. The
 * triangulation tests encode corners or normals as strings, which makes the order of triangles
 * part of what is compared.
 */
#include "base/Guards.h"
#include "scene/geometry/GeometryArrays.h"
#include "scene/octree/TriangleOctree.h"
#include "scene/shapes/ShapeTriangles.h"
#include "scene/shapes/TextureUnits.h"
#include "scene/support/ShapesFixture.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/nurbs/CoordinateDoubleNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/tarnengine/SkinGpuLimits.h"
#include "x3d/nodes/texturing/AbstractTextureNode.h"

namespace tarn {
namespace {

using enum TAlphaChannel;
using testing::IsEmpty;

class Shapes : public TShapesFixture {};

const std::string Face =
    "geometry DEF G IndexedFaceSet { coordIndex [0 1 2] coord DEF C Coordinate { point [0 0 0, 1 0 0, 0 1 0] } }";

TEST_F(Shapes, FollowTheirCoordinates)
{
    TShape& shape = LoadShape(Face);
    auto& first = Scene.Node<TCoordinateNode>("C");
    // Moves one corner of the right triangle, whose other leg stays 1 long, so the width becomes x
    // and the area x / 2. Reading the octree each time makes the next change invalidate an
    // existing one.
    const auto stretch = [&](TCoordinateNode& coordinate, float x) {
        coordinate.FdPoint.Send(TVector3List{{0, 0, 0}, {x, 0, 0}, {0, 1, 0}});
        EXPECT_EQ(shape.BoundingBox().SizeX(), x);
        EXPECT_EQ(shape.RequireOctreeTriangles().Triangle(0).Local.Area, x / 2);
    };

    stretch(first, 2);
    {
        // A change made while this is set does not count towards treating the geometry as dynamic.
        // That is why the flag is still false after two changes and turns true with the next.
        const TScopedValue editing(DisableAutoDynamicGeometry, 1);
        stretch(first, 3);
    }
    EXPECT_FALSE(shape.DynamicGeometry());
    stretch(first, 4);
    EXPECT_TRUE(shape.DynamicGeometry());

    const auto second = MakeNode<TCoordinateNode>();
    second->SetScene(&Scene);
    // Holds the old coordinates alive after the face set lets go of them, so they can be asked
    // whether any shape is still tied to them.
    const TNodeRef replaced = &first;
    Scene.Node<TIndexedFaceSetNode>("G").SetCoord(second);
    stretch(*second, 5);
    EXPECT_EQ(TShapeTree::AssociatedShapesCount(*replaced), 0u);

    // Double points are followed as well, each time they are sent.
    const auto precise = MakeNode<TCoordinateDoubleNode>();
    precise->SetScene(&Scene);
    Scene.Node<TIndexedFaceSetNode>("G").SetCoord(precise);
    // Two rounds are needed: the second shows that the shape is still listening after it was
    // rebuilt for the first.
    for (const double x : {6, 7}) {
        precise->FdPoint.Send(std::vector<TVector3Double>{{0, 0, 0}, {x, 0, 0}, {0, 1, 0}});
        EXPECT_EQ(shape.BoundingBox().SizeX(), x);
        EXPECT_EQ(shape.RequireOctreeTriangles().Triangle(0).Local.Area, x / 2);
    }
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_F(Shapes, OfSweptSurfacesFollowTheirCurves)
{
    // The section gives the width in X and the trajectory the height in Y. Each is changed in
    // turn, one through a coordinate node and one through a field of the curve itself.
    TShape& shape =
        LoadShape("geometry NurbsSweptSurface { "
                  "crossSectionCurve DEF S ContourPolyline2D { controlPoint [-1 0, 1 0] } "
                  "trajectoryCurve NurbsCurve { order 2 controlPoint DEF T Coordinate { point [0 0 0, 0 2 0] } "
                  "} }");
    EXPECT_EQ(shape.BoundingBox(), TBox3D({-1, 0, 0}, {1, 2, 0}));
    Scene.Node<TCoordinateNode>("T").FdPoint.Send(TVector3List{{0, 0, 0}, {0, 3, 0}});
    EXPECT_EQ(shape.BoundingBox(), TBox3D({-1, 0, 0}, {1, 3, 0}));
    Scene.Field("S", "controlPoint").Send(TMFVec2d({{-2, 0}, {2, 0}}));
    EXPECT_EQ(shape.BoundingBox(), TBox3D({-2, 0, 0}, {2, 3, 0}));
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_F(Shapes, DeclaredBoxReachesTheSphereAndTheBoxOctree)
{
    TShape& shape = LoadShape(R"(collision "BOX" bboxSize 2 2 2 )" + Face);
    // The sphere goes through the corners of the declared box, not of the face: half sides of 1
    // give 1 + 1 + 1 = 3, and half sides of 2 give 12. The 12 triangles are two for each side of
    // the box.
    EXPECT_EQ(shape.BoundingSphere().RadiusSqr, 3);
    EXPECT_EQ(shape.RequireOctreeTriangles().TrianglesCount(), 12u);

    shape.Node()->SetBboxSize({4, 4, 4});
    EXPECT_EQ(shape.BoundingSphere().RadiusSqr, 12);
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-1.f, 1.f})
            for (const float offset : {-1.f, 1.f}) {
                // One ray starts off-centre on each side of the middle, so the two rays towards a
                // face strike different halves of it and both its triangles are tested. The other
                // coordinate stays zero.
                TVector3 origin, direction;
                origin[(axis + 1) % 3] = offset;
                direction[axis] = side;
                EXPECT_EQ(shape.RequireOctreeTriangles().RayCollision({origin, direction}).value().Distance, 2);
            }
}

TEST_F(Shapes, OfVrml1MoveAsAWholeAndStayWhenTheirProxyIsRebuilt)
{
    Load(R"(DEF Mover Transform { translation 0 0 7 children Inline { url "data:model/vrml,#VRML V1.0 ascii
        Separator { Translation { translation 5 0 0 } Cube {} }" } })");
    ASSERT_THAT(Warnings.Texts(), IsEmpty());
    TShape& shape = Shape();
    // The geometry must have been replaced by a proxy with a state of its own, otherwise the
    // checks below would not cover keeping the two states in step.
    ASSERT_NE(&shape.State(), &shape.OriginalState());

    auto& mover = Scene.Node<TTransformNode>("Mover");
    mover.SetTranslation({0, 1, 0});
    mover.SetScale({2, 2, 2});
    Scene.FinishTransformationChanges();
    // The cube sits at 5 inside the inline, and the scale of 2 brings it to 10; Y comes from the
    // new translation.
    EXPECT_THAT(shape.BoundingBox().Center(), IsNear(Vector3(10, 1, 0)));
    EXPECT_THAT(shape.State().InvertedTransform().MultPoint({10, 1, 0}), IsNear(Vector3(0, 0, 0)));

    // Rebuilding the proxy must not bring back the transform the shape had when it was loaded.
    shape.Changed(false, TX3DChange::chGeometry);
    EXPECT_THAT(shape.State().Transform().MultPoint(TVector3()), IsNear(Vector3(10, 1, 0)));
}

TEST_F(Shapes, TriangulateEachPrimitive)
{
    const struct {
        // The braces are left open, as the loop appends the coordinates and closes them.
        std::string Geometry;
        bool AlwaysCcw;
        // Digits are point numbers, because the X of each point equals its index. Every second
        // triangle of a strip has two corners swapped to keep its turn, so points 1 2 3 appear as
        // 213. With alwaysCcw and ccw FALSE the corners are swapped once more.
        std::string Corners;
    } cases[] = {
        {"TriangleStripSet { stripCount [5]", false, "012 213 234 "},
        {"TriangleStripSet { stripCount [4] ccw FALSE", true, "102 123 "},
        {"TriangleFanSet { fanCount [4 3]", true, "012 023 456 "},
        {"TriangleFanSet { fanCount [4] ccw FALSE", false, "012 023 "},
        {"TriangleFanSet { fanCount [4] ccw FALSE", true, "021 032 "},
        {"IndexedTriangleSet { index [6 5 4 0 1 2] ccw FALSE", true, "564 102 "},
        // The strip that names a missing point is left out.
        {"IndexedTriangleStripSet { index [0 1 2 -1 3 4 9]", false, "012 "},
        {"LineSet { vertexCount [4]", false, ""},
    };
    for (const auto& [geometry, alwaysCcw, expected] : cases) {
        Load("Transform { translation 10 0 0 children Shape { geometry " + geometry +
             " coord Coordinate { point [0 0 0, 1 1 0, 2 0 0, 3 1 0, 4 0 0, 5 1 0, 6 0 0] } } } }");

        std::string corners;
        Shape().Triangulate(
            [&](TShape*, const TTriangle3& at, const auto&...) {
                // The translation of 10 is subtracted again, which also shows that corners are
                // handed out in scene coordinates.
                corners += FormatDot("{}{}{} ", at[0].X - 10, at[1].X - 10, at[2].X - 10);
            },
            alwaysCcw);
        EXPECT_EQ(corners, expected) << geometry;
    }
}

TEST_F(Shapes, TrianglesOfFlatFacesTakeTheNormalOfTheirFront)
{
    // Along a zigzag, whose triangles face +Z or -Z by the turn of their corners: each gets the normal of its front,
    // whichever way its corners are told and however it is placed.
    const struct {
        std::string Geometry;
        // One sign per triangle: + faces +Z and - faces -Z. Corners 0 1 2 go up and down again,
        // which is clockwise, so they face -Z unless ccw is FALSE. The face 3 4 6 5 has four
        // corners and therefore adds two signs.
        std::string Fronts;
    } cases[] = {
        {"TriangleStripSet { normalPerVertex FALSE stripCount [4]", "--"},
        {"TriangleStripSet { normalPerVertex FALSE stripCount [4] ccw FALSE", "++"},
        {"TriangleFanSet { normalPerVertex FALSE fanCount [4]", "-+"},
        {"IndexedTriangleSet { normalPerVertex FALSE index [6 5 4 0 1 2] ccw FALSE", "-+"},
        {"IndexedFaceSet { coordIndex [0 1 2 -1 0 2 3 -1 3 4 6 5]", "-+++"},
        {"IndexedFaceSet { coordIndex [0 1 2 -1 0 2 3] ccw FALSE", "+-"},
    };
    // The joint of a skin that mirrors moves the vertices themselves, as a skin does on the CPU.
    std::string skinned = " skinJoints0 [";
    // Every vertex names four joints and gives its full weight to the first, so the mirroring
    // joint moves all seven points entirely.
    for (int point = 0; point < 7; ++point)
        skinned += "0 0 0 0 ";
    skinned += "] skinWeights0 [";
    for (int point = 0; point < 7; ++point)
        skinned += "1 0 0 0 ";
    skinned += "]";
    const struct {
        // Mirroring in X reverses the turn of the corners but leaves Z alone, so the expected
        // signs are the same for all placements.
        std::string Begin, Geometry, End;
    } placements[] = {
        {"Transform { translation 10 0 0 children", "", "}"},
        {"Transform { scale -1 1 1 children", "", "}"},
        {"Skin { skeleton DEF J Transform { scale -1 1 1 } joints USE J shapes", skinned, "}"},
    };
    // A skin on the GPU leaves the vertices as they are, and the triangles are posed as the shader poses them.
    for (const bool shaders : {false, true})
        for (const auto& [geometry, fronts] : cases)
            for (const auto& placement : placements)
                for (const bool alwaysCcw : {false, true}) {
                    // Set before loading, so that the skin is already prepared under these limits.
                    const TScopedValue limits(SkinGpuLimits,
                                              {.Shaders = shaders, .MaxJointsInTexture = 8, .TextureFloat = true});
                    Load(placement.Begin + " Shape { geometry " + geometry + placement.Geometry +
                         " coord Coordinate { point [0 0 0, 1 1 0, 2 0 0, 3 1 0, 4 0 0, 5 1 0, 6 0 0] } } } " +
                         placement.End);
                    ASSERT_THAT(Warnings.Texts(), IsEmpty());
                    std::string signs;
                    Shape().Triangulate(
                        [&](TShape*, const TTriangle3&, const TTriangle3& normal, const auto&...) {
                            EXPECT_EQ(normal[0], normal[1]);
                            EXPECT_EQ(normal[0], normal[2]);
                            // Any other normal adds a question mark, so a tilted or unnormalized
                            // one shows up in the comparison.
                            signs += normal[0] == TVector3(0, 0, 1) ? "+" : normal[0] == TVector3(0, 0, -1) ? "-" : "?";
                        },
                        alwaysCcw);
                    EXPECT_EQ(signs, fronts) << geometry << ", " << placement.Begin << ", always counter-clockwise "
                                             << alwaysCcw << ", shaders " << shaders;
                }
}

TEST_F(Shapes, TrianglesKnowTheirFaceTextureAndMaterial)
{
    TShape& shape = LoadShape(R"(
        appearance Appearance { texture PixelTexture {} material Material { transparency 0.5 } }
        geometry IndexedFaceSet {
            coordIndex [0 1 2 -1 0 2 3 -1]
            coord Coordinate { point [0 0 0, 1 0 0, 1 1 0, 0 1 0] }
            texCoord TextureCoordinate { point [0 0, 2 0, 2 2, 0 2] } })");

    // The second face begins at position 4 of coordIndex, after the first three corners and their
    // -1. Its middle corner is point 2, whose texture coordinate 2 2 is filled up to four
    // components with 0 and 1.
    const TTriangle second = shape.RequireOctreeTriangles().Triangle(1);
    EXPECT_EQ(second.Face.IndexBegin, 4);
    EXPECT_EQ(second.TexCoord[1], TVector4(2, 2, 0, 1));
    EXPECT_EQ(Transparency(second), 0.5f);
    // A half transparent material lets shadow rays through. An opaque one stops them, unless the
    // appearance says the shape casts no shadow.
    EXPECT_TRUE(IgnoreForShadowRays(second));

    EXPECT_FALSE(IgnoreForShadowRays(LoadShape(Face).RequireOctreeTriangles().Triangle(0)));
    LoadShape("appearance Appearance { shadowCaster FALSE } " + Face);
    EXPECT_TRUE(IgnoreForShadowRays(Shape().RequireOctreeTriangles().Triangle(0)));
}

TEST_F(Shapes, CountTheirTextureUnits)
{
    // The count is the highest unit in use plus one, not the number of textures: mapping "b" is
    // the second set and needs 2 units, and coordinate id 3 needs 4. Texture coordinates alone,
    // without a texture, need none.
    const std::pair<std::string, size_t> cases[] = {
        {"material Material {}", 0},
        {"normalMap PixelTexture {}", 1},
        {"texture MultiTexture { texture [PixelTexture {} PixelTexture {} PixelTexture {}] }", 3},
        {R"(material PhysicalMaterial { occlusionTexture PixelTexture {} occlusionTextureMapping "b" })", 2},
        {"shaders CommonSurfaceShader { normalTexture PixelTexture {} normalTextureCoordinatesId 3 }", 4},
    };
    for (const auto& [appearance, units] : cases) {
        LoadShape("appearance Appearance { " + appearance + R"( } geometry IndexedFaceSet {
            texCoord MultiTextureCoordinate {
                texCoord [TextureCoordinate { mapping "a" } TextureCoordinate { mapping "b" }] } })");
        EXPECT_EQ(TexCoordsNeeded(Shape()), units) << appearance;
    }
}

TEST_F(Shapes, EnumerateTheirTexturesInOrder)
{
    Load(R"(
        DirectionalLight { effects Effect { inputOutput SFNode map DEF L PixelTexture {} } }
        Shape {
            appearance Appearance {
                shaders ComposedShader { inputOutput MFNode maps [DEF S PixelTexture {} Box {}] }
                texture DEF M MultiTexture { texture DEF I PixelTexture {} }
                material Material {
                    diffuseTexture DEF D PixelTexture { effects Effect { inputOutput SFNode map DEF F PixelTexture {} } }
                    emissiveTexture DEF E PixelTexture {} } }
            geometry Box {} }
        Shape { geometry Box {} })");

    // Returning false lets the enumeration go on to the end, and it then returns false itself.
    // Material textures come first, an effect's texture before the one it belongs to, a
    // multi-texture before its parts, then shaders, and last the effects of lights. The Box among
    // the shader's nodes is skipped.
    std::string names;
    EXPECT_FALSE(Shape().EnumerateTextures([&](TShape&, TAbstractTextureNode& texture) {
        names += texture.X3DName();
        return false;
    }));
    EXPECT_EQ(names, "EFDMISL");
    EXPECT_TRUE(Shape(0).UsesTexture(Scene.Node<TAbstractTextureNode>("S")));
    EXPECT_FALSE(Shape(1).UsesTexture(Scene.Node<TAbstractTextureNode>("S")));
}

TEST_F(Shapes, ChooseTheirTreatmentOfAlpha)
{
    // A transparency up to 0.0001 still counts as opaque. The alphaMode wins over alphaChannel
    // when both are given, and without either the channel named by the texture decides.
    const std::pair<std::string, TAlphaChannel> appearances[] = {
        {"", acNone},
        {"material Material { transparency 0.0001 }", acNone},
        {"material Material { transparency 0.00011 }", acBlending},
        {R"(material Material { transparency 0.5 } alphaMode "MASK" alphaChannel "NONE")", acTest},
        {R"(alphaChannel "BLENDING")", acBlending},
        {R"(texture PixelTexture { alphaChannel "TEST" })", acTest},
        {R"(texture PixelTexture { alphaChannel "BLENDING" })", acBlending},
    };
    for (const auto& [fields, alpha] : appearances)
        EXPECT_EQ(LoadShape("appearance Appearance { " + fields + " } geometry Box {}").AlphaChannel(), alpha)
            << fields;

    // Colors with an alpha component are enough for blending, even when the list is empty.
    EXPECT_TRUE(LoadShape("geometry PointSet { color ColorRGBA {} }").Blending());

    // A list of transparencies blends only when all its values are transparent, and an empty list
    // does not blend.
    for (const auto& [values, blending] : {std::pair{"0.5, 0", false}, {"0.5, 0.7", true}, {"", false}}) {
        LoadVrml1(FormatDot("Separator {{ Material {{ transparency [{}] }} Cube {{}} }}", values));
        EXPECT_EQ(Shape().Blending(), blending) << values;
    }
}

TEST_F(Shapes, KeepTheirTreatmentOfAlphaWhileAskedTo)
{
    TShape& shape = LoadShape("appearance Appearance { material DEF M Material {} } geometry Box {}");
    auto& material = Scene.Node<TMaterialNode>("M");
    {
        const TAlphaChannelsKept kept;
        // This first question fixes the answer. The material turns half transparent next, yet the
        // shape keeps reporting no blending until the outermost guard is gone.
        EXPECT_FALSE(shape.Blending());
        material.FdTransparency.Send(0.5f);
        EXPECT_FALSE(shape.Blending());
        {
            // An inner one changes nothing.
            const TAlphaChannelsKept inner;
            EXPECT_FALSE(shape.Blending());
        }
        // The end of the inner guard must not release what the outer one keeps.
        EXPECT_FALSE(shape.Blending());
    }
    EXPECT_TRUE(shape.Blending());

    // What was kept is not taken by the next.
    const TAlphaChannelsKept next;
    // Blending was last true, outside any guard, so the new guard has to work out a fresh answer
    // from the opaque material.
    material.FdTransparency.Send(0.0f);
    EXPECT_FALSE(shape.Blending());
}

} // namespace
} // namespace tarn
