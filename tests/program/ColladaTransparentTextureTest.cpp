#include "base/url/Uri.h"
#include "images/Image.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>

// How a Collada surface made transparent by a texture of <transparent> is pictured, and its conversions.

namespace tarn {
namespace {

using TRgb = std::array<int, 3>;

/// A square that faces the camera and fills the middle of the picture, in the effect whose technique holds `shading`.
/// "colors.png" is opaque red, "alphas.png" is (60, 120, 180, 51) throughout.
std::string Square(const std::string& shading)
{
    std::string samplers;
    for (const std::string name : {"colors", "alphas"})
        samplers += "<newparam sid='" + name + "-surface'><surface type='2D'><init_from>" + name +
                    "</init_from></surface></newparam><newparam sid='" + name + "'><sampler2D><source>" + name +
                    "-surface</source></sampler2D></newparam>";
    return "<?xml version='1.0'?>\n<COLLADA xmlns='http://www.collada.org/2005/11/COLLADASchema' version='1.4.1'>"
           "<asset><up_axis>Y_UP</up_axis></asset>"
           "<library_images><image id='colors'><init_from>colors.png</init_from></image>"
           "<image id='alphas'><init_from>alphas.png</init_from></image></library_images>"
           "<library_effects><effect id='e'><profile_COMMON>" +
           samplers + "<technique sid='t'>" + shading +
           "</technique></profile_COMMON></effect></library_effects>"
           "<library_materials><material id='m'><instance_effect url='#e'/></material></library_materials>"
           "<library_geometries><geometry id='g'><mesh>"
           "<source id='p'><float_array id='pa' count='12'>-1 -1 0 1 -1 0 1 1 0 -1 1 0</float_array>"
           "<technique_common><accessor source='#pa' count='4' stride='3'><param name='X' type='float'/>"
           "<param name='Y' type='float'/><param name='Z' type='float'/></accessor></technique_common></source>"
           "<source id='uv'><float_array id='uva' count='8'>0 0 1 0 1 1 0 1</float_array>"
           "<technique_common><accessor source='#uva' count='4' stride='2'><param name='S' type='float'/>"
           "<param name='T' type='float'/></accessor></technique_common></source>"
           "<vertices id='v'><input semantic='POSITION' source='#p'/></vertices>"
           "<triangles material='s' count='2'><input semantic='VERTEX' source='#v' offset='0'/>"
           "<input semantic='TEXCOORD' source='#uv' offset='0' set='0'/><p>0 1 2 0 2 3</p></triangles>"
           "</mesh></geometry></library_geometries>"
           "<library_visual_scenes><visual_scene id='scene'><node><instance_geometry url='#g'><bind_material>"
           "<technique_common><instance_material symbol='s' target='#m'/></technique_common></bind_material>"
           "</instance_geometry></node></visual_scene></library_visual_scenes>"
           "<scene><instance_visual_scene url='#scene'/></scene></COLLADA>";
}

struct TPicture {
    TRgb Background;
    TRgb Middle;
};

/// `byLuminance`: the file has a texture of <transparent> of red, green and blue, which is said to blend by its
/// luminance.
TPicture PictureOf(const TTemporaryFolder& folder, const std::string& name, bool byLuminance = false)
{
    const TRunResult result = RunShell("cd '" + folder.Path() + "' && LP_NUM_THREADS=2 marlo3d '" + name +
                                       "' --geometry 100x100 --screenshot 0 picture.png");
    EXPECT_EQ(result.ExitCode, 0) << name << ": " << result.Errors;
    if (byLuminance)
        EXPECT_THAT(result.Errors, testing::HasSubstr("transparent by the luminance of its texels")) << name;
    else
        EXPECT_EQ(result.Errors, "") << name;
    RegisterImages();
    const std::unique_ptr<TTarnImage> image = LoadImage(folder.Path("picture.png"));
    const auto at = [&](int x, int y) {
        const uint8_t* pixel = image->PixelPtr(x, y);
        return TRgb{pixel[0], pixel[1], pixel[2]};
    };
    return {at(0, 0), at(50, 50)};
}

TEST(ColladaTransparentTexture, EachOpaqueModeShowsTheBackgroundByTheTextureAsDoItsConversions)
{
    const TTemporaryFolder folder;
    RegisterImages();
    TRGBAlphaImage colors(4, 4);
    colors.Clear(TVector4Byte(255, 0, 0, 255));
    SaveImage(colors, AbsoluteUri(folder.Path("colors.png")));
    TRGBAlphaImage alphas(4, 4);
    alphas.Clear(TVector4Byte(60, 120, 180, 51));
    SaveImage(alphas, AbsoluteUri(folder.Path("alphas.png")));

    const auto transparent = [](const std::string& mode, const std::string& factor) {
        return "<transparent opaque='" + mode + "'><texture texture='alphas' texcoord='uv'/></transparent>" +
               "<transparency><float>" + factor + "</float></transparency>";
    };
    const std::string white = "<emission><color>1 1 1 1</color></emission>";
    const struct {
        std::string Shading;
        /// Of the surface without transparency, in the light that it has: lit head-on by the headlight, with 4% of
        /// white over it from the ambient light.
        TRgb Color;
        /// Of each channel.
        std::array<float, 3> Opacity;
        bool ByLuminance = false;
    } cases[] = {
        // Of the alpha, 0.2, or the luminance of the colour, 0.44, each by the factor.
        {"<constant>" + white + transparent("A_ONE", "0.5") + "</constant>", {255, 255, 255}, {0.1f, 0.1f, 0.1f}},
        {"<constant>" + white + transparent("A_ZERO", "0.5") + "</constant>", {255, 255, 255}, {0.9f, 0.9f, 0.9f}},
        {"<constant>" + white + transparent("RGB_ONE", "0.5") + "</constant>",
         {255, 255, 255},
         {0.219f, 0.219f, 0.219f},
         true},
        {"<constant>" + white + transparent("RGB_ZERO", "0.5") + "</constant>",
         {255, 255, 255},
         {0.781f, 0.781f, 0.781f},
         true},
        // An image without alpha of its own, opaque red.
        {"<constant>" + white +
             "<transparent opaque='RGB_ZERO'><texture texture='colors' texcoord='uv'/></transparent></constant>",
         {255, 255, 255},
         {0.787f, 0.787f, 0.787f},
         true},
        // A colour blends each channel by its own opacity.
        {"<constant>" + white + "<transparent opaque='RGB_ZERO'><color>0 1 0.5 1</color></transparent></constant>",
         {255, 255, 255},
         {1, 0, 0.5f}},
        // The colour of the same image, and of another one on a lit surface.
        {"<constant><emission><texture texture='alphas' texcoord='uv'/></emission>" + transparent("RGB_ZERO", "1") +
             "</constant>",
         {60, 120, 180},
         {0.562f, 0.562f, 0.562f},
         true},
        {"<lambert><diffuse><texture texture='colors' texcoord='uv'/></diffuse>" + transparent("A_ZERO", "1") +
             "</lambert>",
         {255, 10, 10},
         {0.8f, 0.8f, 0.8f}},
    };
    for (const auto& [shading, color, opacity, byLuminance] : cases) {
        SCOPED_TRACE(shading);
        folder.Write("square.dae", Square(shading));
        const TPicture picture = PictureOf(folder, "square.dae", byLuminance);
        for (size_t i = 0; i < color.size(); ++i)
            EXPECT_NEAR(picture.Middle[i], picture.Background[i] + (color[i] - picture.Background[i]) * opacity[i], 4)
                << i;

        for (const std::string encoding : {"classic", "xml"}) {
            const TRunResult converted =
                RunShell("cd '" + folder.Path() + "' && marlo3d square.dae --write --write-encoding " + encoding);
            ASSERT_EQ(converted.ExitCode, 0) << converted.Errors;
            const std::string name = encoding == "xml" ? "square.x3d" : "square.x3dv";
            folder.Write(name, converted.Output);
            EXPECT_EQ(PictureOf(folder, name).Middle, picture.Middle) << encoding;
        }
    }
}

} // namespace
} // namespace tarn
