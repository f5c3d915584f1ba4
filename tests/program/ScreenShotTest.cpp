#include "base/Guards.h"
#include "images/Image.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// An animated model: its beams turn.
const std::string Lighthouse = FixturePath("../examples/lighthouse.x3d");

/// In the folder, with the search path led by `path` when it is given, after the shell commands `before`.
TRunResult RunIn(const TTemporaryFolder& folder, const std::string& arguments, const std::string& path = {},
                 const std::string& before = {})
{
    const std::string searchPath = path.empty() ? "" : "PATH='" + path + "':$PATH ";
    return RunShell("cd '" + folder.Path() + "' && " + before + "LP_NUM_THREADS=4 " + searchPath + "marlo3d " +
                    arguments);
}

std::unique_ptr<TTarnImage> Picture(const TTemporaryFolder& folder, std::string_view name)
{
    RegisterImages();
    return LoadImage(folder.Path(name));
}

size_t CountPixels(const TTarnImage& image, auto isCounted)
{
    size_t count = 0;
    for (int y = 0; y < static_cast<int>(image.Height()); ++y)
        for (int x = 0; x < static_cast<int>(image.Width()); ++x)
            count += isCounted(image.PixelPtr(x, y));
    return count;
}

size_t OpaquePixels(const TTarnImage& image)
{
    return CountPixels(image, [](const uint8_t* pixel) { return pixel[3] != 0; });
}

TEST(ScreenShot, RequestsShareOneCounterAndRangesFollowTheAnimation)
{
    const TTemporaryFolder folder;
    const TRunResult result = RunIn(folder, "'" + Lighthouse +
                                                "' --screenshot-range 0 0.1 3 'f_@counter(2).png' --screenshot 0 "
                                                "'g_@counter(3).png' --screenshot 0 plain.png");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_THAT(folder.Names(), ElementsAre("f_01.png", "f_02.png", "f_03.png", "g_004.png", "plain.png"));
    EXPECT_NE(folder.Read("f_01.png"), folder.Read("f_02.png"));
    EXPECT_NE(folder.Read("f_02.png"), folder.Read("f_03.png"));
    EXPECT_EQ(folder.Read("g_004.png"), folder.Read("f_01.png"));
    EXPECT_EQ(Picture(folder, "plain.png")->Class(), TTarnImageClass::RGB);

    // The older "%d" counts alike, in a range as in a single picture.
    const TTemporaryFolder older;
    EXPECT_EQ(
        RunIn(older, "'" + Lighthouse + "' --screenshot-range 0 0.1 2 'p%d.png' --screenshot 0 'v%04d.png'").ExitCode,
        0);
    EXPECT_THAT(older.Names(), ElementsAre("p1.png", "p2.png", "v0003.png"));
}

TEST(ScreenShot, TransparentFramesKeepOnlyWhatEachOneShows)
{
    const TTemporaryFolder folder;
    const TRunResult result =
        RunIn(folder, "'" + Lighthouse + "' --screenshot-transparent --screenshot-range 0 0.5 3 't_@counter(1).png'");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    // The pictures have their alpha, which no warning may deny.
    EXPECT_THAT(result.Errors, testing::Not(HasSubstr("alpha"))) << result.Errors;

    std::vector<size_t> opaque;
    for (const std::string name : {"t_1.png", "t_2.png", "t_3.png"}) {
        const std::unique_ptr<TTarnImage> image = Picture(folder, name);
        ASSERT_EQ(image->Class(), TTarnImageClass::RGBAlpha) << name;
        EXPECT_EQ(image->PixelPtr(0, 0)[3], 0) << name;
        opaque.push_back(OpaquePixels(*image));
    }
    // Frames that piled up would cover more and more of the picture as the beams turn.
    EXPECT_GT(opaque[0], 0u);
    EXPECT_LT(opaque[2], opaque[0] * 11 / 10);
}

TEST(ScreenShot, APictureKeepsWhatASkyLetsShowThrough)
{
    const TTemporaryFolder folder;
    folder.Write("sky.x3dv", "#X3D V3.3 utf8\nPROFILE Interchange\nBackground { skyColor 1 0 0 transparency 0.25 }\n"
                             "Shape { geometry Box { } }\n");
    const TRunResult result = RunIn(folder, "sky.x3dv --geometry 100x100 --screenshot 0 sky.png");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_EQ(result.Errors, "");
    const std::unique_ptr<TTarnImage> image = Picture(folder, "sky.png");
    ASSERT_EQ(image->Class(), TTarnImageClass::RGBAlpha);
    // The sky keeps its colour and hides three quarters of what lies behind it; the box before it hides all.
    const uint8_t* sky = image->PixelPtr(0, 0);
    EXPECT_EQ(std::vector<int>(sky, sky + 4), (std::vector<int>{255, 0, 0, 191}));
    EXPECT_EQ(image->PixelPtr(50, 50)[3], 255);
}

TEST(ScreenShot, ATransparentPictureInAFormatWithoutAlphaIsWarnedOf)
{
    const TTemporaryFolder folder;
    const TRunResult result = RunIn(folder, "'" + Lighthouse +
                                                "' --screenshot-transparent --screenshot 0 a.jpg --screenshot 0 b.png "
                                                "--screenshot-range 0 1 2 'c@counter(1).ppm' --screenshot-range 0 1 2 "
                                                "d.avi");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_EQ(
        result.Errors,
        "marlo3d: Warning: --screenshot-transparent: the format of \"a.jpg\" (JPEG image) cannot be transparent, "
        "so its background is black\n"
        "marlo3d: Warning: --screenshot-transparent: the format of \"c@counter(1).ppm\" (PNM image) cannot be "
        "transparent, so its background is black\n"
        "marlo3d: Warning: --screenshot-transparent: the format of \"d.avi\" (movie) cannot be transparent, so its "
        "background is black\n");
    EXPECT_EQ(Picture(folder, "b.png")->Class(), TTarnImageClass::RGBAlpha);
}

TEST(ScreenShot, TheViewpointOptionChoosesWhereTheCameraStands)
{
    const TTemporaryFolder folder;
    folder.Write("two.x3dv", "#X3D V3.2 utf8\nPROFILE Interchange\nDEF Near Viewpoint { position 0 0 4 }\n"
                             "DEF Far Viewpoint { position 0 0 40 description \"From afar\" }\n"
                             "Viewpoint { position 0 0 9 }\nShape { geometry Box { } }\n");
    // Also by the description, as the menu of viewpoints shows it.
    for (const auto& [option, image] : {std::pair("", "first.png"),
                                        {"--viewpoint 1", "index.png"},
                                        {"--viewpoint Far", "name.png"},
                                        {"--viewpoint 'From afar'", "description.png"}}) {
        const TRunResult result = RunIn(folder, std::string("two.x3dv ") + option + " --screenshot 0 " + image);
        ASSERT_EQ(result.ExitCode, 0) << result.Errors;
        EXPECT_EQ(result.Errors, "");
    }
    EXPECT_EQ(folder.Read("index.png"), folder.Read("name.png"));
    EXPECT_EQ(folder.Read("index.png"), folder.Read("description.png"));
    EXPECT_NE(folder.Read("index.png"), folder.Read("first.png"));

    // A picture from another camera would pass for the one asked for.
    const std::string known = "\"Near\", \"Far\", \"From afar\" and 1 without a name";
    for (const auto& [option, message] :
         {std::pair<std::string, std::string>{"Attic", "--viewpoint \"Attic\" names no viewpoint of \"two.x3dv\": it "
                                                       "has 3: " +
                                                           known},
          {"3", "--viewpoint 3 names no viewpoint of \"two.x3dv\": it has 3, counted from 0: " + known},
          {"-1", "--viewpoint -1 names no viewpoint of \"two.x3dv\": it has 3, counted from 0: " + known}}) {
        const TRunResult result = RunIn(folder, "two.x3dv --viewpoint " + option + " --screenshot 0 none.png");
        EXPECT_EQ(result.ExitCode, 1) << option;
        EXPECT_EQ(result.Errors, message + "\n");
        EXPECT_NE(RunShell("test -e " + folder.Path("none.png")).ExitCode, 0) << option;
    }
}

TEST(ScreenShot, TheViewpointOptionFindsTheViewpointsOfInlinedFilesByName)
{
    const TTemporaryFolder folder;
    folder.Write("room.x3dv", "#X3D V3.2 utf8\nPROFILE Interchange\nTransform { translation 0 0 20 children "
                              "DEF Kitchen Viewpoint { position 0 0 20 description \"Inside\" } }\n");
    folder.Write("house.x3dv", "#X3D V3.2 utf8\nPROFILE Interchange\nDEF Near Viewpoint { position 0 0 4 }\n"
                               "Inline { url \"room.x3dv\" }\nShape { geometry Box { } }\n");
    folder.Write("far.x3dv", "#X3D V3.2 utf8\nPROFILE Interchange\nViewpoint { position 0 0 40 }\n"
                             "Shape { geometry Box { } }\n");
    for (const auto& [model, option, image] : {std::tuple("far.x3dv", "", "far.png"),
                                               {"house.x3dv", "", "near.png"},
                                               {"house.x3dv", "--viewpoint Kitchen", "name.png"},
                                               {"house.x3dv", "--viewpoint Inside", "description.png"}}) {
        const TRunResult result =
            RunIn(folder, std::string(model) + " " + option + " --geometry 200x150 --screenshot 0 " + image);
        ASSERT_EQ(result.ExitCode, 0) << option << result.Errors;
        EXPECT_EQ(result.Errors, "") << option;
    }
    EXPECT_NE(folder.Read("near.png"), folder.Read("far.png"));
    EXPECT_EQ(folder.Read("name.png"), folder.Read("far.png"));
    EXPECT_EQ(folder.Read("description.png"), folder.Read("far.png"));

    // A name is looked for in the inlined files too; an index counts the model's own viewpoints, as loading binds them.
    for (const auto& [option, message] :
         {std::pair<std::string, std::string>{"Attic", "--viewpoint \"Attic\" names no viewpoint of \"house.x3dv\": "
                                                       "it has 2: \"Near\", \"Kitchen\", \"Inside\""},
          {"1", "--viewpoint 1 names no viewpoint of \"house.x3dv\": it has 1, counted from 0: \"Near\""}}) {
        const TRunResult result = RunIn(folder, "house.x3dv --viewpoint " + option + " --screenshot 0 none.png");
        EXPECT_EQ(result.ExitCode, 1) << option;
        EXPECT_EQ(result.Errors, message + "\n");
    }
}

TEST(ScreenShot, TheHeadlightShinesFromTheCameraOnEveryPipeline)
{
    const TTemporaryFolder folder;
    // Seen from the side, the box is lit head-on only by a light that turned with the camera.
    folder.Write("side.x3dv", "#X3D V3.2 utf8\nPROFILE Interchange\nViewpoint { position 12 0 0 orientation 0 1 0 "
                              "1.5708 }\nShape { appearance Appearance { material Material { } } geometry Box { } }\n");
    for (const char* capabilities : {"automatic", "force-fixed-function", "force-modern"}) {
        SCOPED_TRACE(capabilities);
        const TRunResult result =
            RunIn(folder, std::string("side.x3dv --capabilities ") + capabilities + " --screenshot 0 side.png");
        ASSERT_EQ(result.ExitCode, 0) << result.Errors;
        const std::unique_ptr<TTarnImage> image = Picture(folder, "side.png");
        EXPECT_GT(image->PixelPtr(image->Width() / 2, image->Height() / 2)[0], 150);
    }
}

TEST(ScreenShot, AModelThatUsesItsNodesAlongCountlessPathsIsShown)
{
    const TTemporaryFolder folder;
    const TRunResult result =
        RunIn(folder, "'" + FixturePath("viewer/data/doubling-uses.x3dv") + "' --screenshot 0 deep.png");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_THAT(folder.Names(), ElementsAre("deep.png"));
}

/// What a picture of a few kilobytes may cost, in seconds of the processor (the program's threads together, which a
/// loaded machine lengthens far less than the time on the clock) and in kilobytes at the peak. The address sanitizer
/// keeps freed memory resident for a while, to catch late uses, and runs several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr double FewKilobytesSeconds = 60;
constexpr long FewKilobytesPeakKilobytes = 1'300'000;
constexpr std::string_view BoundedRun = "timeout 240 ";
#else
constexpr double FewKilobytesSeconds = 4;
constexpr long FewKilobytesPeakKilobytes = 300'000;
constexpr std::string_view BoundedRun = "timeout 60 ";
#endif

/// Runs the program in the folder, bounded in time, and measures the run where the system can: it may take `seconds`
/// of the processor.
TRunResult RunMeasured(const TTemporaryFolder& folder, const std::string& arguments, double seconds)
{
    const bool measured = RunShell("test -x /usr/bin/time").ExitCode == 0;
    const TRunResult result = RunIn(folder, arguments, {},
                                    std::string(BoundedRun) + (measured ? "/usr/bin/time -f '%U %S %M' env " : "env "));
    if (measured && result.ExitCode == 0) {
        // The times and the peak of memory follow the program's own messages.
        std::istringstream cost(result.Errors.substr(result.Errors.rfind('\n', result.Errors.size() - 2) + 1));
        double user = 0;
        double system = 0;
        long peak = 0;
        cost >> user >> system >> peak;
        EXPECT_LT(user + system, seconds) << arguments;
        EXPECT_LT(peak, FewKilobytesPeakKilobytes) << arguments;
    }
    return result;
}

/// Pictures the model in the folder, bounded in time, and measures the run where the system can.
TRunResult PictureMeasured(const TTemporaryFolder& folder, const std::string& name)
{
    return RunMeasured(folder, "'" + name + "' --geometry 400x300 --screenshot 0 '" + name + ".png'",
                       FewKilobytesSeconds);
}

/// Pictures the model as PictureMeasured does, which must say the shapes cap's message, in the category of the
/// model's messages, and nothing more, and show red.
void ExpectPicturedRedUnderTheShapesCap(const TTemporaryFolder& folder, const std::string& name,
                                        const std::string& category = "X3D")
{
    const TRunResult result = PictureMeasured(folder, name);
    ASSERT_EQ(result.ExitCode, 0) << name << result.Errors;
    const std::string cap = name + ": Warning: " + category + ": The model makes more than ";
    EXPECT_EQ(result.Errors.find(cap), 0u) << name << result.Errors;
    EXPECT_EQ(result.Errors.find("Warning", cap.size()), std::string::npos) << name << result.Errors;
    EXPECT_GT(CountPixels(*Picture(folder, name + ".png"), [](const uint8_t* pixel) { return pixel[0] > 150; }), 1000u)
        << name;
}

/// A Collada document of one triangle, "#g", whose scene instances the node "n0" of the library `nodes`.
std::string ColladaOfNodes(const std::string& nodes)
{
    return "<?xml version='1.0'?><COLLADA xmlns='http://www.collada.org/2005/11/COLLADASchema' version='1.4.1'>"
           "<library_geometries><geometry id='g'><mesh><source id='p'><float_array id='pa' count='9'>"
           "-1 -1 0 1 -1 0 0 1 0</float_array><technique_common><accessor source='#pa' count='3' stride='3'>"
           "<param name='X' type='float'/><param name='Y' type='float'/><param name='Z' type='float'/>"
           "</accessor></technique_common></source><vertices id='v'><input semantic='POSITION' source='#p'/>"
           "</vertices><triangles count='1'><input semantic='VERTEX' source='#v' offset='0'/><p>0 1 2</p>"
           "</triangles></mesh></geometry></library_geometries><library_nodes>" +
           nodes +
           "</library_nodes><library_visual_scenes><visual_scene id='s'><node id='root'>"
           "<instance_node url='#n0'/></node></visual_scene></library_visual_scenes>"
           "<scene><instance_visual_scene url='#s'/></scene></COLLADA>";
}

TEST(ScreenShot, AFewKilobytesOfNodesThatUseTheNextTwiceInOnePlacePictureAtOnce)
{
    // 31 levels, each holding the next twice: 2 to the 30th copies of one shape, which would only draw over one
    // another.
    const TTemporaryFolder folder;
    std::string x3d = "<Transform DEF='T30'><Shape><Box/></Shape></Transform>";
    for (int level = 29; level >= 0; --level)
        x3d = "<Transform DEF='T" + std::to_string(level) + "'>" + x3d + "<Transform USE='T" +
              std::to_string(level + 1) + "'/></Transform>";
    folder.Write("deep.x3d", "<X3D version='3.3' profile='Interchange'><Scene>" + x3d + "</Scene></X3D>");
    // The same in Collada, which instances nodes of its library.
    std::string nodes = "<node id='n30'><instance_geometry url='#g'/></node>";
    for (int level = 0; level < 30; ++level)
        nodes += "<node id='n" + std::to_string(level) + "'><instance_node url='#n" + std::to_string(level + 1) +
                 "'/><instance_node url='#n" + std::to_string(level + 1) + "'/></node>";
    folder.Write("deep.dae", ColladaOfNodes(nodes));
    for (const std::string name : {"deep.x3d", "deep.dae"}) {
        const TRunResult result = PictureMeasured(folder, name);
        ASSERT_EQ(result.ExitCode, 0) << name << result.Errors;
        EXPECT_THAT(result.Errors, testing::Not(HasSubstr("more than"))) << name;
        EXPECT_GT(CountPixels(*Picture(folder, name + ".png"), [](const uint8_t* pixel) { return pixel[0] > 150; }),
                  1000u)
            << name;
    }
}

TEST(ScreenShot, AFewKilobytesOfColladaNodesThatInstanceOneAnotherInACyclePictureAtOnceAndSaySoOnce)
{
    // 31 levels, each instancing the next twice, the second time moved a little; the last holds the triangle and
    // instances the first, which closes the cycle. Walked from the scene, that one instance is left out: 2 to the
    // 30th triangles stay. The last comes first in the library, as the scene does not enter the cycle there.
    const TTemporaryFolder folder;
    std::string nodes = "<node id='n30'><instance_geometry url='#g'/><node><translate>0 1 0</translate>"
                        "<instance_node url='#n0'/></node></node>";
    for (int level = 0; level < 30; ++level) {
        const std::string next = "<instance_node url='#n" + std::to_string(level + 1) + "'/>";
        nodes += "<node id='n" + std::to_string(level) + "'>" + next + "<node><translate>0.001 0 0</translate>" + next +
                 "</node></node>";
    }
    folder.Write("cycle.dae", ColladaOfNodes(nodes));

    const TRunResult result = PictureMeasured(folder, "cycle.dae");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    const std::string cycle = "<node> \"n30\" instantiates \"n0\", which holds it, ignoring this <instance_node>";
    ASSERT_NE(result.Errors.find(cycle), std::string::npos) << result.Errors;
    EXPECT_EQ(result.Errors.find(cycle, result.Errors.find(cycle) + 1), std::string::npos) << result.Errors;
    EXPECT_GT(CountPixels(*Picture(folder, "cycle.dae.png"), [](const uint8_t* pixel) { return pixel[0] > 150; }),
              1000u);
}

TEST(ScreenShot, AColladaRingEnteredInTwoPlacesShowsWholeFromEach)
{
    // Three nodes instance one another in a ring, each with a triangle beside the next. The scene enters the ring at
    // its first node, and below at its last: each row shows the three triangles.
    const TTemporaryFolder folder;
    std::string nodes = "<node id='n0'><instance_node url='#r0'/><node><translate>0 -3 0</translate>"
                        "<instance_node url='#r2'/></node></node>";
    for (int number = 0; number < 3; ++number)
        nodes += "<node id='r" + std::to_string(number) +
                 "'><instance_geometry url='#g'/><node><translate>2.5 0 0"
                 "</translate><instance_node url='#r" +
                 std::to_string((number + 1) % 3) + "'/></node></node>";
    folder.Write("ring.dae", ColladaOfNodes(nodes));

    const TRunResult result = PictureMeasured(folder, "ring.dae");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_THAT(result.Errors, HasSubstr("\"r2\" instantiates \"r0\", which holds it")) << result.Errors;
    EXPECT_THAT(result.Errors, HasSubstr("\"r1\" instantiates \"r2\", which holds it")) << result.Errors;
    const auto picture = Picture(folder, "ring.dae.png");
    size_t halves[2] = {};
    for (int y = 0; y < static_cast<int>(picture->Height()); ++y)
        for (int x = 0; x < static_cast<int>(picture->Width()); ++x)
            halves[2 * y >= static_cast<int>(picture->Height())] += picture->PixelPtr(x, y)[0] > 150;
    EXPECT_GT(halves[0], 1000u);
    EXPECT_NEAR(static_cast<double>(halves[1]) / static_cast<double>(halves[0]), 1.0, 0.2);
}

TEST(ScreenShot, AColladaRingOfAThousandNodesIsPicturedInAFewKilobytesThoughItsLibraryPassesTheShapesCap)
{
    // Each node holds a triangle and the next, the last the first. The library of nodes, which the scene does not
    // show, enters the ring at each of its thousand nodes: half a million triangles, which would take seconds and
    // hundreds of megabytes to make.
    const TTemporaryFolder folder;
    std::string nodes;
    for (int number = 0; number < 1'000; ++number)
        nodes += "<node id='n" + std::to_string(number) + "'><translate>0.002 0 0</translate>" +
                 "<instance_geometry url='#g'/><instance_node url='#n" + std::to_string((number + 1) % 1'000) +
                 "'/></node>";
    folder.Write("ring.dae", ColladaOfNodes(nodes));

    const TRunResult result = PictureMeasured(folder, "ring.dae");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_THAT(result.Errors, HasSubstr("\"n999\" instantiates \"n0\", which holds it")) << result.Errors;
    EXPECT_THAT(result.Errors, HasSubstr("The model makes more than 250000 shapes, by using its nodes again and again "
                                         "in parts that are not shown"))
        << result.Errors;
    EXPECT_GT(CountPixels(*Picture(folder, "ring.dae.png"), [](const uint8_t* pixel) { return pixel[0] > 150; }),
              1000u);
}

TEST(ScreenShot, AFewKilobytesOfVRML1SeparatorsThatUseTheNextTwiceAreWalkedOnceAndSaySoOnce)
{
    // 31 levels of separators, each holding the next twice, the second time moved: 2 to the 30th cubes. The walk
    // that makes the shapes stops at their cap; the searches for cameras and lights pass over what holds none.
    const TTemporaryFolder folder;
    std::string vrml = "DEF S30 Separator { Cube { } }";
    for (int level = 29; level >= 0; --level)
        vrml = "DEF S" + std::to_string(level) + " Separator { " + vrml +
               " Translation { translation 0.01 0 0 } USE S" + std::to_string(level + 1) + " }";
    folder.Write("deep.wrl", "#VRML V1.0 ascii\n" + vrml + "\n");
    const TRunResult result =
        RunIn(folder, "deep.wrl --geometry 400x300 --screenshot 0 deep.png", {}, "timeout 120 env ");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_EQ(result.Errors, "deep.wrl: Warning: VRML/X3D: The model makes more than 10000 shapes, by using its nodes "
                             "again and again; the scene shows the first ones, and each of its other shapes once\n");
    EXPECT_GT(CountPixels(*Picture(folder, "deep.png"), [](const uint8_t* pixel) { return pixel[0] > 150; }), 1000u);
}

TEST(ScreenShot, AFewKilobytesOfNodesThatUseTheNextTwiceInTwoPlacesPictureTheFirstShapesAndSaySoFirst)
{
    // 31 levels, each holding the next twice, the second time moved aside: 2 to the 30th shapes in as many places.
    const TTemporaryFolder folder;
    std::string x3d = "<Transform DEF='T30'><Shape><Appearance><Material diffuseColor='1 0 0'/></Appearance>"
                      "<Box size='0.5 0.5 0.5'/></Shape></Transform>";
    for (int level = 29; level >= 0; --level)
        x3d = "<Transform DEF='T" + std::to_string(level) + "'>" + x3d + "<Transform translation='" +
              std::to_string(1.0 / (level + 1)) + " 0 0'><Transform USE='T" + std::to_string(level + 1) +
              "'/></Transform></Transform>";
    folder.Write("deep.x3d", "<X3D version='3.3' profile='Interchange'><Scene>" + x3d + "</Scene></X3D>");
    // A Collision is counted as the group that it is.
    folder.Write("collision.x3d",
                 "<X3D version='3.3' profile='Interchange'><Scene><Collision>" + x3d + "</Collision></Scene></X3D>");
    std::string nodes = "<node id='n30'><instance_geometry url='#g'/></node>";
    for (int level = 0; level < 30; ++level)
        nodes += "<node id='n" + std::to_string(level) + "'><node><instance_node url='#n" + std::to_string(level + 1) +
                 "'/></node><node><translate>" + std::to_string(1.0 / (level + 1)) +
                 " 0 0</translate><instance_node url='#n" + std::to_string(level + 1) + "'/></node></node>";
    folder.Write("deep.dae", ColladaOfNodes(nodes));
    // Eight small files, each instancing the next eight times, moved: 8 to the 7th shapes.
    for (int file = 1; file < 8; ++file) {
        std::string places;
        for (int place = 0; place < 8; ++place)
            places += "<node><translate>" + std::to_string(place * std::pow(0.125, file) * 4) +
                      " 0 0</translate><instance_node url='f" + std::to_string(file + 1) + ".dae#n0'/></node>";
        folder.Write("f" + std::to_string(file) + ".dae", ColladaOfNodes("<node id='n0'>" + places + "</node>"));
    }
    folder.Write("f8.dae", ColladaOfNodes("<node id='n0'><instance_geometry url='#g'/></node>"));
    folder.Write("files.dae", ColladaOfNodes("<node id='n0'><instance_node url='f1.dae#n0'/></node>"));

    for (const std::string name : {"deep.x3d", "collision.x3d", "deep.dae", "files.dae"}) {
        const TRunResult result = PictureMeasured(folder, name);
        ASSERT_EQ(result.ExitCode, 0) << name << result.Errors;
        // Told once, as the first message: the counts foresee it before the shapes are made. So few nodes of boxes
        // make no more than the shapes that draw little may make.
        const std::string warning = "Warning: X3D: The model makes more than ";
        EXPECT_EQ(result.Errors.find(name + ": "), 0u) << name << result.Errors;
        ASSERT_EQ(result.Errors.find(warning), name.size() + 2) << name << result.Errors;
        EXPECT_EQ(result.Errors.find(warning, name.size() + 3), std::string::npos) << name << result.Errors;
        const long cap = std::stol(result.Errors.substr(name.size() + 2 + warning.size()));
        EXPECT_GE(cap, 10'000) << name;
        EXPECT_LE(cap, 50'000) << name;
        EXPECT_THAT(result.Errors, HasSubstr(std::to_string(cap) + " shapes, by using its nodes again and again"))
            << name;
    }
    // The Collada library, which the file's scene instances, comes first; what the scene shows is made first.
    for (const std::string name : {"deep.x3d", "deep.dae", "files.dae"})
        EXPECT_GT(CountPixels(*Picture(folder, name + ".png"), [](const uint8_t* pixel) { return pixel[0] > 150; }),
                  1000u)
            << name;
}

/// 31 levels of X3D Transforms, each holding the next twice, the second time moved aside, with `leaf` at the bottom.
std::string MovedDoublingUses(const std::string& leaf)
{
    std::string x3d = "<Transform DEF='N0'>" + leaf + "</Transform>";
    for (int level = 1; level <= 30; ++level)
        x3d = "<Transform DEF='N" + std::to_string(level) + "'>" + x3d +
              "<Transform translation='0.2 0 0'><Transform USE='N" + std::to_string(level - 1) +
              "'/></Transform></Transform>";
    return x3d;
}

TEST(ScreenShot, AShapeThatFollowsNodesThatUseTheNextTwiceIsPicturedPastTheCaps)
{
    // 31 levels, each holding the next twice, the second time moved aside, of red boxes, which meet the shapes cap,
    // or of lights, which meet the paths cap; then a green ball of its own below them: the copies give way to it.
    const TTemporaryFolder folder;
    const auto doubling = [](const std::string& leaf) {
        const std::string x3d = MovedDoublingUses(leaf);
        return "<X3D version='3.3' profile='Interchange'><Scene>" + x3d +
               "<Transform translation='0 -2 0'><Shape><Appearance><Material diffuseColor='0 1 0'/></Appearance>"
               "<Sphere radius='0.5'/></Shape></Transform></Scene></X3D>";
    };
    folder.Write("boxes.x3d", doubling("<Shape><Appearance><Material diffuseColor='1 0 0'/></Appearance>"
                                       "<Box size='0.1 0.1 0.1'/></Shape>"));
    folder.Write("lights.x3d", doubling("<PointLight intensity='0.0001'/>"));
    for (const auto& [name, warning] : {std::pair<std::string, std::string>{"boxes.x3d", "makes more than"},
                                        {"lights.x3d", "reaches its nodes along more than"}}) {
        const TRunResult result = PictureMeasured(folder, name);
        ASSERT_EQ(result.ExitCode, 0) << name << result.Errors;
        EXPECT_EQ(result.Errors.find(name + ": Warning: X3D: The model " + warning), 0u) << name << result.Errors;
        EXPECT_EQ(result.Errors.find("Warning", 20), std::string::npos) << name << result.Errors;
        EXPECT_GT(CountPixels(*Picture(folder, name + ".png"),
                              [](const uint8_t* pixel) { return pixel[1] > 150 && pixel[0] < 100; }),
                  1000u)
            << name;
    }
}

TEST(ScreenShot, AChoiceNotShownThatUsesItsNodesAgainAndAgainIsSaidToBeMadeAndNotShown)
{
    // A Switch shows a green ball; its other choice is 31 levels that each hold the next twice, moved aside.
    const TTemporaryFolder folder;
    folder.Write("hidden.x3d", "<X3D version='3.3' profile='Interchange'><Scene><Switch whichChoice='0'><Shape>"
                               "<Appearance><Material diffuseColor='0 1 0'/></Appearance><Sphere/></Shape>" +
                                   MovedDoublingUses("<Shape><Box size='0.1 0.1 0.1'/></Shape>") +
                                   "</Switch></Scene></X3D>");
    const TRunResult result = PictureMeasured(folder, "hidden.x3d");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    const std::string prefix = "hidden.x3d: Warning: X3D: The model makes more than ";
    ASSERT_EQ(result.Errors.find(prefix), 0u) << result.Errors;
    EXPECT_THAT(result.Errors, HasSubstr(" shapes, by using its nodes again and again in parts that are not shown "
                                         "(choices of a Switch, levels of an LOD, or its library of nodes); the scene "
                                         "makes all that are shown"));
    EXPECT_EQ(result.Errors.find("Warning", prefix.size()), std::string::npos) << result.Errors;
    EXPECT_GT(CountPixels(*Picture(folder, "hidden.x3d.png"),
                          [](const uint8_t* pixel) { return pixel[1] > 150 && pixel[0] < 100; }),
              1000u);
}

TEST(ScreenShot, AFewKilobytesOfFilesThatInlineTheNextTwicePictureAtOnceAndConvertWithoutReadingThem)
{
    // 31 files, each inlining the one before twice, the second time moved aside: 2 to the 30th boxes of one file, in
    // X3D and in VRML 1.0.
    const TTemporaryFolder folder;
    folder.Write("f0.x3dv", "#X3D V3.0 utf8\nPROFILE Interchange\nShape { appearance Appearance { material Material { "
                            "diffuseColor 1 0 0 } } geometry Box { size 0.5 0.5 0.5 } }\n");
    folder.Write("f0.wrl", "#VRML V1.0 ascii\nSeparator { Material { diffuseColor 1 0 0 } Cube { width 0.5 height 0.5 "
                           "depth 0.5 } }\n");
    for (int level = 1; level <= 30; ++level) {
        const std::string before = "f" + std::to_string(level - 1);
        const std::string aside = std::to_string(1.0 / level) + " 0 0";
        folder.Write("f" + std::to_string(level) + ".x3dv", "#X3D V3.0 utf8\nPROFILE Interchange\nInline { url \"" +
                                                                before + ".x3dv\" } Transform { translation " + aside +
                                                                " children Inline { url \"" + before + ".x3dv\" } }\n");
        folder.Write("f" + std::to_string(level) + ".wrl", "#VRML V1.0 ascii\nSeparator { WWWInline { name \"" +
                                                               before + ".wrl\" } Translation { translation " + aside +
                                                               " } WWWInline { name \"" + before + ".wrl\" } }\n");
    }

    // 20 more, each inlining the one before twice from a prototype's body, which each instance copies.
    for (int level = 1; level <= 20; ++level) {
        const std::string before = (level == 1 ? "f" : "p") + std::to_string(level - 1) + ".x3dv";
        folder.Write("p" + std::to_string(level) + ".x3dv",
                     "#X3D V3.0 utf8\nPROFILE Interchange\nPROTO D [] { Group { children [ Inline { url \"" + before +
                         "\" } Transform { translation 0.2 0 0 children Inline { url \"" + before +
                         "\" } } ] } }\nD { }\n");
    }

    // A VRML 1.0 model is no X3D, and its messages are named as the classic reader's.
    for (const auto& [name, category] : {std::pair("f30.x3dv", "X3D"), {"f30.wrl", "VRML/X3D"}, {"p20.x3dv", "X3D"}})
        ExpectPicturedRedUnderTheShapesCap(folder, name, category);

    // A conversion reads each file once, also where the files have state of their own, which copies would double.
    for (int level = 1; level <= 30; ++level) {
        const std::string before = (level == 1 ? "f" : "s") + std::to_string(level - 1) + ".x3dv";
        folder.Write("s" + std::to_string(level) + ".x3dv",
                     "#X3D V3.0 utf8\nPROFILE Interchange\nTimeSensor { } Inline { url \"" + before +
                         "\" } Inline { url \"" + before + "\" }\n");
    }
    for (const std::string name : {"f30.x3dv", "s30.x3dv"})
        for (const std::string encoding : {"xml", "classic"}) {
            const TRunResult result =
                RunMeasured(folder, name + " --write --write-encoding " + encoding, FewKilobytesSeconds / 4);
            EXPECT_EQ(result.ExitCode, 0) << name << encoding << result.Errors;
            EXPECT_THAT(result.Errors, testing::Not(HasSubstr("Warning"))) << name << encoding;
            EXPECT_THAT(result.Output, HasSubstr(name == "f30.x3dv" ? "f29.x3dv" : "s29.x3dv")) << encoding;
        }
}

TEST(ScreenShot, ALightCastingShadowsAlongManyPathsMakesNoMoreMapsThanAShapeCanReceive)
{
    // Ten files, each inlining the one before twice: 512 copies of a light casting shadows, each beside a box. Then
    // ten levels of DEF and USE of one such light above a floor.
    const TTemporaryFolder folder;
    const std::string light = "SpotLight { location 0 2 0 direction 0 -1 0 shadows TRUE intensity 0.01 }";
    folder.Write("s0.x3dv", "#X3D V4.0 utf8\nPROFILE Immersive\n" + light +
                                "\nShape { appearance Appearance { material Material { diffuseColor 0 1 1 } } geometry "
                                "Box { size 0.1 0.1 0.1 } }\n");
    for (int level = 1; level <= 9; ++level) {
        const std::string before = "s" + std::to_string(level - 1) + ".x3dv";
        folder.Write("s" + std::to_string(level) + ".x3dv",
                     "#X3D V4.0 utf8\nPROFILE Immersive\nInline { url \"" + before +
                         "\" }\nTransform { translation 0.2 0 0 children Inline { url \"" + before + "\" } }\n");
    }
    std::string uses = "DEF N0 Transform { children [ " + light + " ] }";
    for (int level = 1; level <= 9; ++level)
        uses = "DEF N" + std::to_string(level) + " Transform { children [ " + uses +
               " Transform { translation 0.2 0 0 children USE N" + std::to_string(level - 1) + " } ] }";
    folder.Write("uses.x3dv", "#X3D V4.0 utf8\nPROFILE Immersive\nShape { appearance Appearance { material Material "
                              "{ diffuseColor 0 1 1 } } geometry Box { size 3 0.1 3 } }\n" +
                                  uses + "\n");

    // 64 of the lights reach each box, the most that a shape takes, and a software driver takes seconds to compile
    // the first shader of so many beside a texture: measured is the second run, which finds it in the driver's cache,
    // kept in the folder so that it is there whatever the machine's own.
    setenv("MESA_SHADER_CACHE_DIR", folder.Path("shaders").c_str(), true);
    unsetenv("MESA_SHADER_CACHE_DISABLE");
    const TScopeExit ownCache([] { unsetenv("MESA_SHADER_CACHE_DIR"); });
    for (const std::string name : {"s9.x3dv", "uses.x3dv"}) {
        RunIn(folder, name + " --geometry 400x300 --screenshot 0 " + name + ".png", {},
              std::string(BoundedRun) + "env ");
        const TRunResult result = PictureMeasured(folder, name);
        ASSERT_EQ(result.ExitCode, 0) << name << result.Errors;
        // The bounds are said once each, first, and nothing else is: no shader fails to link.
        size_t warnings = 0;
        for (size_t at = result.Errors.find("Warning"); at != std::string::npos;
             at = result.Errors.find("Warning", at + 1))
            ++warnings;
        if (name == "s9.x3dv") {
            EXPECT_THAT(result.Errors,
                        testing::ContainsRegex("^s9.x3dv: Warning: Shadow Maps: Light \"SpotLight\" casts "
                                               "shadows from 512 places, but a scene makes at most [0-9]+ "
                                               "shadow maps: [0-9]+ of them light without shadows\n"
                                               "s9.x3dv: Warning: Shadow Maps: Shape \"[/]*Box\" is lit by [0-9]+ "
                                               "lights that cast shadows, but a shape receives at most [0-9]+ "
                                               "shadow maps: [0-9]+ of them light it without shadows\n"));
            EXPECT_EQ(warnings, 2u) << result.Errors;
        } else {
            // One light, one map: made from the last of its places, it lights the floor from the others unshadowed.
            EXPECT_THAT(result.Errors,
                        testing::ContainsRegex("^uses.x3dv: Warning: Shadow Maps: Light \"SpotLight\" shines on "
                                               "shape \"[/]*Box\" also from other places than the one that its "
                                               "shadow map is made from: [0-9]+ of its instances light it without "
                                               "shadows\n"));
            EXPECT_EQ(warnings, 1u) << result.Errors;
        }
        // A shader that cannot be linked draws magenta.
        const auto picture = Picture(folder, name + ".png");
        EXPECT_EQ(CountPixels(*picture, [](const uint8_t* pixel) { return pixel[0] > 150 && pixel[2] > 150; }), 0u)
            << name;
        EXPECT_GT(CountPixels(*picture, [](const uint8_t* pixel) { return pixel[1] > 150 && pixel[2] > 150; }), 500u)
            << name;
    }
}

TEST(ScreenShot, AModelThatReachesItsNodesAlongTooManyPathsSaysSoOnce)
{
    // A sphere, and 31 levels that each hold the next twice, the second time moved aside, with a light or a viewpoint
    // at the bottom: each walk over the model, for its shapes, its lights and its viewpoints, reaches the paths cap.
    const TTemporaryFolder folder;
    const auto doubling = [](const std::string& leaf) {
        const std::string x3d = MovedDoublingUses(leaf);
        return "<X3D version='3.3' profile='Interchange'><Scene><Shape><Appearance><Material/></Appearance><Sphere/>"
               "</Shape>" +
               x3d + "</Scene></X3D>";
    };
    folder.Write("lights.x3d", doubling("<PointLight intensity='0.0001'/>"));
    folder.Write("dirlights.x3d", doubling("<DirectionalLight intensity='0.0001'/>"));
    folder.Write("viewpoints.x3d", doubling("<Viewpoint position='0 0 10'/>"));
    // Each file inlines the one before in two places, by one Inline node: 2 to the 30th spheres, which the shapes cap
    // says first, for the same cause.
    folder.Write("g0.x3dv", "#X3D V3.0 utf8\nPROFILE Interchange\nShape { geometry Sphere { radius 0.1 } }\n");
    for (int file = 1; file <= 30; ++file)
        folder.Write("g" + std::to_string(file) + ".x3dv",
                     "#X3D V3.0 utf8\nPROFILE Interchange\nDEF I Inline { url \"g" + std::to_string(file - 1) +
                         ".x3dv\" } Transform { translation 0.2 0 0 children USE I }\n");

    const std::string paths = ": Warning: X3D: The model reaches its nodes along more than ";
    const std::string shapes = ": Warning: X3D: The model makes more than ";
    for (const auto& [name, expected] : {std::pair<std::string, std::string>{"lights.x3d", paths},
                                         {"dirlights.x3d", paths},
                                         {"viewpoints.x3d", paths},
                                         {"g30.x3dv", shapes}}) {
        const TRunResult result = PictureMeasured(folder, name);
        ASSERT_EQ(result.ExitCode, 0) << name << result.Errors;
        EXPECT_EQ(result.Errors.find(name + expected), 0u) << name << result.Errors;
        // Nothing else, but what the time of the run may say.
        EXPECT_EQ(result.Errors.find("Warning", name.size() + 20), std::string::npos) << name << result.Errors;
        EXPECT_GT(CountPixels(*Picture(folder, name + ".png"), [](const uint8_t* pixel) { return pixel[0] > 100; }),
                  1000u)
            << name;
    }
}

TEST(ScreenShot, AFewKilobytesOfGltfNodesOfTwoParentsPictureTheFirstShapesAndSaySoOnce)
{
    // Two nodes on each level, each holding the pair below, the second moved a little: 2 to the 31st places of one
    // grey triangle at 31 levels, 2 to the 16th at 16.
    const TTemporaryFolder folder;
    for (const int levels : {16, 31}) {
        std::string nodes = R"({"mesh":0},{"mesh":0,"translation":[0.002,0,0]})";
        for (int level = 1; level < levels; ++level)
            for (const char* translation : {"0", "0.002"})
                nodes += R"(,{"children":[)" + std::to_string(2 * level - 2) + "," + std::to_string(2 * level - 1) +
                         R"(],"translation":[)" + translation + ",0,0]}";
        folder.Write(
            "dag" + std::to_string(levels) + ".gltf",
            R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[)" + std::to_string(2 * levels - 1) +
                R"(]}],"nodes":[)" + nodes +
                R"(],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],"accessors":[{"bufferView":0,)"
                R"("componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[0.1,0.1,0]}],)"
                R"("bufferViews":[{"buffer":0,"byteLength":36}],"buffers":[{"byteLength":36,"uri":)"
                R"("data:application/octet-stream;base64,AAAAAAAAAAAAAAAAzczMPQAAAAAAAAAAAAAAAM3MzD0AAAAA"}]})");
    }
    for (const std::string name : {"dag16.gltf", "dag31.gltf"}) {
        const TRunResult result = PictureMeasured(folder, name);
        ASSERT_EQ(result.ExitCode, 0) << name << result.Errors;
        const std::string repeated = "read multiple times";
        ASSERT_NE(result.Errors.find(repeated), std::string::npos) << name << result.Errors;
        EXPECT_EQ(result.Errors.find(repeated, result.Errors.find(repeated) + 1), std::string::npos)
            << name << result.Errors;
        const std::string cap = "The model makes more than";
        EXPECT_EQ(result.Errors.find(cap, result.Errors.find(cap) + 1), std::string::npos) << name << result.Errors;
        EXPECT_GT(CountPixels(*Picture(folder, name + ".png"), [](const uint8_t* pixel) { return pixel[0] > 60; }),
                  1000u)
            << name;
    }
}

TEST(ScreenShot, AFewKilobytesOfPrototypesThatUseTheNextTwicePictureAtOnceAndConvertAsWritten)
{
    // 31 prototypes, each using the one before twice, the second time moved aside: 2 to the 30th red boxes, in the
    // classic encoding and in XML, and in a third file whose instances give a value and take one through IS.
    const TTemporaryFolder folder;
    const std::string box = "Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry Box "
                            "{ size 0.1 0.1 0.1 } }";
    std::string classic = "PROTO P0 [] { " + box + " }\n";
    std::string valued =
        "PROTO P0 [ field SFVec3f at 0 0 0 ] { Transform { translation IS at children " + box + " } }\n";
    std::string xml = "<ProtoDeclare name='P0'><ProtoBody><Shape><Appearance><Material diffuseColor='1 0 0'/>"
                      "</Appearance><Box size='0.1 0.1 0.1'/></Shape></ProtoBody></ProtoDeclare>";
    for (int level = 1; level <= 30; ++level) {
        const std::string name = "P" + std::to_string(level);
        const std::string inner = "P" + std::to_string(level - 1);
        classic += "PROTO " + name + " [] { Group { children [ " + inner +
                   " {} Transform { translation 0.2 0 0 children " + inner + " {} } ] } }\n";
        valued += "PROTO " + name + " [ field SFVec3f at 0 0 0 ] { Transform { translation IS at children [ " + inner +
                  " { at 0 0.01 0 } " + inner + " { at 0.2 0 0 } ] } }\n";
        xml += "<ProtoDeclare name='" + name + "'><ProtoBody><Group><ProtoInstance name='" + inner +
               "'/><Transform translation='0.2 0 0'><ProtoInstance name='" + inner +
               "'/></Transform></Group></ProtoBody></ProtoDeclare>";
    }
    folder.Write("classic.wrl", "#VRML V2.0 utf8\n" + classic + "P30 {}\n");
    folder.Write("valued.wrl", "#VRML V2.0 utf8\n" + valued + "P30 { at 0 0.01 0 }\n");
    folder.Write("xml.x3d",
                 "<X3D version='3.3' profile='Immersive'><Scene>" + xml + "<ProtoInstance name='P30'/></Scene></X3D>");

    for (const std::string name : {"classic.wrl", "valued.wrl", "xml.x3d"}) {
        ExpectPicturedRedUnderTheShapesCap(folder, name);

        for (const std::string encoding : {"xml", "classic"}) {
            const TRunResult converted =
                RunIn(folder, name + " --write --write-encoding " + encoding, {}, std::string(BoundedRun) + "env ");
            ASSERT_EQ(converted.ExitCode, 0) << name << converted.Errors;
            EXPECT_THAT(converted.Output, testing::AllOf(HasSubstr("P30"), testing::Not(HasSubstr("USE")))) << name;
            EXPECT_LT(converted.Output.size(), 20'000u) << name;
        }
    }
}

/// 31 prototypes, each using the one before twice, the second time moved aside, the first `leaf`, each with the
/// interface `interface`; `use` makes the body's uses of the one before, from its name and the level.
std::string DoublingPrototypes(const std::string& interface, const std::string& leaf,
                               const std::function<std::string(const std::string&, int)>& use)
{
    std::string vrml = "#VRML V2.0 utf8\nPROTO P0 [" + interface + "] { " + leaf + " }\n";
    for (int level = 1; level <= 30; ++level)
        vrml += "PROTO P" + std::to_string(level) + " [" + interface + "] { Group { children [ " +
                use("P" + std::to_string(level - 1), level) + " Transform { translation 0.2 0 0 children " +
                use("P" + std::to_string(level - 1), -level) + " } ] } }\n";
    return vrml;
}

TEST(ScreenShot, AFewKilobytesOfPrototypesThatUseTheNextTwiceWithValuesStateOrNamesPictureAtOnce)
{
    // A colour passed down by IS, as a field or an exposed one that a route sets; a TimeSensor that moves each box;
    // names on the uses. Only the last three cannot share before the bound, and say so.
    const TTemporaryFolder folder;
    const std::string red = "appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry Box { size "
                            "0.1 0.1 0.1 }";
    const std::string passed = "appearance Appearance { material Material { diffuseColor IS c } } geometry Box { "
                               "size 0.1 0.1 0.1 }";
    const auto passing = [](const std::string& inner, int) { return inner + " { c IS c }"; };
    folder.Write("passed.wrl", DoublingPrototypes(" field SFColor c 1 1 1 ", "Shape { " + passed + " }", passing) +
                                   "P30 { c 1 0 0 }\n");
    folder.Write("exposed.wrl",
                 DoublingPrototypes(" exposedField SFColor c 1 1 1 ", "Shape { " + passed + " }", passing) +
                     "DEF TOP P30 { c 1 0 0 } DEF TS TimeSensor { loop TRUE } DEF CI ColorInterpolator { key [ 0 1 ] "
                     "keyValue [ 1 0 0 1 0.2 0 ] } ROUTE TS.fraction_changed TO CI.set_fraction ROUTE "
                     "CI.value_changed TO TOP.c\n");
    folder.Write("state.wrl",
                 DoublingPrototypes("",
                                    "Group { children [ DEF T Transform { children Shape { " + red +
                                        " } } DEF TS TimeSensor { loop TRUE } DEF PI PositionInterpolator { key [ 0 "
                                        "1 ] keyValue [ 0 0 0 0 0.1 0 ] } ] } ROUTE TS.fraction_changed TO "
                                        "PI.set_fraction ROUTE PI.value_changed TO T.set_translation",
                                    [](const std::string& inner, int) { return inner + " {}"; }) +
                     "P30 {}\n");
    folder.Write("named.wrl", DoublingPrototypes("", "Shape { " + red + " }", [](const std::string& inner, int level) {
                                  return "DEF " + std::string(level > 0 ? "L" : "R") + std::to_string(std::abs(level)) +
                                         " " + inner + " {}";
                              }) + "P30 {}\n");

    // Twenty files, each of which makes a prototype of two uses of the one the file before it makes.
    folder.Write("x0.wrl", "#VRML V2.0 utf8\nPROTO X [] { Shape { " + red + " } }\n");
    for (int level = 1; level < 20; ++level)
        folder.Write("x" + std::to_string(level) + ".wrl",
                     "#VRML V2.0 utf8\nEXTERNPROTO Y [] \"x" + std::to_string(level - 1) +
                         ".wrl#X\"\nPROTO X [] { Group { children [ Y {} Transform { translation 0.2 0 0 children Y "
                         "{} } ] } }\n");
    folder.Write("external.wrl", "#VRML V2.0 utf8\nEXTERNPROTO Y [] \"x19.wrl#X\"\nY {}\n");

    for (const std::string name : {"passed.wrl", "external.wrl"})
        ExpectPicturedRedUnderTheShapesCap(folder, name);
    for (const std::string name : {"exposed.wrl", "state.wrl", "named.wrl"}) {
        const TRunResult result = PictureMeasured(folder, name);
        ASSERT_EQ(result.ExitCode, 0) << name << result.Errors;
        // Said first, once, before the shapes are made.
        const std::string bound = name + ": Warning: VRML/X3D: The prototypes of this file multiply past ";
        EXPECT_EQ(result.Errors.find(bound), 0u) << name << result.Errors;
        EXPECT_THAT(result.Errors, HasSubstr("copied nodes, the bound for its size")) << name;
        EXPECT_EQ(result.Errors.find(bound, 1), std::string::npos) << name << result.Errors;
        EXPECT_THAT(result.Errors, testing::Not(HasSubstr("left empty"))) << name;
        EXPECT_GT(CountPixels(*Picture(folder, name + ".png"), [](const uint8_t* pixel) { return pixel[0] > 150; }),
                  1000u)
            << name;
    }
    for (const std::string name : {"passed.wrl", "exposed.wrl", "state.wrl", "named.wrl"})
        for (const std::string encoding : {"xml", "classic"}) {
            const TRunResult converted =
                RunMeasured(folder, name + " --write --write-encoding " + encoding, FewKilobytesSeconds);
            ASSERT_EQ(converted.ExitCode, 0) << name << converted.Errors;
            EXPECT_THAT(converted.Output, testing::AllOf(HasSubstr("P30"), testing::Not(HasSubstr("USE")))) << name;
            EXPECT_LT(converted.Output.size(), 40'000u) << name;
        }
}

TEST(ScreenShot, AModelWithCoordinatesThatAreNotFiniteIsShown)
{
    const TTemporaryFolder folder;
    const TRunResult result =
        RunIn(folder, "'" + FixturePath("viewer/data/not-finite.x3dv") + "' --screenshot 0 a.png");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    // The camera sees the shapes that have a place.
    EXPECT_GT(CountPixels(*Picture(folder, "a.png"), [](const uint8_t* pixel) { return pixel[0] > 150; }), 1000u);
}

TEST(ScreenShot, AMatrixThatIsNotAffineShowsWhatItHoldsByItsAffinePart)
{
    // A box under a perspective, beside one under no matrix, in VRML 1.0 and in X3D.
    const TTemporaryFolder folder;
    const std::string matrix = " matrix 1 0 0 0  0 1 0 0  0 0 1 -1  2 0 0 1 ";
    folder.Write("vrml1.wrl", "#VRML V1.0 ascii\nSeparator { Separator { MatrixTransform {" + matrix +
                                  "} Cube {} } Translation { translation -2 0 0 } Cube {} }");
    folder.Write("x3d.x3dv", "#X3D V4.0 utf8\nPROFILE Full\nMatrixTransform {" + matrix +
                                 "children Shape { geometry Box {} } } Transform { translation -2 0 0 children Shape "
                                 "{ geometry Box {} } }");
    for (const std::string name : {"vrml1.wrl", "x3d.x3dv"}) {
        const TRunResult result = RunIn(folder, name + " --geometry 400x300 --screenshot 0 " + name + ".png");
        EXPECT_EQ(result.ExitCode, 0) << result.Errors;
        EXPECT_THAT(result.Errors, HasSubstr("the matrix is not affine, as its last row is 0 0 -1 1")) << name;
        // Both boxes are seen, side by side.
        const auto picture = Picture(folder, name + ".png");
        const auto lit = [&](int from, int to) {
            size_t count = 0;
            for (int y = 0; y < static_cast<int>(picture->Height()); ++y)
                for (int x = from; x < to; ++x)
                    count += picture->PixelPtr(x, y)[0] > 150;
            return count;
        };
        EXPECT_GT(lit(0, 200), 1000u) << name;
        EXPECT_GT(lit(200, 400), 1000u) << name;
    }
}

TEST(ScreenShot, FailuresWriteNoImageAndExitWithOne)
{
    const std::pair<std::string, std::string> cases[] = {
        {"missing.x3d --screenshot 0 a.png",
         "Error loading the scene: \"missing.x3d\": Unable to open file \"missing.x3d\": "},
        {"a.x3d b.x3d --screenshot 0 a.png", "Excessive command-line parameters. Expected at most one URL to load"},
        {"'" + Lighthouse + "' --screenshot-range 0 0.1 3 f.png",
         "--screenshot-range invalid filename \"f.png\": a movie is named with one of .avi, "},
        // A movie that the encoder is not asked to make is refused with those that it makes.
        {"'" + Lighthouse + "' --screenshot-range 0 0.1 3 f.gif",
         "--screenshot-range invalid filename \"f.gif\": a movie is named with one of .avi, .flv, .mov, .mp4, .mpe, "
         ".mpeg, .mpg, .ogv, .swf, .swfl, and images with @counter(<padding>) or %d for the number of each\n"},
        // With the other options, before the model is read and warns.
        {"missing.x3d --screenshot-range 0 0.1 3 f.gif", "--screenshot-range invalid filename \"f.gif\""},
        {"'" + Lighthouse + "' --screenshot-range 0 0.1 -2 'f@counter(1).png'",
         "Invalid --screenshot-range FRAMES-COUNT \"-2\""},
        {"'" + Lighthouse + "' --screenshot-range 0 0.1 0 'f@counter(1).png'",
         "Invalid --screenshot-range FRAMES-COUNT \"0\": it must be at least 1"},
        {"'" + Lighthouse + "' --screenshot-range 0 0.1 0 f.avi", "Invalid --screenshot-range FRAMES-COUNT \"0\""},
        // As the window's prompts refuse them: frames of one moment, and a start at which the step is lost.
        {"missing.x3d --screenshot-range 0 0 5 'f@counter(1).png'",
         "Invalid --screenshot-range TIME-STEP \"0\": it must not be 0\n"},
        {"missing.x3d --screenshot-range 1e40 0.04 5 f.avi",
         "Invalid --screenshot-range TIME-BEGIN \"1e40\": at such a time a step of 0.04 seconds cannot be kept\n"},
        {"missing.x3d --screenshot-range 0 1e308 3 'f@counter(1).png'",
         "Invalid --screenshot-range FRAMES-COUNT \"3\": at the time of the last frame a step of 1e308 seconds cannot "
         "be kept\n"},
    };
    for (const auto& [arguments, message] : cases) {
        const TTemporaryFolder folder;
        const TRunResult result = RunIn(folder, arguments);
        EXPECT_EQ(result.ExitCode, 1) << arguments;
        EXPECT_THAT(result.Errors, testing::StartsWith(message)) << arguments;
        EXPECT_THAT(folder.Names(), testing::IsEmpty()) << arguments;
    }
}

TEST(ScreenShot, AnImageThatCannotBeWrittenWhollyLeavesTheOldOneAndExitsWithOne)
{
    const TTemporaryFolder folder;
    folder.Write("a.png", "old");
    // A limit on the size of files fails the writes as a full disk does, once its signal is ignored.
    const TRunResult result =
        RunIn(folder, "'" + Lighthouse + "' --screenshot 0 a.png", {}, "trap '' XFSZ; ulimit -f 1; ");
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_THAT(result.Errors, HasSubstr("File too large"));
    EXPECT_THAT(folder.Names(), ElementsAre("a.png"));
    EXPECT_EQ(folder.Read("a.png"), "old");
}

/// An encoder on the path that writes its arguments, one a line, beside itself, and ends with `exitCode`.
void InstallEncoder(const TTemporaryFolder& bin, int exitCode)
{
    bin.Write("ffmpeg", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/arguments\"\n"
                        "for last; do :; done; echo movie > \"$last\"\nexit " +
                            std::to_string(exitCode) + "\n");
    RunShell("chmod +x '" + bin.Path("ffmpeg") + "'");
}

std::vector<std::string> EncoderArguments(const TTemporaryFolder& bin)
{
    std::vector<std::string> lines;
    std::istringstream text(bin.Read("arguments"));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

std::string FirstFrame(const std::string& pattern)
{
    return pattern.substr(0, pattern.find("%d")) + "1.png";
}

/// The program leaves the frames of a movie it could not make for the user, in a folder of its own; the test clears
/// them away.
void RemoveFramesFolder(const std::filesystem::path& frame)
{
    if (const std::filesystem::path folder = frame.parent_path(); folder.filename().string().starts_with("marlo3d-"))
        std::filesystem::remove_all(folder);
}

TEST(ScreenShot, MoviesGoThroughTheEncoderWithTheirNameIntact)
{
    const TTemporaryFolder folder;
    const TTemporaryFolder bin;
    InstallEncoder(bin, 0);
    const TRunResult result =
        // The movie's name takes the next number of the images before it.
        RunIn(folder,
              "'" + Lighthouse +
                  "' --screenshot 0 'i@counter(1).png' --screenshot 0 'i@counter(1).png' --screenshot-range 0 0.1 3 "
                  "'a \"b\"@counter(1).avi'",
              bin.Path());
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;

    // Frames 0.1 seconds apart play at 10 a second, as fast as the scene went.
    // The encoder says only what goes wrong, and fails when it cannot write.
    const std::vector<std::string> arguments = EncoderArguments(bin);
    ASSERT_EQ(arguments.size(), 16u);
    EXPECT_EQ(arguments[0], "15");
    EXPECT_THAT(std::vector(arguments.begin() + 1, arguments.begin() + 11),
                ElementsAre("-nostdin", "-hide_banner", "-loglevel", "error", "-xerror", "-f", "image2", "-framerate",
                            "10", "-i"));
    EXPECT_THAT(arguments[11], testing::EndsWith("%d.png"));
    EXPECT_THAT(std::vector(arguments.begin() + 12, arguments.end()),
                ElementsAre("-y", "-qscale", "1", folder.Path(".a \"b\"3.part.avi")));
    // Written beside the movie, which it then replaces.
    EXPECT_EQ(folder.Read("a \"b\"3.avi"), "movie\n");
    EXPECT_THAT(folder.Names(), ElementsAre("a \"b\"3.avi", "i1.png", "i2.png"));
    EXPECT_FALSE(std::filesystem::exists(FirstFrame(arguments[11])));
}

TEST(ScreenShot, MakesTheFoldersOfItsNameAndNamesTheFileWhenItCannot)
{
    // As every file the program writes, and as saving a model does; a movie too, which the encoder writes.
    const TTemporaryFolder folder;
    const TTemporaryFolder bin;
    InstallEncoder(bin, 0);
    TRunResult result = RunIn(
        folder, "'" + Lighthouse + "' --screenshot 0 new/deeper/a.png --screenshot-range 0 0.1 2 other/deeper/m.avi",
        bin.Path());
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_NE(Picture(folder, "new/deeper/a.png"), nullptr);
    EXPECT_EQ(folder.Read("other/deeper/m.avi"), "movie\n");

    folder.Write("plain", "");
    result = RunIn(folder, "'" + Lighthouse + "' --screenshot 0 plain/a.png", bin.Path());
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_THAT(result.Errors, HasSubstr("Cannot write the screenshot \"plain/a.png\" of \""));
    EXPECT_THAT(result.Errors, HasSubstr("Cannot create directory \"plain/\" for filename \"plain/a.png\""));
    result = RunIn(folder, "'" + Lighthouse + "' --screenshot-range 0 0.1 2 plain/m.avi", bin.Path());
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_THAT(result.Errors, HasSubstr("Cannot make the movie \"plain/m.avi\" of \""));
}

TEST(ScreenShot, AnMpegMovieIsMadeAtAnyStep)
{
    // MPEG knows a few rates, such as 25 frames a second, and no other: the frames of a step of 0.1 or 0.5 seconds
    // are shown longer, at the pace of the scene.
    const TTemporaryFolder folder;
    for (const auto& [step, frames] : {std::pair{"0.1", 7}, {"0.5", 36}, {"0.04", 3}}) {
        const TRunResult result =
            RunIn(folder, "'" + Lighthouse + "' --geometry 64x48 --screenshot-range 0 " + step + " 3 m.mpg");
        ASSERT_EQ(result.ExitCode, 0) << step << result.Errors;
        const TRunResult probe = RunShell("cd '" + folder.Path() +
                                          "' && ffprobe -v error -count_frames -select_streams v -show_entries "
                                          "stream=nb_read_frames -of csv=p=0 m.mpg");
        ASSERT_EQ(probe.ExitCode, 0) << probe.Errors;
        EXPECT_NEAR(std::stoi(probe.Output), frames, 1) << step;
    }
}

TEST(ScreenShot, AMovieThatCannotBeWrittenFailsTheRunAndLeavesNothing)
{
    // A limit on the size of files fails the encoder's writes as a full disk does, once its signal is ignored; the
    // frames, smaller, are written. The encoder would pass over the failure, and end as if all went well.
    const TTemporaryFolder folder;
    const TTemporaryFolder temporary;
    // The movie made before is replaced only by a whole one.
    folder.Write("m.avi", "earlier");
    const TRunResult result =
        RunIn(folder, "'" + Lighthouse + "' --geometry 100x100 --screenshot-range 0 0.1 60 m.avi", {},
              "trap '' XFSZ; ulimit -f 8; TMPDIR='" + temporary.Path() + "' XDG_CONFIG_HOME='" + folder.Path("config") +
                  "' ");
    EXPECT_EQ(result.ExitCode, 1) << result.Errors;
    EXPECT_THAT(result.Errors, HasSubstr("Cannot make the movie \"m.avi\" of \"" + Lighthouse + "\": the encoder \""));
    EXPECT_THAT(result.Errors, HasSubstr("File too large\n"));
    // Only what goes wrong, in the encoder's words.
    EXPECT_THAT(result.Errors, testing::Not(HasSubstr("qscale")));
    // Neither a part of the movie nor its frames.
    EXPECT_THAT(folder.Names(), ElementsAre("config", "m.avi"));
    EXPECT_EQ(folder.Read("m.avi"), "earlier");
    EXPECT_THAT(temporary.Names(), testing::IsEmpty());

    // Where the signal of the limit is not ignored, it ends the encoder, which then says nothing.
    const TRunResult stopped =
        RunIn(folder, "'" + Lighthouse + "' --geometry 100x100 --screenshot-range 0 0.1 60 m.avi", {},
              "ulimit -f 8; TMPDIR='" + temporary.Path() + "' XDG_CONFIG_HOME='" + folder.Path("config") + "' ");
    EXPECT_EQ(stopped.ExitCode, 1) << stopped.Errors;
    EXPECT_THAT(stopped.Errors, HasSubstr("failed: it was stopped by the system: File size limit exceeded\n"));
    EXPECT_THAT(folder.Names(), ElementsAre("config", "m.avi"));
    EXPECT_THAT(temporary.Names(), testing::IsEmpty());
}

TEST(ScreenShot, AMissingEncoderLeavesTheFramesAndFailsTheRun)
{
    const TTemporaryFolder folder;
    const TRunResult result = RunShell("viewer=$(command -v marlo3d) && cd '" + folder.Path() +
                                       "' && PATH=/nonexistent LP_NUM_THREADS=4 \"$viewer\" '" + Lighthouse +
                                       "' --screenshot-range 0 0.1 2 m.mp4");
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_THAT(result.Errors, HasSubstr("You must have \"ffmpeg\" program from ["));
    const size_t start = result.Errors.rfind(" \"") + 2;
    const std::string pattern = result.Errors.substr(start, result.Errors.find('"', start) - start);
    const std::filesystem::path frame = FirstFrame(pattern);
    EXPECT_TRUE(std::filesystem::exists(frame)) << result.Errors;
    EXPECT_THAT(folder.Names(), testing::IsEmpty());
    RemoveFramesFolder(frame);
}

TEST(ScreenShot, LeavesTheConfigurationAlone)
{
    // Written by hand: a program that saved it would change its layout.
    const std::string config = "<?xml version=\"1.0\"?>\n<CONFIG>   <recent_files><item url=\"file:///a.x3d\"/>"
                               "</recent_files></CONFIG>\n";
    const TTemporaryFolder folder;
    const std::string path = std::string(std::getenv("HOME")) + "/.config/marlo3d/marlo3d.conf";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << config;

    // Neither a screenshot nor a conversion saves it.
    for (const std::string arguments : {"--screenshot 0 a.png", "--write"}) {
        EXPECT_EQ(RunIn(folder, "'" + Lighthouse + "' " + arguments + " >/dev/null").ExitCode, 0) << arguments;
        std::ifstream in(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), config) << arguments;
    }
}

/// The colour where a point of the X axis lands, seen from (0, 0, 10) with the default field of view.
const uint8_t* ColorAt(const TTarnImage& image, float x)
{
    const float unitsAcrossHeight = 2 * 10 * std::tan(0.7854f / 2);
    return image.PixelPtr(int(image.Width() / 2 + x * image.Height() / unitsAcrossHeight), int(image.Height() / 2));
}

uint8_t RedAt(const TTarnImage& image, float x)
{
    return ColorAt(image, x)[0];
}

TEST(ScreenShot, LightsAndInlinesShowWhatTheModelSays)
{
    const std::string lit = " Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } } "
                            "geometry Box { size 3 3 3 } } ";
    const TTemporaryFolder folder;
    folder.Write("box.x3dv", "#X3D V3.0 utf8\nPROFILE Interchange\n" + lit);
    // A light at the end of a group lights its earlier siblings and nothing outside; an Inline falls back to its
    // next entry.
    folder.Write("scene.x3dv", "#X3D V3.0 utf8\nPROFILE Interchange\nNavigationInfo { headlight FALSE }\n"
                               "Viewpoint { position 0 0 10 }\n"
                               "Group { children [ Transform { translation -2 0 0 children" +
                                   lit +
                                   "} DirectionalLight { direction 0 0 -1 } ] }\n"
                                   "Transform { translation 2 0 0 children" +
                                   lit +
                                   "}\n"
                                   "Transform { translation 0 0 -1 children [ Inline { url [ \"missing.x3dv\" "
                                   "\"box.x3dv\" ] } DirectionalLight { direction 0 0 -1 } ] }\n");
    const TRunResult result = RunIn(folder, "scene.x3dv --screenshot 0 a.png");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;

    const std::unique_ptr<TTarnImage> image = Picture(folder, "a.png");
    EXPECT_GT(RedAt(*image, -2), 200);
    EXPECT_LT(RedAt(*image, 2), 40);
    // The inlined box, behind and between the two, shows in the gap.
    EXPECT_GT(RedAt(*image, 0), 150);
}

TEST(ScreenShot, ShadowMapsAreRenderedForTheCapturedFrame)
{
    const TTemporaryFolder folder;
    // A spot light from the right casts the shadow of a small box on the wall left of it.
    folder.Write(
        "shadow.x3dv",
        "#X3D V3.0 utf8\nPROFILE Interchange\nNavigationInfo { headlight FALSE }\nViewpoint { position 0 0 10 }\n"
        "SpotLight { location 2 0 4 direction -0.5 0 -1 cutOffAngle 1 beamWidth 1 shadows TRUE }\n"
        "Transform { translation 0 0 1 children Shape { geometry Box { size 1 1 0.1 } } }\n"
        "Shape { appearance Appearance { material Material { } } geometry Box { size 6 4 0.1 } }\n");
    const TRunResult result = RunIn(folder, "shadow.x3dv --screenshot 0 a.png");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;

    const std::unique_ptr<TTarnImage> image = Picture(folder, "a.png");
    EXPECT_LT(RedAt(*image, -1), 40);
    EXPECT_GT(RedAt(*image, 1), 120);
}

TEST(ScreenShot, CubeMapsAndRenderedTexturesFollowEachCapturedFrame)
{
    const TTemporaryFolder folder;
    // A rendered texture on the left sees a box far away; a cube map on the right mirrors a wall behind the camera.
    // Both change colour, from red to magenta, as the animation runs.
    folder.Write(
        "generated.x3dv",
        "#X3D V3.2 utf8\nPROFILE Interchange\nNavigationInfo { headlight FALSE }\nViewpoint { position 0 0 10 }\n"
        "Transform { translation 100 0 0 children Shape { geometry Box { size 20 20 1 }\n"
        "  appearance Appearance { material DEF M UnlitMaterial { emissiveColor 1 0 0 } } } }\n"
        "Transform { translation 0 0 20 children Shape { geometry Box { size 60 60 1 }\n"
        "  appearance Appearance { material USE M } } }\n"
        "Transform { translation -2 0 0 children Shape { geometry Box { size 1.5 1.5 0.1 }\n"
        "  appearance Appearance { texture RenderedTexture { update \"ALWAYS\" dimensions [16 16 3]\n"
        "    viewpoint Viewpoint { position 100 0 4 } } } } }\n"
        "Transform { translation 2 0 0 children Shape {\n"
        "  appearance Appearance { texture GeneratedCubeMapTexture { update \"ALWAYS\" size 16 } }\n"
        "  geometry Box { size 1.5 1.5 1.5 texCoord TextureCoordinateGenerator {\n"
        "    mode \"WORLDSPACEREFLECTIONVECTOR\" } } } }\n"
        "DEF T TimeSensor { loop TRUE }\nDEF C ColorInterpolator { key [0 1] keyValue [1 0 0, 0 0 1] }\n"
        "ROUTE T.fraction_changed TO C.set_fraction\nROUTE C.value_changed TO M.emissiveColor\n");
    const TRunResult result = RunIn(folder, "generated.x3dv --screenshot-range 0 0.5 2 'g_@counter(1).png'");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;

    const std::unique_ptr<TTarnImage> first = Picture(folder, "g_1.png");
    const std::unique_ptr<TTarnImage> second = Picture(folder, "g_2.png");
    for (const float x : {-2.0f, 2.0f}) {
        SCOPED_TRACE(x);
        EXPECT_GT(ColorAt(*first, x)[0], 200);
        EXPECT_LT(ColorAt(*first, x)[2], 40);
        EXPECT_GT(ColorAt(*second, x)[2], 200);
    }
}

/// The number of distinct colours in a picture.
size_t Colours(const TTarnImage& image)
{
    std::set<std::array<uint8_t, 3>> colours;
    for (int y = 0; y < static_cast<int>(image.Height()); ++y)
        for (int x = 0; x < static_cast<int>(image.Width()); ++x) {
            const uint8_t* pixel = image.PixelPtr(x, y);
            colours.insert({pixel[0], pixel[1], pixel[2]});
        }
    return colours.size();
}

TEST(ScreenShot, TheWindowOptionsShapeTheHiddenWindow)
{
    const TTemporaryFolder folder;
    folder.Write("slanted.x3dv", "#X3D V3.2 utf8\nPROFILE Interchange\nTransform { rotation 0 0 1 0.3 children Shape {"
                                 " appearance Appearance { material Material { emissiveColor 1 1 1 } } geometry Box { }"
                                 " } }\n");
    for (const auto& [geometry, width, height] : {std::tuple("320x200", 320u, 200u), {"50x50", 100u, 100u}}) {
        ASSERT_EQ(RunIn(folder, std::string("slanted.x3dv --geometry ") + geometry + " --screenshot 0 g.png").ExitCode,
                  0);
        const std::unique_ptr<TTarnImage> image = Picture(folder, "g.png");
        EXPECT_EQ(image->Width(), width) << geometry;
        EXPECT_EQ(image->Height(), height) << geometry;
    }
    const TRunResult wrong = RunIn(folder, "slanted.x3dv --geometry '640*480' --screenshot 0 w.png");
    EXPECT_EQ(wrong.ExitCode, 1);
    EXPECT_THAT(wrong.Errors, HasSubstr("Invalid --geometry parameter : expected \"x\" between WIDTH and HEIGHT"));

    // A white box on black: with multisampling its slanted edges take colours in between.
    for (const auto& [level, manyColours] : {std::pair("0", false), {"3", true}}) {
        ASSERT_EQ(RunIn(folder,
                        std::string("slanted.x3dv --geometry 200x200 --anti-alias ") + level + " --screenshot 0 a.png")
                      .ExitCode,
                  0);
        EXPECT_EQ(Colours(*Picture(folder, "a.png")) > 2, manyColours) << level;
    }

    // The hidden window has a stencil buffer, so a shadow volume darkens the floor behind the box.
    folder.Write(
        "volume.x3dv",
        "#X3D V3.2 utf8\nPROFILE Interchange\nNavigationInfo { headlight FALSE }\nViewpoint { position -2 0 14 }"
        "\nDirectionalLight { direction 0 0 -1 global TRUE shadowVolumes TRUE shadowVolumesMain TRUE }\n"
        "Shape { geometry Rectangle2D { size 20 20 } appearance Appearance { material Material { } } }\n"
        "Transform { translation 2 0 3 children Shape { geometry Box { size 1 1 1 }"
        " appearance Appearance { material Material { } } } }\n");
    ASSERT_EQ(RunIn(folder, "volume.x3dv --geometry 200x200 --screenshot 0 v.png").ExitCode, 0);
    const std::unique_ptr<TTarnImage> volume = Picture(folder, "v.png");
    EXPECT_GT(volume->PixelPtr(10, 100)[0], 150);
    EXPECT_LT(volume->PixelPtr(165, 100)[0], 40);
}

TEST(ScreenShot, EveryFamilyAndStyleOfTextDrawsItsOwnFace)
{
    const TTemporaryFolder folder;
    const auto picture = [&](const std::string& text, const std::string& family, const std::string& style) {
        folder.Write("text.x3dv", "#X3D V3.2 utf8\nPROFILE Interchange\nShape { geometry Text { string \"" + text +
                                      "\" fontStyle FontStyle { family \"" + family + "\" style \"" + style +
                                      "\" } } }\n");
        EXPECT_EQ(RunIn(folder, "text.x3dv --geometry 200x100 --screenshot 0 t.png").ExitCode, 0);
        return folder.Read("t.png");
    };
    std::set<std::string> pictures;
    for (const char* family : {"SERIF", "SANS", "TYPEWRITER"})
        for (const char* style : {"PLAIN", "BOLD", "ITALIC", "BOLDITALIC"})
            pictures.insert(picture("Ag", family, style));
    EXPECT_EQ(pictures.size(), 12u);

    // The sans face has no dotless i, and shows the question mark in its place; the bold typewriter face has one.
    EXPECT_EQ(picture("ı", "SANS", "PLAIN"), picture("?", "SANS", "PLAIN"));
    EXPECT_NE(picture("ı", "TYPEWRITER", "BOLD"), picture("?", "TYPEWRITER", "BOLD"));
}

/// The pixels of one colour that a picture shows: from the left, the top, past the right and past the bottom, rows
/// counted down from the top.
std::array<int, 4> Bounds(const TTarnImage& image, auto isCounted)
{
    std::array<int, 4> bounds{INT32_MAX, INT32_MAX, -1, -1};
    const int height = static_cast<int>(image.Height());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < static_cast<int>(image.Width()); ++x)
            if (isCounted(image.PixelPtr(x, height - 1 - y)))
                bounds = {std::min(bounds[0], x), std::min(bounds[1], y), std::max(bounds[2], x + 1),
                          std::max(bounds[3], y + 1)};
    return bounds;
}

TEST(ScreenShot, TheLayersOfATiledMapLieInOnePlaneAtEverySize)
{
    // A map of 96 x 64 pixels: a red image of 64 x 32 from (16, 16), the top-left and top-right tiles over it in blue,
    // and a green outline from (8, 52) of 80 x 8; Tiled measures down from the top. Seen in perspective, the layer
    // above would be larger than the one below.
    const auto red = [](const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
    const auto blue = [](const uint8_t* p) { return p[2] > 200 && p[0] < 60 && p[1] < 60; };
    const auto green = [](const uint8_t* p) { return p[1] > 200 && p[0] < 60 && p[2] < 60; };
    for (const auto& [width, height] : {std::pair{400, 300}, std::pair{900, 700}, std::pair{1600, 1200}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        const TTemporaryFolder folder;
        ASSERT_EQ(RunIn(folder, fmt::format("'{}' --geometry {}x{} --screenshot 0 map.png",
                                            FixturePath("program/models/layers.tmx"), width, height))
                      .ExitCode,
                  0);
        const auto picture = Picture(folder, "map.png");
        // What the map draws, from 8 to 88 across and from 16 to 60 down, fills the width, in the middle of the
        // height.
        const float scale = static_cast<float>(width) / 80;
        const float top = (static_cast<float>(height) - 44 * scale) / 2;
        const auto place = [&](float left, float up, float right, float down) {
            return std::array<int, 4>{static_cast<int>(std::lround((left - 8) * scale)),
                                      static_cast<int>(std::lround(top + (up - 16) * scale)),
                                      static_cast<int>(std::lround((right - 8) * scale)),
                                      static_cast<int>(std::lround(top + (down - 16) * scale))};
        };
        const std::array<int, 4> image = Bounds(*picture, red);
        const std::array<int, 4> tiles = Bounds(*picture, blue);
        EXPECT_EQ(image, place(16, 16, 80, 48));
        EXPECT_EQ(tiles[0], image[0]);
        EXPECT_EQ(tiles[1], image[1]);
        EXPECT_EQ(tiles[2], image[2]);
        EXPECT_EQ(tiles[3], place(16, 16, 80, 32)[3]);
        // A line of a pixel is drawn on one side of its edge or the other.
        const std::array<int, 4> outline = Bounds(*picture, green);
        const std::array<int, 4> expected = place(8, 52, 88, 60);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(outline[i], expected[i], 1) << i;
    }
}

TEST(ScreenShot, TheLightsOfALayerLightItsChildrenAlone)
{
    // White boxes in the middle of the left, the middle and the right thirds: the first lit green by a light of its
    // layer that is not global, the last red by a global one of its own layer, and the middle one, outside the
    // layers, by neither.
    const TTemporaryFolder folder;
    ASSERT_EQ(RunIn(folder, "'" + FixturePath("program/models/layer-lights.x3dv") +
                                "' --geometry 600x300 --screenshot 0 lights.png")
                  .ExitCode,
              0);
    const auto picture = Picture(folder, "lights.png");
    const auto lit = [&](int x, size_t channel) { return picture->PixelPtr(x, 150)[channel] > 150; };
    EXPECT_TRUE(lit(168, 1));
    EXPECT_FALSE(lit(168, 0));
    EXPECT_FALSE(lit(300, 0));
    EXPECT_FALSE(lit(300, 1));
    EXPECT_TRUE(lit(432, 0));
    EXPECT_FALSE(lit(432, 1));
}

} // namespace
} // namespace tarn
