#include "images/Image.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <array>

namespace tarn {
namespace {

// What the first picture of a model shows: all of it, as deep as it goes, and what the standard puts in place of the
// parts that cannot be loaded.

using TColor = std::array<uint8_t, 3>;

constexpr TColor Red = {255, 0, 0};
constexpr TColor Green = {0, 255, 0};
constexpr TColor Blue = {0, 0, 255};
constexpr TColor Yellow = {255, 255, 0};

const std::string Header = "#X3D V3.2 utf8\nPROFILE Interchange\n";

std::string UnlitBox(const std::string& translation, const std::string& size, const std::string& color)
{
    return "Transform { translation " + translation + " children Shape { geometry Box { size " + size +
           " }\n  appearance Appearance { material UnlitMaterial { emissiveColor " + color + " } } } }\n";
}

/// The picture of the model, of that size and from that viewpoint when one is given. The model is classic X3D unless
/// the name of its file says otherwise.
std::unique_ptr<TTarnImage> Screenshot(const std::string& model, const std::string& size = "200x200",
                                       const std::string& viewpoint = {}, const std::string& name = "model.x3dv")
{
    const TTemporaryFolder folder;
    folder.Write(name, model);
    folder.Write("blue.ppm", "P3 1 1 255 0 0 255\n");
    const std::string choice = viewpoint.empty() ? "" : " --viewpoint " + viewpoint;
    const TRunResult result = RunShell("cd '" + folder.Path() + "' && LP_NUM_THREADS=4 marlo3d " + name +
                                       " --geometry " + size + choice + " --screenshot 0 a.png");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    RegisterImages();
    return LoadImage(folder.Path("a.png"));
}

TColor ColorAt(const TTarnImage& image, int x, int y)
{
    const uint8_t* pixel = image.PixelPtr(x, y);
    return {pixel[0], pixel[1], pixel[2]};
}

TColor Middle(const TTarnImage& image)
{
    return ColorAt(image, int(image.Width() / 2), int(image.Height() / 2));
}

/// Of the pixels of that colour, how many lie on the picture's border, and how many in all.
std::pair<size_t, size_t> Count(const TTarnImage& image, const TColor& color)
{
    size_t border = 0;
    size_t all = 0;
    for (int y = 0; y < int(image.Height()); ++y)
        for (int x = 0; x < int(image.Width()); ++x)
            if (ColorAt(image, x, y) == color) {
                ++all;
                border += x == 0 || y == 0 || x + 1 == int(image.Width()) || y + 1 == int(image.Height());
            }
    return {border, all};
}

TEST(ScreenShotView, ADeepSceneKeepsItsDepthWhileAWalkerStillSeesTheWallBeforeIt)
{
    // A terrain 10 km wide. Two panels stand 1 m apart on it, blue behind red; one viewpoint sees them from 3 km, the
    // other stands as close to the red one as the avatar lets a walker come. The terrain is a slab, or one mesh whose
    // hill at an edge puts both viewpoints inside its box.
    const std::string terrains[] = {
        UnlitBox("0 -0.5 0", "10000 1 10000", "0 0.5 0"),
        "Shape { appearance Appearance { material UnlitMaterial { emissiveColor 0 0.5 0 } }\n"
        "  geometry IndexedFaceSet { solid FALSE coordIndex [ 0 1 2 3 -1 2 3 4 -1 ]\n"
        "    coord Coordinate { point [ -5000 0 -5000, 5000 0 -5000, 5000 0 5000, -5000 0 5000, 0 300 4900 ] } } }\n",
    };
    const std::string panels = UnlitBox("0 250 0", "500 500 0.1", "0 0 1") +
                               UnlitBox("0 250 1", "500 500 0.1", "1 0 0") +
                               "DEF Far Viewpoint { position 0 250 3000 }\n"
                               "DEF Wall Viewpoint { position 0 250 1.3 }\n";
    for (const std::string& terrain : terrains)
        for (const std::string navigation :
             {"NavigationInfo { }", "NavigationInfo { type \"WALK\" avatarSize 0.25 }"}) {
            SCOPED_TRACE(terrain + navigation);
            const std::string scene = Header + navigation + "\n" + terrain + panels;
            const std::unique_ptr<TTarnImage> far = Screenshot(scene, "200x200", "Far");
            const size_t red = Count(*far, Red).second;
            EXPECT_GT(red, 1000u);
            EXPECT_EQ(Count(*far, Blue).second, 0u);

            const std::unique_ptr<TTarnImage> wall = Screenshot(scene, "200x200", "Wall");
            EXPECT_EQ(Count(*wall, Red).second, 200u * 200u);
        }
}

TEST(ScreenShotView, TheBoundViewpointsScaleTakesTheVisibilityLimitIntoTheWorld)
{
    // The viewpoint stands under a scale of 10, mirrored or not, so its limit of 10 reaches 100 in the world: the red
    // box 50 away is seen, the green one 150 away is not.
    for (const std::string scale : {"10 10 10", "-10 10 10"}) {
        SCOPED_TRACE(scale);
        const std::unique_ptr<TTarnImage> image =
            Screenshot(Header + "NavigationInfo { visibilityLimit 10 }\nTransform { scale " + scale +
                           " children Viewpoint { position 0 0 0 } }\n" + UnlitBox("-15 0 -50", "10 10 10", "1 0 0") +
                           UnlitBox("30 0 -150", "20 20 20", "0 1 0"),
                       "200x100");
        EXPECT_GT(Count(*image, Red).second, 200u);
        EXPECT_EQ(Count(*image, Green).second, 0u);
    }

    // A Collada camera whose far plane is at 10, under a scale of 37.5, sees the triangle 200 away.
    const std::string collada = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <library_cameras><camera id="camera"><optics><technique_common><perspective>
    <yfov>45</yfov><aspect_ratio>1</aspect_ratio><znear>0.1</znear><zfar>10</zfar>
  </perspective></technique_common></optics></camera></library_cameras>
  <library_geometries><geometry id="triangle"><mesh>
    <source id="points"><float_array id="coordinates" count="9">-50 -50 -200 50 -50 -200 0 50 -200</float_array>
      <technique_common><accessor source="#coordinates" count="3" stride="3">
        <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
      </accessor></technique_common></source>
    <vertices id="vertices"><input semantic="POSITION" source="#points"/></vertices>
    <triangles count="1"><input semantic="VERTEX" source="#vertices" offset="0"/><p>0 1 2</p></triangles>
  </mesh></geometry></library_geometries>
  <library_visual_scenes><visual_scene id="scene">
    <node id="eye"><scale>37.5 37.5 37.5</scale><instance_camera url="#camera"/></node>
    <node id="far"><instance_geometry url="#triangle"/></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";
    const std::unique_ptr<TTarnImage> image = Screenshot(collada, "100x100", {}, "camera.dae");
    EXPECT_NE(Middle(*image), ColorAt(*image, 0, 0));
}

TEST(ScreenShotView, TheFirstViewShowsAllOfALongModel)
{
    // Whichever way the model is long, it is all inside the wide picture, with a little room around it.
    for (const std::string size : {"15 1 1", "1 15 1", "20 3 1"}) {
        SCOPED_TRACE(size);
        const auto [border, all] = Count(*Screenshot(Header + UnlitBox("0 0 0", size, "1 0 0"), "300x200"), Red);
        EXPECT_GT(all, 1000u);
        EXPECT_EQ(border, 0u);
    }

    // A cube is seen from twice its size away, as before.
    const std::string cube = UnlitBox("0 0 0", "2 2 2", "1 0 0");
    const std::unique_ptr<TTarnImage> first = Screenshot(Header + cube, "300x200");
    const std::unique_ptr<TTarnImage> placed = Screenshot(Header + "Viewpoint { position 0 0 5 }\n" + cube, "300x200");
    EXPECT_EQ(Count(*first, Red), Count(*placed, Red));
}

TEST(ScreenShotView, AShapeWhoseShaderCannotBeUsedShowsItsMaterial)
{
    const std::string parts[] = {
        // No part can be loaded.
        "ShaderPart { type \"VERTEX\" url \"missing.vs\" } ShaderPart { type \"FRAGMENT\" url \"missing.fs\" }",
        // The code does not compile.
        "ShaderPart { type \"FRAGMENT\" url \"data:text/plain,void main() { not a shader }\" }",
    };
    const auto picture = [](const std::string& shaders) {
        return Screenshot(Header +
                          "NavigationInfo { headlight FALSE }\nShape { appearance Appearance {\n"
                          "  material Material { diffuseColor 0 0 0 emissiveColor 0 1 0 }\n"
                          "  shaders [ " +
                          shaders + " ] }\n  geometry Box { } }\n");
    };
    const std::string blue =
        "ComposedShader { language \"GLSL\" parts [\n"
        "  ShaderPart { type \"VERTEX\" url \"data:text/plain,attribute vec4 tarn_Vertex; uniform mat4 "
        "tarn_ModelViewMatrix; uniform mat4 tarn_ProjectionMatrix; void main() { gl_Position = tarn_ProjectionMatrix * "
        "tarn_ModelViewMatrix * tarn_Vertex; }\" }\n"
        "  ShaderPart { type \"FRAGMENT\" url \"data:text/plain,void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); "
        "}\" } ] }\n";
    for (const std::string& part : parts) {
        SCOPED_TRACE(part);
        const std::string unusable = "ComposedShader { language \"GLSL\" parts [ " + part + " ] }\n";
        EXPECT_EQ(Middle(*picture(unusable)), Green);
        // The first shader that can be used draws.
        EXPECT_EQ(Middle(*picture(unusable + blue)), Blue);
    }
}

TEST(ScreenShotView, TheSkyShowsWhereABackgroundImageCannotBeLoaded)
{
    const std::string background = "Background { skyColor 1 1 0 frontUrl \"missing.png\" leftUrl \"blue.ppm\" }\n";
    EXPECT_EQ(Middle(*Screenshot(Header + background, "100x100")), Yellow);
    // Nor does a face whose textures are all missing.
    EXPECT_EQ(Middle(*Screenshot(
                  Header + "TextureBackground { skyColor 1 1 0\n"
                           "  frontTexture MultiTexture { texture [ ImageTexture { url \"missing.png\" } ] } }\n",
                  "100x100")),
              Yellow);
    // The image that can be loaded is still drawn.
    EXPECT_EQ(Middle(*Screenshot(Header + "Viewpoint { orientation 0 1 0 1.5708 }\n" + background, "100x100")), Blue);
}

} // namespace
} // namespace tarn
