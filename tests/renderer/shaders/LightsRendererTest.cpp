/*
 * Hands lists of lights to a lights renderer and reads back from OpenGL which of them it switched
 * on. Lights parses X3D text into light instances, Render passes a global and a scene list for one
 * box, and the differing intensities tell the lights apart in the results. The limit, the dynamic
 * flag and the light event stay set between calls of Render, so later expectations in a test build
 * on earlier settings.
 */
#include "renderer/shaders/LightsRenderer.h"

#include "base/text/Format.h"
#include "renderer/shaders/Shader.h"
#include "scene/shapes/Shape.h"
#include "support/OpenGL.h"
#include "transform/render/RenderingCamera.h"
#include "x3d/nodes/geometry3d/BoxNode.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"
#include "x3d/support/ModelText.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

/// Lights a box that reaches from -1 to 1, with the fixed-function pipeline.
class LightsRenderer : public testing::Test {
protected:
    // The model stays in Models, so its nodes outlive the returned list. All top-level nodes in
    // the text must be lights, as the cast is used without a check.
    TLightInstancesList Lights(const std::string& text)
    {
        TLightInstancesList lights;
        for (TX3DNode* node : Models.emplace_back(ModelFromText(ClassicFile(text)))->FdChildren)
            lights.Add(NodeCast<TAbstractLightNode>(node)->CreateLightInstance({}));
        return lights;
    }

    /// The intensities of the lights that are on afterwards.
    std::vector<float> Render(const TLightInstancesList* globalLights, const TLightInstancesList* sceneLights)
    {
        Builder.Clear();
        Builder.RenderingCamera = &Camera;
        Builder.SceneTransformDynamic = Dynamic;
        Builder.ShapeBoundingBoxInSceneEvent = Bind<&LightsRenderer::Box>(this);
        Renderer.Render(Shape, globalLights, sceneLights, Builder);

        std::vector<float> intensities;
        // The tests leave the lights white, so the red of the diffuse colour is the intensity.
        for (GLenum light = GL_LIGHT0; light <= GL_LIGHT7; ++light)
            if (glIsEnabled(light))
                intensities.push_back(Parameter(light, GL_DIFFUSE).X);
        EXPECT_EQ(Builder.Features().Lights.size(), intensities.size());
        return intensities;
    }

    static TVector4 Parameter(GLenum light, GLenum name)
    {
        TVector4 value;
        glGetLightfv(light, name, value.Data());
        return value;
    }

    TBox3D Box() { return Shape.BoundingBox(); }
    void OnlyGlobal(TShape&, const TLightInstance&, bool isGlobalLight, bool& lightOn) { lightOn = isGlobalLight; }

    void SwitchOnOnlyGlobalLights() { Renderer.LightRenderEvent = Bind<&LightsRenderer::OnlyGlobal>(this); }

    TTestContext Context{8, 8, TGLRequestCapabilities::rcForceFixedFunction};
    std::vector<TNodePtr<TX3DRootNode>> Models;
    TNodePtr<TBoxNode> Geometry = MakeNode<TBoxNode>();
    TShape Shape{nullptr, *Geometry, {}, nullptr};
    TRenderingCamera Camera;
    bool Dynamic = false;
    TShader Builder;
    TLightsRenderer Renderer;
};

TEST_F(LightsRenderer, TakesGlobalLightsFirstAndOnlyThoseThatReachTheShape)
{
    using testing::ElementsAre;
    const auto global = Lights("DirectionalLight { intensity 1 } DirectionalLight { intensity 2 on FALSE }");
    // The near face of the box is at x = 1, so a light at x = 5 is 4 away: radius 3.9 falls short,
    // while radius 4 just touches, which counts.
    const auto local = Lights(R"(PointLight { intensity 3 location 5 0 0 radius 3.9 }
                                 SpotLight { intensity 4 location 5 0 0 radius 4 } DirectionalLight { intensity 5 })");

    Renderer.SetMaxLightsPerShape(100);
    EXPECT_EQ(Renderer.MaxLightsPerShape(), GLFeatures->MaxLights);
    EXPECT_THAT(Render(&global, &local), ElementsAre(1, 4, 5));
    // In a dynamic scene the reach is not tested, so light 3 comes back.
    Dynamic = true;
    EXPECT_THAT(Render(nullptr, &local), ElementsAre(3, 4, 5));

    Renderer.SetMaxLightsPerShape(2);
    EXPECT_THAT(Render(&global, &local), ElementsAre(1, 3));
    // The event has the last word: it turns on global light 2, whose field says off, and turns off
    // light 3.
    SwitchOnOnlyGlobalLights();
    EXPECT_THAT(Render(&global, &local), ElementsAre(1, 2));
}

TEST_F(LightsRenderer, FindsInALongListTheLightsThatReachTheShape)
{
    // Of a hundred lights in a row, whose radius bounds their reach, only the one at the box reaches it; the others
    // of the list are taken as a walk of it would take them.
    using testing::ElementsAre;
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += FormatDot("PointLight {{ intensity {} location {} 0 0 radius 4.5 }} ", i, 10 * i - 500);
    // The top of the box is at y = 1: light 200 is 2 above it and reaches it, light 203 is 2.6
    // above and does not. The negative radius of light 201 sets no bound.
    text +=
        R"(SpotLight { intensity 200 location 0 3 0 radius 2.5 } PointLight { intensity 201 location 900 0 0 radius -1 }
               DirectionalLight { intensity 202 } SpotLight { intensity 203 location 0 3.6 0 radius 2.5 })";
    const auto lights = Lights(text);

    Renderer.SetMaxLightsPerShape(8);
    EXPECT_THAT(Render(nullptr, &lights), ElementsAre(50, 200, 201, 202));
    Renderer.SetMaxLightsPerShape(2);
    EXPECT_THAT(Render(nullptr, &lights), ElementsAre(50, 200));
    Dynamic = true;
    EXPECT_THAT(Render(nullptr, &lights), ElementsAre(0, 1));
}

TEST_F(LightsRenderer, ALightMovesWithEachPlaceOfItsScene)
{
    const auto lights = Lights("PointLight { location 1 0 0 }");
    Renderer.SetMaxLightsPerShape(1);
    for (const float y : {2.0f, 3.0f}) {
        // Render clears the builder after this, so the matrix has to survive Clear.
        Builder.SceneModelView = TranslationMatrix({0, y, 0});
        Render(nullptr, &lights);
        EXPECT_EQ(Parameter(GL_LIGHT0, GL_POSITION), (TVector4{1, y, 0, 1}));
    }
}

} // namespace
} // namespace tarn
