/*
 * Checks how lights and shapes are tied together by shadow maps after a scene is loaded. The tests
 * look at which maps reach each receiving shape, and at the projection a light derives from the
 * boxes of casters and receivers. Point sets stand in for real geometry, since only their extents
 * matter here.
 */
#include "scene/support/ShapesFixture.h"
#include "transform/TestWorld.h"
#include "x3d/nodes/lighting/DirectionalLightNode.h"
#include "x3d/nodes/tarnengine/GeneratedShadowMapNode.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ShadowMaps : public TShapesFixture {
protected:
    TAbstractPunctualLightNode& Light(std::string_view name = "L")
    {
        return Scene.Node<TAbstractPunctualLightNode>(name);
    }
};

/// A shape that lies between these distances along -Z.
std::string Slab(float from, float to, std::string_view appearance)
{
    // The two points are opposite corners of a box 2 wide and 4 high. Distances are negated
    // because the lights look along -Z.
    return FormatDot("Shape {{ appearance Appearance {{ {} }}"
                     " geometry PointSet {{ coord Coordinate {{ point [-1 -2 {}, 1 2 {}] }} }} }}",
                     appearance, -from, -to);
}

TEST_F(ShadowMaps, ReceiversGetEachMapOnce)
{
    // L is named twice but its map is listed once. The light with shadows TRUE also reaches the
    // second shape, which names no light, whereas L reaches only the shape that asks for it.
    Load("DEF All SpotLight { shadows TRUE } DEF Idle SpotLight {}"
         "DEF L SpotLight { defaultShadowMap DEF Own GeneratedShadowMap { size 64 } }" +
         Slab(1, 2, "receiveShadows [USE L USE L USE All]") + Slab(1, 2, ""));

    TGeneratedShadowMapNode* own = Light().DefaultShadowMap();
    TGeneratedShadowMapNode* made = Light("All").DefaultShadowMap();
    ASSERT_TRUE(made);
    EXPECT_THAT(Shape(0).InternalShadowMaps, ElementsAre(own, made));
    EXPECT_THAT(Shape(1).InternalShadowMaps, ElementsAre(made));
    EXPECT_EQ(own->Size(), 64);
    EXPECT_EQ(own->Light(), &Light());
    EXPECT_EQ(made->Size(), 256);
    EXPECT_EQ(made->Update(), TTextureUpdate::upAlways);
    EXPECT_FALSE(Light("Idle").DefaultShadowMap());

    Scene.SetShadowMaps(false);
    EXPECT_THAT(Shape(0).InternalShadowMaps, IsEmpty());
}

TEST_F(ShadowMaps, NearAndFarEncloseWhatCastsOntoReceivers)
{
    const std::string receiver = "receiveShadows USE L shadowCaster FALSE";
    const struct {
        std::string LightFields, Shapes;
        float Near, Far;
    } cases[] = {
        {"", Slab(2, 10, "") + Slab(7, 8, receiver), 1, 16},
        {"projectionNear 0.5", Slab(2, 10, "") + Slab(7, 8, receiver), 0.5f, 16},
        {"", Slab(0.0001f, 100, "receiveShadows USE L"), 0.2f, 200},
        {"", Slab(9, 10, "") + Slab(7, 8, receiver), 0.1f, 1},
        {"", Slab(7, 8, receiver), 0.1f, 1},
        {"", Slab(2, 10, "") + "Shape { appearance Appearance { " + receiver + " } geometry PointSet {} }", 0.1f, 1},
    };
    for (const auto& [lightFields, shapes, nearDistance, farDistance] : cases) {
        Load("DEF L SpotLight { " + lightFields + " } " + shapes);
        EXPECT_FLOAT_EQ(Light().ProjectionNear(), nearDistance) << shapes;
        EXPECT_FLOAT_EQ(Light().ProjectionFar(), farDistance) << shapes;
    }
}

TEST_F(ShadowMaps, ADirectionalLightIsPlacedBeforeTheCastersWhereverTheSceneStands)
{
    TTestRoot world;
    world.Add(Scene);
    Scene.SetTranslation({30, 0, 50});
    Load("Transform { translation 0 0 1 children DEF L DirectionalLight { shadows TRUE } } " + Slab(2, 10, ""));

    const auto& light = static_cast<TDirectionalLightNode&>(Light());
    // These are coordinates of the light, whose translation puts the slab at Z from -3 to -11; the
    // scene's own translation must not show. The rectangle is relative to the location: X from -3
    // + 2 to -3 + 4 is -1 to 1. The slab is 8 to 16 away, which gives near 4 and far 32.
    EXPECT_THAT(light.ProjectionLocation(), IsNear(Vector3(-3, -6, 5)));
    EXPECT_THAT(light.ProjectionRectangle(), IsNear(TVector4(2, 4, 4, 8)));
    EXPECT_FLOAT_EQ(light.ProjectionNear(), 4);
    EXPECT_FLOAT_EQ(light.ProjectionFar(), 32);
}

} // namespace
} // namespace tarn
