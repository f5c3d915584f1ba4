/*
 * Runs marlo3d in a shell on small models written to a temporary folder, and judges it by its exit
 * code, its warnings, the X3D text it writes and the picture it draws. The tests put their models
 * together as text or bytes, with builders for the wordier formats, and pass them to Converted for
 * the text or to PictureOf for a screenshot, which is loaded back into memory. Pictures are judged
 * by single pixels and by the size of what is drawn, not against stored pictures. Steps that need
 * convert or xmllint ask for the tool first and are left out where it is not installed.
 */
#include "images/Image.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <array>
#include <bit>
#include <climits>
#include <functional>
#include <limits>

// Models of other formats, as the program shows and converts them.

namespace tarn {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;
using testing::StartsWith;

using TRgb = std::array<int, 3>;

// A screenshot with what the program said while making it. The image is owned here, so a picture
// can be moved but not copied. The methods read through Image without a check, so it must be set
// before any of them is called.
struct TPicture {
    std::unique_ptr<TTarnImage> Image;
    std::string Errors;

    TRgb At(int x, int y) const
    {
        // The first three bytes of a pixel are taken as red, green and blue; whatever follows them
        // is ignored. x and y must lie within the image.
        const uint8_t* pixel = Image->PixelPtr(x, y);
        return {pixel[0], pixel[1], pixel[2]};
    }
    // In the 400x300 screenshots of PictureOf this is the pixel (200, 150).
    TRgb Middle() const { return At(int(Image->Width() / 2), int(Image->Height() / 2)); }

    /// The width and the height of what is drawn: of the pixels that differ from the top left corner.
    std::pair<int, int> DrawnSize() const
    {
        // One corner pixel stands for the whole background, so the result means something only
        // where the model leaves that corner free and the background has one colour.
        const TRgb background = At(0, 0);
        // The bounds start out inside out, so that the first differing pixel sets all four of them
        // through min and max. A right of -1 doubles as the sign that no pixel differed.
        int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
        for (int y = 0; y < int(Image->Height()); ++y)
            for (int x = 0; x < int(Image->Width()); ++x)
                if (At(x, y) != background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // Both edges belong to what is drawn, hence the + 1: columns 150 to 249 are 100 wide.
        // Without the test of right, an empty picture would give a width of -1 - INT_MAX + 1, a
        // huge negative number, instead of 0.
        return right < 0 ? std::pair{0, 0} : std::pair{right - left + 1, bottom - top + 1};
    }
};

// Draws the model `name` of the folder. The command runs inside the folder, so the name is
// relative and the warnings name the file by it, unlike those of Converted, which gets a full
// path. The screenshot goes to picture.png there, and the next call for the same folder overwrites
// it.
TPicture PictureOf(const TTemporaryFolder& folder, const std::string& name)
{
    // The quotes let names with spaces through the shell; a name that holds a single quote would
    // end them early. LP_NUM_THREADS bounds the threads of Mesa's software renderer.
    const TRunResult result = RunShell("cd '" + folder.Path() + "' && LP_NUM_THREADS=4 marlo3d '" + name +
                                       "' --geometry 400x300 --screenshot 0 picture.png");
    // The fatal ASSERT_ macros work only in functions that return void, so a failure is noted here
    // and the function goes on to load the picture.
    EXPECT_EQ(result.ExitCode, 0) << name << ": " << result.Errors;
    // The formats are registered before the image is loaded. This runs for every picture, so
    // RegisterImages has to bear being called again.
    RegisterImages();
    return {LoadImage(folder.Path("picture.png")), result.Errors};
}

// Gives the X3D text in Output and the warnings in Errors. The exit code is left to the caller,
// since some tests expect the conversion to fail. No encoding is asked for, and the tests that
// look into the text count on the classic one, with its "DEF b Transform {".
TRunResult Converted(const std::string& path)
{
    return RunShell("marlo3d '" + path + "' --write");
}

bool IsRed(const TRgb& color)
{
    // Compares the channels with each other, so that lighting may darken the red: (215, 39, 39)
    // passes, while (120, 70, 0) does not, as 120 is less than twice 70. The lower limit of 100
    // keeps out nearly black pixels, where the ratio says little.
    return color[0] > 100 && color[0] > 2 * color[1] && color[0] > 2 * color[2];
}

// ---------------------------------------------------------------------------------------------------------------------
// Collada

/// A box of half sizes `size` with the geometry id "box". `vertexInputs` and `inputs` are added to the <vertices> and
/// to the triangles; `indexes(corner)` gives the integers of each corner after its point.
std::string ColladaBox(const std::array<float, 3>& size, const std::string& vertexInputs = {},
                       const std::string& inputs = {}, const std::function<std::string(int)>& indexes = {})
{
    // Bit 0 of the number of a point chooses the sign of its x, bit 1 that of y and bit 2 that of
    // z. Point 5, binary 101, lies at (+x, -y, +z). The quads below depend on this numbering.
    std::string points;
    for (int i = 0; i < 8; ++i)
        for (int axis = 0; axis < 3; ++axis)
            points += std::to_string((i >> axis & 1 ? 1 : -1) * size[axis]) + " ";
    // The corners of each side run counterclockwise seen from outside, so the faces point
    // outwards. The first side holds the even points, those with bit 0 clear, which is the side at
    // -x.
    static constexpr int Quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    // Each quad is split along its first diagonal: 0 4 6 2 becomes the triangles 0 4 6 and 0 6 2.
    // `corner` runs on through all six sides, from 0 to 35.
    std::string p;
    int corner = 0;
    for (const auto& quad : Quads)
        for (const int i : {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]}) {
            // Whatever `indexes` returns must fit the offsets in `inputs`: one further input with
            // offset 1 needs exactly one integer for each corner, or the reader would take the
            // following numbers for the wrong input.
            p += std::to_string(i) + " " + (indexes ? indexes(corner) + " " : "");
            ++corner;
        }
    // The counts are written out and must agree with the loops above: 8 points of 3 numbers make
    // 24, and 6 sides of 2 triangles make 12.
    return "<geometry id='box'><mesh>"
           "<source id='points'><float_array id='pa' count='24'>" +
           points +
           "</float_array><technique_common><accessor source='#pa' count='8' stride='3'>"
           "<param name='X' type='float'/><param name='Y' type='float'/><param name='Z' type='float'/>"
           "</accessor></technique_common></source>"
           "<vertices id='v'><input semantic='POSITION' source='#points'/>" +
           vertexInputs + "</vertices><triangles count='12'><input semantic='VERTEX' source='#v' offset='0'/>" +
           inputs + "<p>" + p + "</p></triangles></mesh></geometry>";
}

/// The geometry with one more source.
std::string WithSource(std::string geometry, const std::string& source)
{
    // The source goes right behind the opening tag, whose six characters are skipped. The geometry
    // must hold "<mesh>". It is taken by value, so the caller's text stays as it was.
    return geometry.insert(geometry.find("<mesh>") + 6, source);
}

/// A source "colors" of `count` colours, all red.
std::string ColladaRed(int count)
{
    std::string numbers;
    for (int i = 0; i < count; ++i)
        numbers += "1 0 0 ";
    // The array counts single numbers and the accessor counts colours: for a `count` of 2 they are
    // 6 and 2.
    return "<source id='colors'><float_array id='ca' count='" + std::to_string(3 * count) + "'>" + numbers +
           "</float_array><technique_common><accessor source='#ca' count='" + std::to_string(count) +
           "' stride='3'><param name='R' type='float'/><param name='G' type='float'/><param name='B' type='float'/>"
           "</accessor></technique_common></source>";
}

// A whole document around the given parts. `asset` may be empty, which leaves the unit and the up
// axis unsaid, and `more` takes further libraries, such as materials or animations. The nodes
// refer to geometries by id, so the ids in both texts have to match.
std::string Collada(const std::string& asset, const std::string& geometries, const std::string& nodes,
                    const std::string& more = {})
{
    return "<?xml version='1.0'?>\n<COLLADA xmlns='http://www.collada.org/2005/11/COLLADASchema' version='1.4.1'>"
           "<asset>" +
           asset + "</asset><library_geometries>" + geometries + "</library_geometries>" + more +
           "<library_visual_scenes><visual_scene id='scene'>" + nodes +
           "</visual_scene></library_visual_scenes><scene><instance_visual_scene url='#scene'/></scene></COLLADA>";
}

// Shows the geometry with the id "box", so it goes together with ColladaBox.
const std::string BoxNode = "<node id='post'><instance_geometry url='#box'/></node>";

TEST(ImportedModels, ColladaModelsStandOnTheirUpAxis)
{
    const TTemporaryFolder folder;
    // In each case the box is long along the axis that the asset calls up, so that a correct
    // reading always makes it stand. The last case names no axis and expects the same as Y_UP.
    const std::pair<std::string, std::array<float, 3>> cases[] = {
        {"<up_axis>Z_UP</up_axis>", {0.1f, 0.1f, 1}},
        {"<up_axis>X_UP</up_axis>", {1, 0.1f, 0.1f}},
        {"<up_axis>Y_UP</up_axis>", {0.1f, 1, 0.1f}},
        {"", {0.1f, 1, 0.1f}},
    };
    for (const auto& [asset, size] : cases) {
        folder.Write("post.dae", Collada(asset, ColladaBox(size), BoxNode));
        const auto [width, height] = PictureOf(folder, "post.dae").DrawnSize();
        // The box is ten times as long as it is thick. Asking for a factor of 3 leaves room for
        // perspective and still fails for a box that lies down or points at the camera.
        EXPECT_GT(height, 3 * width) << asset;
    }
}

TEST(ImportedModels, ColladaModelsAreScaledFromTheirUnitToMetres)
{
    const TTemporaryFolder folder;
    const std::string inches = Converted(folder.Write("inches.dae", Collada("<unit meter='0.0254' name='inch'/>",
                                                                            ColladaBox({1, 1, 1}), BoxNode)))
                                   .Output;
    EXPECT_THAT(inches, HasSubstr("scale 0.0254 0.0254 0.0254"));

    // A decimal comma and a negative length are both refused: the conversion succeeds with a
    // warning, and no scale is written at all, so the model keeps its own size.
    for (const std::string unit : {"<unit meter='0,01'/>", "<unit meter='-1'/>"}) {
        const TRunResult result = Converted(folder.Write("bad.dae", Collada(unit, ColladaBox({1, 1, 1}), BoxNode)));
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_THAT(result.Errors, HasSubstr("Invalid length of the unit")) << unit;
        EXPECT_THAT(result.Output, Not(HasSubstr("scale"))) << unit;
    }
}

TEST(ImportedModels, ColladaInstancesOfNodesOfTheVisualSceneGiveThoseNodes)
{
    const TTemporaryFolder folder;
    // The instance within "right" brings along the translation of "left": 6 - 3 puts the second
    // box at x = 3, the first being at x = -3. They cover -4 to -2 and 2 to 4, with a gap in the
    // middle.
    const std::string left = "<node id='left'><translate>-3 0 0</translate><instance_geometry url='#box'/></node>";
    const std::string right = "<node id='right'><translate>6 0 0</translate><instance_node url='#left'/></node>";
    // Either order must work: in the second one the instance comes before the node that it names.
    for (const std::string& nodes : {left + right, right + left}) {
        folder.Write("two.dae", Collada("", ColladaBox({1, 1, 1}), nodes));
        const TPicture picture = PictureOf(folder, "two.dae");
        EXPECT_THAT(picture.Errors, Not(HasSubstr("instantiates")));
        EXPECT_EQ(picture.Middle(), picture.At(0, 0)) << "nothing lies between the two boxes";
        const auto [width, height] = picture.DrawnSize();
        // Both boxes together are 8 wide and 2 high. A single box would be about as wide as high,
        // so this fails if the instance is lost.
        EXPECT_GT(width, 2 * height);
    }
}

TEST(ImportedModels, ColladaNodesThatInstanceTheirOwnAncestorsAreLeftOutWithAWarning)
{
    const TTemporaryFolder folder;
    const std::string box = "<instance_geometry url='#box'/>";
    // Walked from the scene, the instance of b within a comes first and closes no loop. b after a enters the loop
    // again, and holds a there, both copies of their own, without the instance of b within a.
    const struct {
        // LeftOut holds pairs of the node that has the instance and the node that the instance
        // names, in the order in which the warnings are expected.
        std::string Nodes, Written;
        std::vector<std::pair<std::string, std::string>> LeftOut;
    } cases[] = {
        {"<node id='a'>" + box + "<node id='b'><instance_node url='#a'/></node></node>",
         "DEF b Transform {\r\n\t\t\t\t}",
         {{"b", "a"}}},
        {"<node id='a'>" + box + "<instance_node url='#b'/></node><node id='b'><instance_node url='#a'/></node>",
         "DEF b Transform {\r\n\t\t\t\t\t}\r\n\t\t\t\t]\r\n\t\t\t}\r\n\t\t\tDEF b_2 Transform {\r\n"
         "\t\t\t\tchildren DEF a_2 Transform {\r\n\t\t\t\t\tchildren Shape {",
         {{"b", "a"}, {"a", "b"}}},
    };
    for (const auto& [nodes, written, left] : cases) {
        const TRunResult result = Converted(folder.Write("cycle.dae", Collada("", ColladaBox({1, 1, 1}), nodes)));
        EXPECT_EQ(result.ExitCode, 0) << nodes;
        // The complete expected text is built and compared as a whole, so a repeated warning, one
        // too many or another order fails as well. The pair {"b", "a"} says that "b" instantiates
        // "a".
        std::string said;
        for (const auto& [holder, node] : left)
            said += folder.Path("cycle.dae") + ": Warning: Collada: <node> \"" + holder + "\" instantiates \"" + node +
                    "\", which holds it, ignoring this <instance_node>\n";
        EXPECT_EQ(result.Errors, said) << nodes;
        EXPECT_THAT(result.Output, HasSubstr(written)) << nodes;
    }
}

TEST(ImportedModels, ColladaColoursOfVerticesColourTheFaces)
{
    const TTemporaryFolder folder;
    // Here the colours belong to the points: they stand in <vertices>, need no index of their own,
    // and there are as many as there are points.
    const std::string withVertices =
        WithSource(ColladaBox({1, 1, 1}, "<input semantic='COLOR' source='#colors'/>"), ColladaRed(8));
    // Here the colours belong to the corners, with an index of their own at offset 1. It
    // alternates between the two colours, so the data begins "0 0 4 1 6 0". Both ways have to give
    // red faces.
    const std::string withCorners =
        WithSource(ColladaBox({1, 1, 1}, {}, "<input semantic='COLOR' source='#colors' offset='1'/>",
                              [](int corner) { return std::to_string(corner % 2); }),
                   ColladaRed(2));
    for (const std::string& geometry : {withVertices, withCorners}) {
        folder.Write("red.dae", Collada("", geometry, BoxNode));
        EXPECT_TRUE(IsRed(PictureOf(folder, "red.dae").Middle())) << geometry;
    }
}

TEST(ImportedModels, ColladaConstantShadingShowsItsEmissionFlat)
{
    const TTemporaryFolder folder;
    std::string box = ColladaBox({1, 1, 1});
    // Gives the triangles a material symbol. Ten characters are replaced and the space that was
    // found after them stays, so two spaces follow the attribute, which XML allows.
    box.replace(box.find("<triangles "), 10, "<triangles material='s' ");
    const std::string node = "<node id='post'><instance_geometry url='#box'><bind_material><technique_common>"
                             "<instance_material symbol='s' target='#m'/></technique_common></bind_material>"
                             "</instance_geometry></node>";
    // The colour is reached in steps: the symbol "s" is bound to the material "m" by the node, "m"
    // instances the effect "e", and "e" holds the emission. A wrong id at any step would lose it.
    const std::string libraries =
        "<library_effects><effect id='e'><profile_COMMON><technique sid='common'><constant>"
        "<emission><color>1 0 1 1</color></emission></constant></technique></profile_COMMON></effect>"
        "</library_effects><library_materials><material id='m'><instance_effect url='#e'/></material>"
        "</library_materials>";
    folder.Write("flat.dae", Collada("", box, node, libraries));
    // An exact colour can be asked for because constant shading takes no light: the emission 1 0 1
    // is 255, 0, 255 wherever the box is seen.
    EXPECT_EQ(PictureOf(folder, "flat.dae").Middle(), (TRgb{255, 0, 255}));

    // The same must hold after a conversion: the written text is saved as a model of its own and
    // drawn again, so shading that got lost on the way would show.
    const TRunResult converted = Converted(folder.Path("flat.dae"));
    folder.Write("flat.x3dv", converted.Output);
    EXPECT_EQ(PictureOf(folder, "flat.x3dv").Middle(), (TRgb{255, 0, 255}));
}

TEST(ImportedModels, ColladaAnimationsThatAreNotReadAreSaidOnce)
{
    const TTemporaryFolder folder;
    const std::string animations = "<library_animations><animation id='a'/><animation id='b'/></library_animations>";
    const TRunResult result =
        Converted(folder.Write("moving.dae", Collada("", ColladaBox({1, 1, 1}), BoxNode, animations)));
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_THAT(result.Errors, HasSubstr("2 animations (<animation>) are not read"));
    // The first and the last place of the text are the same, so it stands there once. The check
    // before it rules out that both searches found nothing.
    EXPECT_EQ(result.Errors.find("not read"), result.Errors.rfind("not read"));
}

// ---------------------------------------------------------------------------------------------------------------------
// Wavefront OBJ

/// A square facing the camera, with texture coordinates, in the material "m" of the library `library`.
std::string ObjSquare(const std::string& library)
{
    // Each corner names its point and the texture coordinates of the same number, so the texture
    // covers the square once. The library is named just as given, spaces and folders included.
    return "mtllib " + library +
           "\nv -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
           "usemtl m\nf 1/1 2/2 3/3 4/4\n";
}

TEST(ImportedModels, ObjTexturesAreFoundByNamesWithSpacesAndBesideTheirLibrary)
{
    // The bytes of the picture travel through the output of the command and then through Write. A
    // PNG holds zero bytes, so neither may stop at one.
    const std::string red = RunShell("cat '" + FixturePath("program/models/red.png") + "'").Output;
    // Each case: the library's name, the texture's, and the line of the library that names it.
    const std::array<std::string, 3> cases[] = {
        {"square.mtl", "doku ı.png", "map_Kd doku ı.png"},
        {"square.mtl", "two  spaces.png", "map_Kd -s 1 1 1 -clamp on two  spaces.png "},
        {"materials/square.mtl", "materials/red.png", "map_Kd red.png"},
        {"materials/square.mtl", "materials/textures/red.png", "map_Kd red.png"},
    };
    for (const auto& [library, texture, line] : cases) {
        // A new folder for each case: the third leaves a red.png beside its library, which would
        // let the fourth, whose texture lies in "textures", pass without looking there.
        const TTemporaryFolder models;
        models.Write("my models/a.obj", ObjSquare(library));
        // The material itself is white, so a red pixel can come only from the texture.
        models.Write("my models/" + library, "newmtl m\nKd 1 1 1\n" + line + "\n");
        models.Write("my models/" + texture, red);
        // The command runs in the folder above "my models", so names taken relative to the working
        // directory instead of to the model would not be found.
        const TPicture picture = PictureOf(models, "my models/a.obj");
        EXPECT_TRUE(IsRed(picture.Middle())) << line;
        EXPECT_THAT(picture.Errors, Not(HasSubstr("more than one URL"))) << line;
    }
}

// ---------------------------------------------------------------------------------------------------------------------
// PLY

TEST(ImportedModels, PlyPointsShowAgainstTheBackground)
{
    const TTemporaryFolder folder;
    // The header is left open: each case adds its own properties, if any, and the "end_header"
    // line.
    const std::string header = "ply\nformat ascii 1.0\nelement vertex 9\nproperty float x\nproperty float y\n"
                               "property float z\n";
    std::string points, redPoints;
    for (int i = 0; i < 9; ++i) {
        // The points form a grid of 3 by 3 in the plane z = 0: number 5 lies at (2, 1).
        points += std::to_string(i % 3) + " " + std::to_string(i / 3) + " 0\n";
        redPoints += std::to_string(i % 3) + " " + std::to_string(i / 3) + " 0 255 0 0\n";
    }
    // Each case: the file, and whether its points are to be white rather than red.
    const std::pair<std::string, bool> cases[] = {
        {header + "end_header\n" + points, true},
        {header + "property uchar red\nproperty uchar green\nproperty uchar blue\nend_header\n" + redPoints, false},
    };
    for (const auto& [file, white] : cases) {
        folder.Write("points.ply", file);
        const TPicture picture = PictureOf(folder, "points.ply");
        // One pixel of the right colour anywhere is enough, since points cover few pixels and
        // where they fall is not fixed. Points without colours of their own are expected to be
        // white.
        bool shown = false;
        for (int y = 0; y < int(picture.Image->Height()); ++y)
            for (int x = 0; x < int(picture.Image->Width()); ++x) {
                const TRgb color = picture.At(x, y);
                shown |= white ? color[0] > 200 && color[1] > 200 && color[2] > 200 : IsRed(color);
            }
        EXPECT_TRUE(shown) << file;
    }
}

// ---------------------------------------------------------------------------------------------------------------------
// Images

TEST(ImportedModels, AJpegWhoseDataEndsEarlyShowsWhatItHoldsWithAWarning)
{
    const TTemporaryFolder folder;
    // Red above, blue below (rows count from the bottom), with a grain that the data must spend bytes on: a cut
    // within the last scan keeps the red.
    constexpr int Size = 256;
    TRGBImage whole(Size, Size);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            // The grain lies between 0 and 39, so 215 + grain is at most 254 and does not wrap
            // around in a byte.
            const auto grain = uint8_t((x * 7 + y * 13) % 40);
            *whole.PixelPtr(x, y) =
                y >= Size / 2 ? TVector3Byte(215 + grain, grain, grain) : TVector3Byte(grain, grain, 215 + grain);
        }
    RegisterImages();
    SaveImage(whole, folder.Path("whole.jpg"));
    const std::string bytes = folder.Read("whole.jpg");

    // The first round takes the file as SaveImage wrote it, the second a progressive copy, in
    // which several scans refine the picture.
    for (const std::string progressive : {"", "-interlace JPEG"}) {
        std::string jpeg = bytes;
        if (!progressive.empty()) {
            // Without the tool only the progressive round is left out; the other has already run.
            if (RunShell("command -v convert").ExitCode != 0)
                continue;
            RunShell("convert '" + folder.Path("whole.jpg") + "' " + progressive + " '" + folder.Path("p.jpg") + "'");
            jpeg = folder.Read("p.jpg");
        }
        // Within the data of the last scan, after its header.
        const size_t scan = jpeg.rfind("\xFF\xDA");
        // The two bytes after the marker give the length of the scan header, high byte first, and
        // count themselves. A length of 12 puts the data at scan + 14. The casts are needed
        // because char may be signed, and a byte above 127 would spoil the sum.
        const size_t scanData = scan + 2 + (uint8_t(jpeg[scan + 2]) << 8 | uint8_t(jpeg[scan + 3]));
        // Keeps half of the data of the last scan. In a progressive file all earlier scans stay
        // whole.
        folder.Write("cut.jpg", jpeg.substr(0, scanData + (jpeg.size() - scanData) / 2));
        folder.Write("cut.x3dv", "#X3D V4.0 utf8\nPROFILE Interchange\nShape { appearance Appearance { texture "
                                 "ImageTexture { url \"cut.jpg\" } } geometry IndexedFaceSet { coord Coordinate "
                                 "{ point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } coordIndex [ 0 1 2 3 ] } }\n");
        const TPicture picture = PictureOf(folder, "cut.x3dv");
        EXPECT_THAT(picture.Errors, HasSubstr("ends before the picture does")) << progressive;
        // The format is named at most once, so the early end is not reported a second time in
        // other words.
        EXPECT_EQ(picture.Errors.find("JPEG"), picture.Errors.rfind("JPEG")) << picture.Errors;
        const auto [width, height] = picture.DrawnSize();
        // Rows count from the bottom, so this lies above the middle, by a quarter of the height
        // drawn: halfway up the red half, well away from the border to the blue.
        EXPECT_TRUE(IsRed(picture.At(200, 150 + height / 4))) << progressive;
    }
}

TEST(ImportedModels, AnAnimatedTextureShowsItsFirstFrameAndTheWarningNamesItsFile)
{
    if (RunShell("command -v convert").ExitCode != 0)
        GTEST_SKIP() << "ImageMagick makes the animation";
    const TTemporaryFolder folder;
    // The frames are plain red, then plain blue, so the colour of the square tells which of them
    // is shown.
    RunShell("mkdir '" + folder.Path("tex") + "' && convert -size 8x8 xc:red xc:blue '" + folder.Path("tex/anim.gif") +
             "'");
    folder.Write("a.x3dv", "#X3D V4.0 utf8\nPROFILE Interchange\nShape { appearance Appearance { texture ImageTexture "
                           "{ url \"tex/anim.gif\" } } geometry IndexedFaceSet { coord Coordinate { point [ -1 -1 0, "
                           "1 -1 0, 1 1 0, -1 1 0 ] } coordIndex [ 0 1 2 3 ] } }\n");
    const TPicture picture = PictureOf(folder, "a.x3dv");
    EXPECT_TRUE(IsRed(picture.Middle()));
    // The warning names the texture by its path from the model and not the model, which is where
    // the user has to look.
    EXPECT_THAT(picture.Errors,
                HasSubstr("tex/anim.gif: Warning: GIF: The animation has 2 frames: only the first is shown"));
}

// ---------------------------------------------------------------------------------------------------------------------
// What no reader can use

bool XmllintFound()
{
    return RunShell("command -v xmllint").ExitCode == 0;
}

/// The written XML texts are valid X3D. The schema at hand is that of version 4.0, which has all the nodes written
/// here.
void ExpectValidX3D(const TTemporaryFolder& folder, std::vector<std::string> texts)
{
    // Without the tool the check passes silently, and the tests rely on their other expectations.
    // The texts come by value because they are changed below.
    if (!XmllintFound())
        return;
    std::string paths;
    for (std::string& xml : texts) {
        const std::string later = "version=\"4.1\"";
        // Only a version ahead of the head is changed, so the same words in later content stay. If
        // the text does not hold them, `at` is npos, which is less than nothing, and the text is
        // left alone.
        if (const size_t at = xml.find(later); at < xml.find("<head"))
            xml.replace(at, later.size(), "version=\"4.0\"");
        // The length of the list so far serves as the number in the name: it grows with every
        // path, so no file overwrites another. The first is written0.x3d.
        paths += " '" + folder.Write("written" + std::to_string(paths.size()) + ".x3d", xml) + "'";
    }
    const TRunResult result =
        RunShell("xmllint --noout --schema '" + FixturePath("program/schema/x3d-4.0.xsd") + "'" + paths);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
}

/// The bytes of a 3DS chunk.
std::string Chunk3ds(uint16_t id, const std::string& content)
{
    // A chunk starts with two bytes of id and four of size, both lowest byte first, and the size
    // includes these six bytes. With the id 0x4110 and 12 bytes of content the header is 10 41 12
    // 00 00 00, in hexadecimal. Chunks nest by passing one as the content of another.
    std::string chunk(6, '\0');
    const uint32_t size = uint32_t(content.size() + 6);
    for (int i = 0; i < 2; ++i)
        chunk[i] = char(id >> (8 * i));
    for (int i = 0; i < 4; ++i)
        chunk[2 + i] = char(size >> (8 * i));
    return chunk + content;
}

/// A Collada model of a square of four points, and the faces or lines that `primitive` gives of it.
std::string ColladaSquare(const std::string& primitive)
{
    // The primitive refers to the ids used here: "v" for the vertices and "points" for the source.
    // The points are numbered 0 to 3 counterclockwise, so 4 is the first number without a point.
    return Collada(
        "",
        "<geometry id='square'><mesh><source id='points'><float_array id='pa' count='12'>-1 -1 0 1 -1 0 1 1 0 -1 1 0"
        "</float_array><technique_common><accessor source='#pa' count='4' stride='3'><param name='X' type='float'/>"
        "<param name='Y' type='float'/><param name='Z' type='float'/></accessor></technique_common></source>"
        "<vertices id='v'><input semantic='POSITION' source='#points'/></vertices>" +
            primitive + "</mesh></geometry>",
        "<node id='n'><instance_geometry url='#square'/></node>");
}

/// The four bytes of a number, the lowest first.
std::string Bytes32(uint32_t value)
{
    // The value 0x12345678 gives 78 56 34 12. Negative integers are cast to uint32_t by the
    // callers, so -1 becomes four bytes of FF.
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (8 * i));
    return bytes;
}

/// An MD3 model of one frame, with one surface of the square's four points and of `triangles`.
std::string SquareMd3(std::initializer_list<std::array<int32_t, 3>> triangles)
{
    const auto integers = [](std::initializer_list<int32_t> values) {
        std::string bytes;
        for (const int32_t value : values)
            bytes += Bytes32(uint32_t(value));
        return bytes;
    };
    const auto floats = [](std::initializer_list<float> values) {
        std::string bytes;
        for (const float value : values)
            bytes += Bytes32(std::bit_cast<uint32_t>(value));
        return bytes;
    };
    // Names take 64 bytes, filled up with zeros; a longer text would be cut.
    const auto name = [](std::string text) {
        text.resize(64);
        return text;
    };
    const auto count = int32_t(triangles.size());
    // Offsets from the start of the surface, whose header takes 4 + 64 + 10 * 4 = 108 bytes. A
    // triangle takes 12 bytes, the shader 64 + 4 and the four texture coordinates 32. Four
    // triangles give 156, 224 and 256. The parts have to be appended below in just this order.
    const int32_t shaders = 108 + 12 * count, texCoords = shaders + 68, points = texCoords + 32;
    std::string surface =
        "IDP3" + name("square") + integers({0, 1, 1, 4, count, 108, shaders, texCoords, points, points + 32});
    for (const auto& corners : triangles)
        surface += integers({corners[0], corners[1], corners[2]});
    // A shader of that name gives no texture. The points are in 64ths, each with a normal of two bytes, on the plane
    // that the model's camera looks at.
    surface += name("none") + integers({0}) + floats({0, 0, 1, 0, 1, 1, 0, 1});
    // Four numbers for each point: x, y, z and the normal. The first point, 0 -64 -64, is (0, -1,
    // -1). Each number is written lowest byte first, so -64 becomes C0 FF.
    for (const int16_t coordinate : {0, -64, -64, 0, 0, 64, -64, 0, 0, 64, 64, 0, 0, -64, 64, 0})
        surface += std::string{char(coordinate), char(coordinate >> 8)};
    // The file header takes 4 + 4 + 64 + 9 * 4 = 108 bytes and the tag 64 + 12 * 4 = 112, so the
    // surface starts at 220. The tag sits at the origin, with an unturned set of axes.
    return "IDP3" + integers({15}) + name("square") + integers({0, 1, 1, 1, 0, 0, 108, 108 + 112, 0}) + name("tag") +
           floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}) + surface;
}

/// The text of X3D classic encoding without what it says of the files that it was converted from.
std::string WithoutSources(const std::string& text)
{
    std::string kept;
    for (size_t start = 0; start < text.size();) {
        // The last line may lack a line break: find then gives npos, the end becomes the size of
        // the text, and `start` moves past it, which ends the loop. Every kept line gets a break,
        // so a difference in the last one alone does not count.
        const size_t end = std::min(text.find('\n', start), text.size());
        if (const std::string_view line(text.data() + start, end - start); !line.starts_with("META \"source"))
            kept.append(line).append("\n");
        start = end + 1;
    }
    return kept;
}

TEST(ImportedModels, FacesThatNameMissingPointsAreLeftOutOnceWithTheirCount)
{
    const TTemporaryFolder folder;
    const std::string plyHeader =
        "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\n"
        "property float z\nelement face 4\nproperty list uchar int vertex_indices\nend_header\n";
    // Vertices, and faces of three indexes and a word of flags each.
    std::string points3ds = {4, 0}, faces3ds = {4, 0};
    for (const float coordinate : {-1.0f, -1.0f, 0.0f, 1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1.0f, 1.0f, 0.0f})
        for (int i = 0; i < 4; ++i)
            points3ds += char(std::bit_cast<uint32_t>(coordinate) >> (8 * i));
    // Four faces of three indexes and a word of flags: 0 1 2, 0 2 3, 0 2 9 and 4 0 1. The indexes
    // are unsigned here, so the fourth face uses 4, the first number past the points, where other
    // formats use a negative one.
    for (const char index : {0, 1, 2, 0, 0, 2, 3, 0, 0, 2, 9, 0, 4, 0, 1, 0})
        faces3ds += std::string{index, '\0'};
    // The length of 3 takes in the zero that ends the name; without it the reader would run on
    // into the chunk that follows.
    const std::string square3ds = Chunk3ds(
        0x4D4D,
        Chunk3ds(0x3D3D, Chunk3ds(0x4000, std::string("sq", 3) + Chunk3ds(0x4100, Chunk3ds(0x4110, points3ds) +
                                                                                      Chunk3ds(0x4120, faces3ds)))));
    // These indexes count from 1, so 5 is the one past the four points and 0 the one before the
    // first.
    const std::string ifcFaces = R"({"type": "ifcJSON", "data": [{"type": "IfcProject", "globalId": "p",
        "isDecomposedBy": [{"type": "IfcRelAggregates", "relatedObjects": [{"type": "IfcBuildingElementProxy",
        "globalId": "b", "representation": {"type": "IfcProductDefinitionShape", "representations": [{"type":
        "IfcShapeRepresentation", "items": [{"type": "IfcPolygonalFaceSet", "coordinates": {"type":
        "IfcCartesianPointList3D", "coordList": [[-1, -1, 0], [1, -1, 0], [1, 1, 0], [-1, 1, 0]]}, "faces": [
        {"type": "IfcIndexedPolygonalFace", "coordIndex": [1, 2, 3]}, {"type": "IfcIndexedPolygonalFace",
        "coordIndex": [1, 3, 4]}, {"type": "IfcIndexedPolygonalFace", "coordIndex": [1, 3, 5]},
        {"type": "IfcIndexedPolygonalFace", "coordIndex": [0, 1, 2]}]}]}]}}]}]}]})";
    // The atlas that goes with square.json: it describes the region "x" in red.png, which the mesh
    // attachment of that name uses.
    folder.Write("square.atlas", "red.png\nsize: 2,2\nfilter: Linear,Linear\nx\n  xy: 0, 0\n  size: 1, 1\n");
    folder.Write("red.png", RunShell("cat '" + FixturePath("program/models/red.png") + "'").Output);
    const std::string spineMesh =
        R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root",
        "attachment": "x"}], "skins": {"default": {"s": {"x": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
        "triangles": [0, 1, 2, 0, 2, 3, 0, 2, 4, -1, 0, 1], "vertices": [-1, -1, 1, -1, 1, 1, -1, 1]}}}}})";
    // The defaults describe the common case, so an entry gives only what differs from it. The
    // entries are filled in by position, so the order of the members matters.
    struct TModel {
        std::string Name, Text;
        std::string Written = R"(coordIndex="0 1 2 -1 0 2 3 -1")";
        std::string Faces = "faces";
        /// What is written is all of standard X3D.
        bool Standard = true;
        /// A pattern of the warnings that follow, of what else the reader does not draw.
        std::string AlsoSaid = "";
    };
    // Each model: a square of two triangles, and two faces that name points past the four, or before the first.
    const TModel models[] = {
        {"square.obj", "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3\nf 1 3 4\nf 1 3 9\nf 5 1 2 3\n"},
        // Numbers of no vertex: 0, and one that counts back past the first.
        {"numbers.obj", "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3\nf 1 3 4\nf 1 3 0\nf -5 1 2 3\n"},
        {"square.ply", plyHeader + "-1 -1 0\n1 -1 0\n1 1 0\n-1 1 0\n3 0 1 2\n3 0 2 3\n3 0 2 8\n4 -1 0 1 2\n"},
        {"square.dae", ColladaSquare("<triangles count='4'><input semantic='VERTEX' source='#v' offset='0'/>"
                                     "<p>0 1 2 0 2 3 0 2 9 -1 0 1</p></triangles>")},
        {"square.3ds", square3ds},
        {"square.geo", "3DG1\n4\n-1 -1 0\n1 -1 0\n1 1 0\n-1 1 0\n3 0 1 2\n3 0 2 3\n3 0 2 9\n4 -7 0 1 2\n"},
        {"square.ifcjson", ifcFaces},
        // These write fields that only this engine reads.
        {"square.md3", SquareMd3({{0, 1, 2}, {0, 2, 3}, {0, 2, 4}, {-1, 0, 1}}), R"(coordIndex="0 1 2 -1 0 2 3 -1")",
         "faces", false, ".*: Warning: MD3: The normal of a vertex is not read \\(4 times\\)[^\n]*\n"},
        {"square.json", spineMesh, R"(index="0 1 2 0 2 3")", "triangles", false},
    };
    std::vector<std::string> written;
    for (const TModel& model : models) {
        SCOPED_TRACE(model.Name);
        const std::string path = folder.Write(model.Name, model.Text);
        const TRunResult converted = RunShell("marlo3d '" + path + "' --write --write-encoding xml");
        EXPECT_EQ(converted.ExitCode, 0);
        // The pattern has to match all that was said, so there is one warning for both faces
        // together, and nothing else except what AlsoSaid allows. The part without colons stands
        // for the name of the reader.
        EXPECT_THAT(converted.Errors,
                    MatchesRegex(path + ": Warning: [^:]+: Left out 2 " + model.Faces +
                                 " that name [a-z ,]*that the file does not have\n" + model.AlsoSaid));
        EXPECT_THAT(converted.Output, HasSubstr(model.Written));
        // Texts with fields of this engine would fail against the standard schema, so they are not
        // collected.
        if (model.Standard)
            written.push_back(converted.Output);

        // The other encoding writes the same, which reads again as it was written, with nothing to say.
        const TRunResult classic = RunShell("marlo3d '" + path + "' --write --write-encoding classic");
        // Reading the model gives the warnings, so they must not depend on the encoding that is
        // written.
        EXPECT_EQ(classic.Errors, converted.Errors);
        const std::string again = folder.Write("again.x3dv", classic.Output);
        const TRunResult convertedAgain = RunShell("marlo3d '" + again + "' --write --write-encoding classic");
        EXPECT_EQ(convertedAgain.ExitCode, 0);
        EXPECT_EQ(convertedAgain.Errors, "");
        // The lines about sources are taken out first, because the two texts were converted from
        // different files.
        EXPECT_EQ(WithoutSources(convertedAgain.Output), WithoutSources(classic.Output));

        const TPicture picture = PictureOf(folder, model.Name);
        // The middle of the square lies on the diagonal that the two good triangles share, so they
        // were drawn although their neighbours were left out.
        EXPECT_NE(picture.Middle(), picture.At(0, 0));
        EXPECT_THAT(picture.Errors, HasSubstr("Left out 2 " + model.Faces));
    }
    ExpectValidX3D(folder, written);
}

TEST(ImportedModels, NumbersThatAreNotFiniteAreReadAsZeroWithAWarning)
{
    const TTemporaryFolder folder;
    // Copies the bits of each value, so the special numbers reach the file exactly, which text
    // could not promise.
    const auto floats = [](std::initializer_list<float> values) {
        std::string bytes;
        for (const float value : values)
            bytes += Bytes32(std::bit_cast<uint32_t>(value));
        return bytes;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // A triangle, one of whose points is not a number and another infinite.
    const std::string corners = floats({0, 0, 0, nan, 0, 0, 0, infinity, 0});
    // std::string{3} is a single byte of value 3, the count of the list, not three characters.
    // Three indexes of four bytes follow it.
    const std::string ply = "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\n"
                            "property float y\nproperty float z\nelement face 1\nproperty list uchar int "
                            "vertex_indices\nend_header\n" +
                            corners + std::string{3} + Bytes32(0) + Bytes32(1) + Bytes32(2);
    // A binary STL: 80 bytes of header, the count of triangles, then normal, corners and two more
    // bytes for each. The header is of spaces, as one that begins with "solid" could pass for the
    // text form.
    const std::string stl = std::string(80, ' ') + Bytes32(1) + floats({0, 0, 1}) + corners + std::string(2, '\0');
    // The points begin with their count, 3, in two bytes. The face data is five such words: one
    // face, its indexes 0, 1 and 2, and its flags.
    const std::string model3ds = Chunk3ds(
        0x4D4D,
        Chunk3ds(0x3D3D, Chunk3ds(0x4000, std::string("t", 2) +
                                              Chunk3ds(0x4100, Chunk3ds(0x4110, std::string{3, 0} + corners) +
                                                                   Chunk3ds(0x4120, std::string{1, 0, 0, 0, 1, 0, 2, 0,
                                                                                                0, 0})))));
    // Text files write such numbers as words.
    const std::string obj = "v 0 0 0\nv nan 0 0\nv 0 -inf 0\nf 1 2 3\n";
    // 1e400 is written like any number but lies beyond the range of a float and of a double, so
    // reading it gives infinity.
    const std::string textStl = "solid\nfacet normal 0 0 1 outer loop vertex 0 0 0 vertex NaN 0 0 vertex 0 1e400 0 "
                                "endloop endfacet\nendsolid\n";
    const std::string textPly = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                                "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
                                "end_header\n0 0 0\n-nan 0 0\n0 Infinity 0\n3 0 1 2\n";
    std::vector<std::string> written;
    // The first element spells out std::pair, from which the type of the list is deduced; bare
    // braces alone would not compile.
    for (const auto& [name, bytes] : {std::pair{"nan.ply", ply},
                                      {"nan.stl", stl},
                                      {"nan.3ds", model3ds},
                                      {"nan.obj", obj},
                                      {"text.stl", textStl},
                                      {"text.ply", textPly}}) {
        SCOPED_TRACE(name);
        const std::string path = folder.Write(name, bytes);
        const TRunResult converted = RunShell("marlo3d '" + path + "' --write --write-encoding xml");
        EXPECT_EQ(converted.ExitCode, 0);
        EXPECT_THAT(converted.Errors,
                    MatchesRegex(path + ": Warning: [^:]+: 2 numbers of the file are infinite or not a number; they "
                                        "are read as 0\n"));
        // The other seven coordinates are 0 in the file, so all nine are once the two bad ones are
        // replaced. The points themselves stay: leaving them out would shift the indexes of the
        // face.
        EXPECT_THAT(converted.Output, HasSubstr("point=\"0 0 0 0 0 0 0 0 0\""));
        written.push_back(converted.Output);
    }
    ExpectValidX3D(folder, written);
}

TEST(ImportedModels, ColladaFacesThatTheirDataEndsWithinAreLeftOut)
{
    const TTemporaryFolder folder;
    const std::string vertex = "<input semantic='VERTEX' source='#v' offset='0'/>";
    // Each: a primitive whose data ends after two whole faces or lines, what is written of it and what is said.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"<triangles count='3'>" + vertex + "<p>0 1 2 0 2 3 0 1</p></triangles>", "0 1 2 -1 0 2 3 -1",
         "Left out 1 face of fewer than three corners"},
        {"<lines count='3'>" + vertex + "<p>0 1 2 3 0</p></lines>", "0 1 -1 2 3 -1",
         "Left out 1 line of fewer than two points"},
        // Where the data is said to be wrong, that is all that is said.
        {"<triangles count='3'>" + vertex + "<input semantic='NORMAL' source='#points' offset='1'/>" +
             "<p>0 0 1 0 2 0 0 0 2 0 3 0 0 0 1</p></triangles>",
         "0 1 2 -1 0 2 3 -1", "Indexes in <p> suddenly end, in the middle of a vertex"},
        {"<triangles count='3'>" + vertex + "<p>0 1 2 0 2 3 0 1 x</p></triangles>", "0 1 2 -1 0 2 3 -1",
         "Invalid integer: \"x\" is an invalid integer"},
        {"<polylist count='3'>" + vertex + "<vcount>3 3 3</vcount><p>0 1 2 0 2 3 0 1</p></polylist>",
         "0 1 2 -1 0 2 3 -1", "Unexpected end of <p> data in <polylist>"},
    };
    std::vector<std::string> written;
    // The first case has eight indexes: two triangles and two corners left over. In the one with
    // normals a corner takes two numbers, and its fifteen numbers end after the point of the
    // eighth corner, before its normal. What is whole must be kept each time.
    for (const auto& [primitive, indexes, said] : cases) {
        const std::string path = folder.Write("cut.dae", ColladaSquare(primitive));
        const TRunResult converted = RunShell("marlo3d '" + path + "' --write --write-encoding xml");
        EXPECT_EQ(converted.ExitCode, 0) << primitive;
        // Compared as a whole, so one cut gives one warning and not a second one that follows from
        // the first.
        EXPECT_EQ(converted.Errors, path + ": Warning: Collada: " + said + "\n") << primitive;
        EXPECT_THAT(converted.Output, HasSubstr("coordIndex=\"" + indexes + "\"")) << primitive;
        written.push_back(converted.Output);
    }
    ExpectValidX3D(folder, written);
}

TEST(ImportedModels, AnObjFaceOfTextureCoordinatesOrNormalsThatTheFileLacksIsShownWithoutThem)
{
    const TTemporaryFolder folder;
    const std::string square = "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n";
    // Each: a square whose corners name what the file has not, and the one warning of it.
    const std::pair<std::string, std::string> models[] = {
        {square + "f 1/1 2/2 3/3 4/4\n", "the texture coordinates of 1 face that names texture coordinates"},
        {square + "vn 0 0 1\nf 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n",
         "the texture coordinates of 2 faces that name texture coordinates"},
        {square + "vt 0 0\nf 1/1/1 2/1/1 3/1/1 4/1/1\n", "the normals of 1 face that names normals"},
    };
    // The count in the warning is of faces, not of corners, and its wording changes with it: "1
    // face that names", "2 faces that name".
    for (const auto& [text, said] : models) {
        SCOPED_TRACE(text);
        const std::string path = folder.Write("square.obj", text);
        const TRunResult converted = Converted(path);
        EXPECT_EQ(converted.ExitCode, 0);
        EXPECT_EQ(converted.Errors,
                  path + ": Warning: Wavefront OBJ: Left out " + said + " that the file does not have\n");
        // The faces themselves are still written; only the references that lead nowhere are
        // dropped.
        EXPECT_THAT(converted.Output, HasSubstr("coordIndex ["));

        const TPicture picture = PictureOf(folder, "square.obj");
        EXPECT_NE(picture.Middle(), picture.At(0, 0));
        EXPECT_GT(picture.DrawnSize().second, 100);
    }
}

TEST(ImportedModels, AnObjLineThatEndsInABackslashGoesOnInTheNext)
{
    const TTemporaryFolder folder;
    // The backslash stands before a carriage return and a line feed, so joining the lines has to
    // pass over both. The face then reads 1 2 3 4.
    folder.Write("wall.obj", "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 \\\r\n3 4\r\n");
    const TPicture picture = PictureOf(folder, "wall.obj");
    EXPECT_EQ(picture.Errors, "");
    EXPECT_NE(picture.Middle(), picture.At(0, 0));
    // The picture is 300 high, so this asks for more than a third of it, which a stray pixel or
    // sliver would not reach.
    EXPECT_GT(picture.DrawnSize().second, 100);
}

TEST(ImportedModels, AnObjFileOfNothingThatObjKnowsSaysItShowsNothing)
{
    const TTemporaryFolder folder;
    for (const auto& [text, said] : {std::pair{"", "The file is empty"},
                                     {"#VRML V2.0 utf8\nShape { geometry Box { } }\n",
                                      "The file holds no line that OBJ knows, such as \"v\" or \"f\" (the first "
                                      "begins with \"Shape\"): it may be of another format"}}) {
        const std::string path = folder.Write("model.obj", text);
        const TRunResult converted = Converted(path);
        EXPECT_EQ(converted.ExitCode, 0) << text;
        // Only the beginning and the end of the message are checked, so the words between them are
        // free to change.
        EXPECT_THAT(converted.Errors, StartsWith(path + ": Warning: Wavefront OBJ: " + said)) << text;
        EXPECT_THAT(converted.Errors, EndsWith(" shows nothing\n")) << text;
    }
}

TEST(ImportedModels, AnIndexedMeshWithAFaceOfMissingPointsShowsTheRest)
{
    const TTemporaryFolder folder;
    // Each: a square of two faces, or of a strip, a fan or a quad, and a third face, strip, fan or quad that names a
    // point past the four; and what is said of it.
    const std::tuple<std::string, std::string, std::string> geometries[] = {
        {"IndexedFaceSet", "coordIndex [ 0 1 2 -1 0 2 3 -1 0 2 1000000 -1 ]", "1 face"},
        {"IndexedTriangleSet", "index [ 0 1 2 0 2 3 0 2 1000000 ]", "1 face"},
        // The -1 of a face set, which has no place here, ends no whole triangle.
        {"IndexedTriangleSet", "index [ 0 1 2 0 2 3 0 2 1000000 -1 ]", "2 faces"},
        {"IndexedTriangleStripSet", "index [ 0 1 3 2 -1 0 2 1000000 ]", "1 strip"},
        {"IndexedTriangleFanSet", "index [ 0 1 2 3 -1 0 2 1000000 ]", "1 fan"},
        {"IndexedQuadSet", "index [ 0 1 2 3 0 1 2 1000000 ]", "1 face"},
        // The outline of the square, and a line to a missing point.
        {"IndexedLineSet", "coordIndex [ 0 1 2 3 0 -1 1 1000000 -1 ]", "1 line"},
    };
    // In the triangle set that ends in -1, the ten indexes are two good triangles, one with the
    // point 1000000, and the -1 alone, which counts as a second face left out.
    for (const auto& [node, index, said] : geometries) {
        folder.Write("square.x3dv", "#X3D V4.0 utf8\nPROFILE Interchange\nShape { appearance Appearance { material "
                                    "Material { } } geometry " +
                                        node + " { coord Coordinate { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } " +
                                        index + " } }\n");
        const TPicture picture = PictureOf(folder, "square.x3dv");
        // The outline of a square leaves its middle empty, so for lines only the height of what is
        // drawn is checked.
        if (node != "IndexedLineSet") {
            EXPECT_NE(picture.Middle(), picture.At(0, 0)) << node;
        }
        const auto [width, height] = picture.DrawnSize();
        EXPECT_GT(height, 100) << node;
        EXPECT_THAT(picture.Errors, HasSubstr("Left out " + said + " that name")) << index;
        EXPECT_THAT(picture.Errors, HasSubstr("points that the " + node + " of 4 points does not have")) << index;
        EXPECT_EQ(picture.Errors.find("Left out"), picture.Errors.rfind("Left out")) << index;
    }
}

TEST(ImportedModels, AMovingMeshWithAFaceOfMissingPointsSaysSoOnce)
{
    const TTemporaryFolder folder;
    // Each: a mesh that names a point past its four, or has too few normals for them, and what is said of it.
    const std::pair<std::string, std::string> meshes[] = {
        {"IndexedFaceSet { coordIndex [ 0 1 2 -1 0 2 3 -1 0 2 9 -1 ]",
         "X3D: Left out 1 face that names points that the IndexedFaceSet of 4 points does not have"},
        {"TriangleFanSet { fanCount [ 4 3 ]", "VRML/X3D: Too much fans (not enough coordinates) in TriangleFanSet"},
        {"IndexedFaceSet { coordIndex [ 0 1 2 -1 0 2 3 -1 ] normal Normal { vector [ 0 0 1 ] }",
         "X3D: Invalid number of items in an attribute array for shape \"//IndexedFaceSet\": Not enough items in "
         "normals: 1, but at least 4 required"},
    };
    // The meshes leave their last brace open: the text below adds the coordinates, then closes the
    // Coordinate, the geometry and the Shape. Every mesh thus shares the moving points.
    for (const auto& [mesh, said] : meshes) {
        // The points move in every frame, and the mesh is made again.
        folder.Write("moving.x3dv", "#X3D V4.0 utf8\nPROFILE Interchange\nShape { geometry " + mesh +
                                        " coord DEF C Coordinate { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } } }\n"
                                        "DEF T TimeSensor { loop TRUE }\nDEF I CoordinateInterpolator { key [ 0 1 ] "
                                        "keyValue [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0, -2 -2 0, 2 -2 0, 2 2 0, -2 2 0 ] "
                                        "}\nROUTE T.fraction_changed TO I.set_fraction\n"
                                        "ROUTE I.value_changed TO C.set_point\n");
        // Several frames are drawn in one run, with the points changed in between, which is what
        // could repeat the warning. The quotes keep the shell from reading the parentheses in the
        // name.
        const TRunResult result = RunShell("cd '" + folder.Path() +
                                           "' && LP_NUM_THREADS=4 marlo3d moving.x3dv "
                                           "--geometry 100x100 --screenshot-range 0 0.1 5 'frame@counter(1).png'");
        EXPECT_EQ(result.ExitCode, 0);
        // The comparison takes in everything said over all frames, so a warning given again for
        // the second frame would fail it.
        EXPECT_EQ(result.Errors, "moving.x3dv: Warning: " + said + "\n");
    }
}

TEST(ImportedModels, WhatAReaderLeavesOutIsSaidOnce)
{
    const TTemporaryFolder folder;
    // A track of the key-frame data: flags, eight bytes, the count of keys, and keys that are not read.
    const auto track = [](char keys) { return Chunk3ds(0xB020, std::string(10, '\0') + keys + std::string(40, '\0')); };
    // A light at the origin, so that the file is not one of nothing.
    const std::string light = Chunk3ds(0x4000, std::string("lamp") + '\0' + Chunk3ds(0x4600, std::string(12, '\0')));
    // Two equal tracks with the given count of keys. With 2 keys both count as animated, as the
    // warning says; with 1 key nothing moves, and nothing is to be said.
    const auto model3ds = [&](char keys) {
        return Chunk3ds(0x4D4D,
                        Chunk3ds(0x3D3D, light) + Chunk3ds(0xB000, Chunk3ds(0xB002, track(keys) + track(keys))));
    };
    const std::string verticesOnly = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const std::string plyIndexes = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                                   "property float z\nproperty list uchar int vertex_indices\nend_header\n"
                                   "0 0 0 3 0 1 2\n1 0 0 0\n0 1 0 2 1.5 2\n";
    // As one exporter writes it: the indexes are declared, and no line holds them.
    const std::string plyDeclared =
        plyIndexes.substr(0, plyIndexes.find("end_header\n") + 11) + "0.5 0 0\n1.5 0 0\n0.5 1 0\n";
    // Each case: the file, and what is said of it; none for a file that leaves out nothing.
    const std::pair<std::string, std::string> cases[] = {
        {folder.Write("moving.3ds", model3ds(2)), "The key-frame animation (2 animated tracks) is not read"},
        {folder.Write("still.3ds", model3ds(1)), ""},
        {folder.Write("points.obj", verticesOnly), "The file has 3 vertices but no faces"},
        {folder.Write("indexes.ply", plyIndexes), "Vertex element should not have vertex_indices property"},
        {folder.Write("declared.ply", plyDeclared), "Vertex element should not have vertex_indices property"},
    };
    for (const auto& [path, said] : cases) {
        const TRunResult result = Converted(path);
        EXPECT_EQ(result.ExitCode, 0) << path;
        if (said.empty()) {
            EXPECT_EQ(result.Errors, "") << path;
            continue;
        }
        EXPECT_THAT(result.Errors, HasSubstr(said)) << path;
        // One line break means one line, so the warning is neither repeated nor joined by another.
        EXPECT_EQ(std::count(result.Errors.begin(), result.Errors.end(), '\n'), 1) << path << ": " << result.Errors;
    }
    // The last vertex has to come out whole: a reader that expected the declared list on each line
    // would take the numbers of the next vertex for it.
    EXPECT_THAT(Converted(folder.Path("declared.ply")).Output, HasSubstr("0.5 1 0"));
}

TEST(ImportedModels, ErrorsOfTextFormatsNameTheirLine)
{
    const TTemporaryFolder folder;
    const std::string plyHeader = "ply\nformat ascii 1.0\nelement vertex 2\nproperty float x\nproperty float y\n"
                                  "property float z\nend_header\n";
    folder.Write("bad.mtl", "newmtl m\nKd 1 1 1\n\nNs high\n");
    const std::pair<std::string, std::string> cases[] = {
        {folder.Write("a.obj", "# points\nv 0 0 0\nv 1 0 0\n\nv 0 1 z\nf 1 2 3\n"), "Error at line 5: \"z\""},
        {folder.Write("b.obj", "v 0 0 0\r\nv 1 0 0\r\nf 1 2 /3\r\n"), "Error at line 3: Invalid OBJ vertex indexes"},
        {folder.Write("c.obj", "mtllib bad.mtl\nv 0 0 0\n"), "Error at line 4 of \"bad.mtl\": \"high\""},
        {folder.Write("a.stl", "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 x 0\n"),
         "Error at line 5: \"x\""},
        {folder.Write("a.ply", plyHeader + "0 0 0\n1 0 y\n"), "Error at line 9: \"y\""},
        {folder.Write("b.ply", "ply\nformat ascii 1.0\nelement vertex two\nend_header\n"), "Error at line 3: \"two\""},
        {folder.Write("a.geo", "3DG1\n3\n0 0 0\n1 0 0\n0 x 0\n3 0 1 2 15\n"), "Error at line 5: \"x\""},
        {folder.Write("b.geo", "3 1 3\n0 0 0\n1 0 0\n0 1 0\n3 1 2 q\n"), "Error at line 5: \"q\""},
        {folder.Write("a.gltf", "{\"asset\": {\"version\": \"2.0\"},\n \"scenes\": [\n {\"nodes\": [0,]}\n]}\n"),
         "(line 3 column 15)"},
        {folder.Write("a.ifcjson", "{\"type\": \"ifcJSON\", \"data\": [\n{\"type\": \"IfcProject\",\n \"name\": }]}\n"),
         "(line 3 column 10)"},
    };
    for (const auto& [path, message] : cases) {
        const TRunResult result = Converted(path);
        EXPECT_EQ(result.ExitCode, 1) << path;
        EXPECT_THAT(result.Errors, HasSubstr(message)) << path;
    }
}

} // namespace
} // namespace tarn
