#include "images/Image.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdlib>

namespace tarn {
namespace {

// How a texture meets a Material's diffuse colour and transparency. VRML 97 and X3D 3 let a texture with colour take
// the diffuse colour's place, and one with alpha the transparency's; X3D 4 multiplies. Each file keeps its own rule,
// also where one inlines another.

using TColor = std::array<int, 3>;

const std::string Vrml97 = "#VRML V2.0 utf8\n";
const std::string X3D3 = "#X3D V3.3 utf8\nPROFILE Interchange\n";
const std::string X3D4 = "#X3D V4.0 utf8\nPROFILE Interchange\n";

/// Faces the camera, lit head-on by the headlight: a box, drawn with Gouraud shading, or a face seen from both sides,
/// drawn with Phong shading, which also gives its colour to the face.
const std::string Box = "Box { size 2 2 2 }";
const std::string Face = "IndexedFaceSet { solid FALSE coordIndex [ 0 1 2 3 -1 ]\n"
                         "  coord Coordinate { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } }";
const std::string BlueFace = "IndexedFaceSet { solid FALSE coordIndex [ 0 1 2 3 -1 ] colorPerVertex FALSE\n"
                             "  color Color { color 0 0 1 }\n"
                             "  coord Coordinate { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } }";

/// A Material, red unless said otherwise, of that transparency, under a texture of one pixel.
std::string Textured(const std::string& image, const std::string& geometry = Box, const std::string& transparency = "0",
                     const std::string& color = "1 0 0")
{
    return "Shape { appearance Appearance {\n  material Material { diffuseColor " + color + " transparency " +
           transparency + " }\n  texture PixelTexture { image " + image + " } }\n  geometry " + geometry + " }\n";
}

/// The same without a Material, which leaves the shape unlit.
std::string Unlit(const std::string& image, const std::string& geometry)
{
    return "Shape { appearance Appearance { texture PixelTexture { image " + image + " } }\n  geometry " + geometry +
           " }\n";
}

const std::string Green = "1 1 3 0x00FF00";
const std::string Grey = "1 1 1 0x80";
const std::string OpaqueGreen = "1 1 4 0x00FF00FF";
const std::string OpaqueWhite = "1 1 2 0xFFFF";

/// The middle of the picture of `model.wrl`, which the folder holds with whatever it inlines.
TColor Middle(const TTemporaryFolder& folder, const std::string& capabilities)
{
    const TRunResult result = RunShell("cd '" + folder.Path() + "' && LP_NUM_THREADS=4 marlo3d model.wrl --geometry " +
                                       "100x100 --capabilities " + capabilities + " --screenshot 0 a.png");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    RegisterImages();
    const std::unique_ptr<TTarnImage> image = LoadImage(folder.Path("a.png"));
    const uint8_t* pixel = image->PixelPtr(50, 50);
    return {pixel[0], pixel[1], pixel[2]};
}

bool Near(const TColor& a, const TColor& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 12)
            return false;
    return true;
}

TEST(ScreenShotTexture, EachFileVersionKeepsItsRuleForTheMaterialUnderATexture)
{
    // Lit head-on by a white light, a colour shows as it is, with the ambient light's 4% of the diffuse colour over
    // it: of red where the texture multiplies, of white where it takes the diffuse colour's place.
    constexpr TColor LitGreen = {10, 255, 10};
    constexpr TColor DarkRed = {10, 0, 0};
    constexpr TColor HalfRed = {138, 0, 0};
    constexpr TColor LitRed = {255, 0, 0};

    const std::string greenVrml97 = Vrml97 + Textured(Green);
    const std::string objTexture = "newmtl m\nKd 1 0 0\nmap_Kd green.ppm\n";
    const std::string obj = "mtllib m.mtl\nv -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                            "usemtl m\nf 1/1 2/2 3/3 4/4\n";
    const struct {
        std::string Model;
        /// The file that it inlines, as "inner.wrl".
        std::string Inlined;
        TColor Expected;
    } cases[] = {
        // The colour of an RGB texture, on both shadings; on the face, in place of the colours of the faces too.
        {greenVrml97, {}, LitGreen},
        {Vrml97 + Textured(Green, Face), {}, LitGreen},
        {Vrml97 + Textured(Green, BlueFace), {}, LitGreen},
        {X3D3 + Textured(Green), {}, LitGreen},
        // Under a texture, a material that would only glow reflects the light.
        {Vrml97 + Textured(Green, Box, "0", "0 0 0"), {}, LitGreen},
        // An intensity multiplies the colour.
        {Vrml97 + Textured(Grey), {}, HalfRed},
        {Vrml97 + Textured(Grey, Face), {}, HalfRed},
        // The alpha of the texture is the shape's, whatever the material's transparency.
        {Vrml97 + Textured(OpaqueGreen, Box, "0.8"), {}, LitGreen},
        {X3D3 + Textured(OpaqueWhite, Face, "0.8"), {}, LitRed},
        // Unlit, an RGB texture takes the place of the colours of the faces.
        {Vrml97 + Unlit(Green, BlueFace), {}, {0, 255, 0}},
        {X3D3 + Unlit(Green, BlueFace), {}, {0, 255, 0}},
        {Vrml97 + Unlit(Grey, BlueFace), {}, {0, 0, 128}},
        // X3D 4 multiplies all.
        {X3D4 + Unlit(Green, BlueFace), {}, {0, 0, 0}},
        {X3D4 + Textured(Green), {}, DarkRed},
        {X3D4 + Textured(Green, Face), {}, DarkRed},
        {X3D4 + Textured(OpaqueGreen, Box, "0.8"), {}, {23, 21, 21}},
        {X3D4 + Textured(OpaqueWhite, Face, "0.8"), {}, {72, 21, 21}},
        // What an Inline holds goes by the version of its own file.
        {X3D4 + "Inline { url \"inner.wrl\" }\n", greenVrml97, LitGreen},
        {Vrml97 + "Inline { url \"inner.wrl\" }\n", X3D4 + Textured(Green), DarkRed},
        // Models of other formats mean what X3D 4 means.
        {Vrml97 + "Inline { url \"m.obj\" }\n", {}, DarkRed},
    };
    for (const char* capabilities : {"automatic", "force-fixed-function"})
        for (const auto& [model, inlined, expected] : cases) {
            SCOPED_TRACE(std::string(capabilities) + "\n" + model + inlined);
            const TTemporaryFolder folder;
            folder.Write("model.wrl", model);
            folder.Write("inner.wrl", inlined);
            folder.Write("m.obj", obj);
            folder.Write("m.mtl", objTexture);
            folder.Write("green.ppm", "P3 1 1 255 0 255 0\n");
            const TColor seen = Middle(folder, capabilities);
            EXPECT_TRUE(Near(seen, expected)) << seen[0] << " " << seen[1] << " " << seen[2];
        }
}

} // namespace
} // namespace tarn
