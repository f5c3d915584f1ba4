#include "images/Image.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <array>
#include <sstream>

namespace tarn {
namespace {

using testing::ElementsAre;

/// A scene whose clock starts at its load. On the left a box turns from blue to green in two seconds, once; on the
/// right a movie of three frames, red, green and blue, plays once in 1.2 seconds. A log tells when the box's animation
/// runs.
void WriteTimedScene(const TTemporaryFolder& folder)
{
    const std::array<const char*, 3> frames = {"255 0 0", "0 255 0", "0 0 255"};
    for (size_t i = 0; i < frames.size(); ++i)
        folder.Write("frame" + std::to_string(i + 1) + ".ppm", std::string("P3 1 1 255 ") + frames[i] + "\n");
    folder.Write("timed.x3dv",
                 "#X3D V3.2 utf8\nPROFILE Interchange\n"
                 "NavigationInfo { headlight FALSE timeOriginAtLoad TRUE }\nViewpoint { position 0 0 10 }\n"
                 "Transform { translation -2 0 0 children Shape { geometry Box { size 3 3 1 }\n"
                 "  appearance Appearance { material DEF M Material { diffuseColor 0 0 0 emissiveColor 1 0 0 } } } }\n"
                 "Transform { translation 2 0 0 children Shape { geometry Box { size 3 3 1 }\n"
                 "  appearance Appearance { texture MovieTexture { url \"frame@counter(1).ppm\" speed 0.1 } } } }\n"
                 "DEF T TimeSensor { cycleInterval 2 }\n"
                 "DEF C ColorInterpolator { key [0 1] keyValue [0 0 1, 0 1 0] }\n"
                 "ROUTE T.fraction_changed TO C.set_fraction\nROUTE C.value_changed TO M.emissiveColor\n"
                 "DEF L Logger { level 2 logFile \"run\" }\nROUTE T.isActive TO L.write\n");
}

TRunResult RunIn(const TTemporaryFolder& folder, const std::string& arguments)
{
    return RunShell("cd '" + folder.Path() + "' && LP_NUM_THREADS=4 marlo3d " + arguments);
}

std::unique_ptr<TTarnImage> Picture(const TTemporaryFolder& folder, std::string_view name)
{
    RegisterImages();
    return LoadImage(folder.Path(name));
}

std::array<uint8_t, 3> ColorAt(const TTarnImage& image, int x, int y)
{
    const uint8_t* pixel = image.PixelPtr(x, y);
    return {pixel[0], pixel[1], pixel[2]};
}

/// The colours of the centres of the left and the right box, seen from (0, 0, 10) in a picture of 200 × 100.
std::array<std::array<uint8_t, 3>, 2> Boxes(const TTarnImage& image)
{
    return {ColorAt(image, 58, 50), ColorAt(image, 142, 50)};
}

constexpr std::array<uint8_t, 3> Red = {255, 0, 0}, Green = {0, 255, 0}, Blue = {0, 0, 255};

/// Two boxes, left and right, that the TimeSensors T and U turn from blue to green in `seconds` once started.
std::string BoxesTurningGreen(int seconds)
{
    std::string scene;
    for (const char* side : {"L", "R"})
        scene += "Transform { translation " + std::string(side == std::string("L") ? "-2" : "2") +
                 " 0 0 children Shape { geometry Box { size 3 3 1 }\n  appearance Appearance { material DEF " + side +
                 " Material { diffuseColor 0 0 0 emissiveColor 1 0 0 } } } }\n";
    const std::string cycle = std::to_string(seconds);
    return scene + "DEF T TimeSensor { cycleInterval " + cycle + " }\nDEF U TimeSensor { cycleInterval " + cycle +
           " }\nDEF C ColorInterpolator { key [0 1] keyValue [0 0 1, 0 1 0] }\n"
           "DEF D ColorInterpolator { key [0 1] keyValue [0 0 1, 0 1 0] }\n"
           "ROUTE T.fraction_changed TO C.set_fraction\nROUTE C.value_changed TO L.emissiveColor\n"
           "ROUTE U.fraction_changed TO D.set_fraction\nROUTE D.value_changed TO R.emissiveColor\n";
}

/// The boxes at 0, 1 and 3 seconds. The picture at 3 s is asked for first, so that the model is read again for the
/// one at 1 s, and both must be the frames of the range at their times.
std::array<std::array<std::array<uint8_t, 3>, 2>, 3> BoxesAtZeroOneAndThree(const TTemporaryFolder& folder,
                                                                            const std::string& model)
{
    const TRunResult result = RunIn(folder, model + " --geometry 200x100 --screenshot 3 late.png --screenshot 1 "
                                                    "early.png --screenshot-range 0 1 4 'r@counter(1).png'");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_EQ(folder.Read("early.png"), folder.Read("r2.png"));
    EXPECT_EQ(folder.Read("late.png"), folder.Read("r4.png"));
    return {Boxes(*Picture(folder, "r1.png")), Boxes(*Picture(folder, "early.png")),
            Boxes(*Picture(folder, "late.png"))};
}

TEST(ScreenShotTime, AScreenshotShowsTheSceneAsItIsThatLongAfterLoadingInAnyOrder)
{
    const TTemporaryFolder folder;
    WriteTimedScene(folder);
    // Later times first, then earlier ones, and a range from the load through the end of both animations.
    const TRunResult result =
        RunIn(folder, "timed.x3dv --geometry 200x100 --screenshot 3 end.png --screenshot 0.5 half.png "
                      "--screenshot-range 0 0.5 7 'r@counter(1).png' --screenshot 0.5 again.png");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;

    const std::unique_ptr<TTarnImage> end = Picture(folder, "end.png");
    const std::unique_ptr<TTarnImage> half = Picture(folder, "half.png");
    // Both animations ran once and stopped at their ends; half a second in, the movie shows its second frame.
    EXPECT_THAT(Boxes(*end), ElementsAre(Green, Blue));
    EXPECT_THAT(Boxes(*half)[1], Green);
    // The colour goes round through cyan.
    EXPECT_THAT(Boxes(*half)[0], ElementsAre(0, testing::AllOf(testing::Ge(126), testing::Le(130)), 255));
    EXPECT_THAT(Boxes(*Picture(folder, "r1.png")), ElementsAre(Blue, Red));

    // A screenshot at a time is the range's frame at that time.
    EXPECT_EQ(folder.Read("half.png"), folder.Read("r2.png"));
    EXPECT_EQ(folder.Read("again.png"), folder.Read("r2.png"));
    EXPECT_EQ(folder.Read("end.png"), folder.Read("r7.png"));
}

TEST(ScreenShotTime, AMoviePlaysAtTheRateOfItsFile)
{
    const TTemporaryFolder folder;
    // A movie of ten frames a second: red, green, blue and white, on a box that fills the picture.
    const std::array<const char*, 4> frames = {"255 0 0", "0 255 0", "0 0 255", "255 255 255"};
    for (size_t i = 0; i < frames.size(); ++i)
        folder.Write(
            "frame" + std::to_string(i + 1) + ".ppm", "P3 16 16 255\n" + [&] {
                std::string pixels;
                for (int pixel = 0; pixel < 16 * 16; ++pixel)
                    pixels += std::string(frames[i]) + "\n";
                return pixels;
            }());
    ASSERT_EQ(RunShell("cd '" + folder.Path() +
                       "' && ffmpeg -loglevel error -framerate 10 -i frame%d.ppm -qscale 1 movie.avi")
                  .ExitCode,
              0);
    folder.Write("movie.x3dv",
                 "#X3D V3.2 utf8\nPROFILE Interchange\n"
                 "NavigationInfo { headlight FALSE timeOriginAtLoad TRUE }\nViewpoint { position 0 0 10 }\n"
                 "Shape { geometry Box { size 20 20 1 }\n"
                 "  appearance Appearance { texture MovieTexture { url \"movie.avi\" } } }\n");

    // Each frame shows for a tenth of a second: two pictures of the range.
    const TRunResult result =
        RunIn(folder, "movie.x3dv --geometry 100x100 --screenshot-range 0 0.05 8 'r@counter(1).png'");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    std::vector<char> shown;
    for (int i = 1; i <= 8; ++i) {
        const auto [red, green, blue] = ColorAt(*Picture(folder, "r" + std::to_string(i) + ".png"), 50, 50);
        shown.push_back(std::min({red, green, blue}) > 200 ? 'W' : red > 200 ? 'R' : green > 200 ? 'G' : 'B');
    }
    EXPECT_EQ(std::string(shown.begin(), shown.end()), "RRGGBBWW");
}

TEST(ScreenShotTime, EachEventOfTheSceneHappensOnceForEachTimeItIsShown)
{
    const TTemporaryFolder folder;
    WriteTimedScene(folder);
    ASSERT_EQ(RunIn(folder, "timed.x3dv --geometry 200x100 --screenshot 3 end.png").ExitCode, 0);

    std::vector<std::string> lines;
    std::istringstream log(folder.Read("marlo3d_logger_run_0.log"));
    for (std::string line; std::getline(log, line);)
        lines.push_back(line.substr(line.find("Time:"), line.find_last_not_of('\r') + 1 - line.find("Time:")));
    EXPECT_THAT(lines, ElementsAre("Time: 0.00. Value: isActive TRUE", "Time: 2.04. Value: isActive FALSE"));
}

TEST(ScreenShotTime, WhatTheLoadStartsPlaysFromTheLoadAlsoWhenTheClockIsTheDate)
{
    const TTemporaryFolder folder;
    // The clock is the date. A ProximitySensor around the viewer starts two animations of two seconds, once, from
    // blue to green, as the model is loaded: on the left by its enterTime, on the right through a TimeTrigger that
    // hears its isActive.
    folder.Write("entered.x3dv", "#X3D V3.2 utf8\nPROFILE Immersive\n"
                                 "NavigationInfo { headlight FALSE type \"NONE\" }\nViewpoint { position 0 0 10 }\n" +
                                     BoxesTurningGreen(2) +
                                     "DEF P ProximitySensor { size 100 100 100 }\nDEF G TimeTrigger {}\n"
                                     "ROUTE P.enterTime TO T.startTime\nROUTE P.isActive TO G.set_boolean\n"
                                     "ROUTE G.triggerTime TO U.startTime\n");

    // Half way round from blue to green.
    constexpr std::array<uint8_t, 3> cyan = {0, 255, 255};
    EXPECT_THAT(BoxesAtZeroOneAndThree(folder, "entered.x3dv"),
                ElementsAre(ElementsAre(Blue, Blue), ElementsAre(cyan, cyan), ElementsAre(Green, Green)));
}

TEST(ScreenShotTime, WhatTheLoadBindsStartsAnimationsAtTheLoad)
{
    // The bindTime of the viewpoint (left) and of the NavigationInfo (right) that the load binds starts an
    // animation of four seconds, once, from blue to green. The clock is the date, or starts at the load.
    for (const char* origin : {"FALSE", "TRUE"}) {
        SCOPED_TRACE(origin);
        const TTemporaryFolder folder;
        folder.Write("bound.x3dv", "#X3D V3.2 utf8\nPROFILE Immersive\n"
                                   "DEF N NavigationInfo { headlight FALSE type \"NONE\" timeOriginAtLoad " +
                                       std::string(origin) + " }\nDEF V Viewpoint { position 0 0 10 }\n" +
                                       BoxesTurningGreen(4) +
                                       "ROUTE V.bindTime TO T.startTime\nROUTE N.bindTime TO U.startTime\n");

        // A quarter and three quarters of the way round from blue to green, through cyan.
        const auto quarter = ElementsAre(0, testing::AllOf(testing::Ge(126), testing::Le(130)), 255);
        const auto threeQuarters = ElementsAre(0, 255, testing::AllOf(testing::Ge(126), testing::Le(130)));
        EXPECT_THAT(BoxesAtZeroOneAndThree(folder, "bound.x3dv"),
                    ElementsAre(ElementsAre(Blue, Blue), ElementsAre(quarter, quarter),
                                ElementsAre(threeQuarters, threeQuarters)));
    }
}

TEST(ScreenShotTime, AWalkerFallsToTheFloorAsTheTimeGoesOn)
{
    const TTemporaryFolder folder;
    // Standing 6 m above the floor, the walker looks at a wall, blue above 3 m and red below.
    folder.Write("walk.x3dv",
                 "#X3D V3.2 utf8\nPROFILE Interchange\n"
                 "NavigationInfo { headlight FALSE type \"WALK\" avatarSize [0.25 1.6 0.75] }\n"
                 "Viewpoint { position 0 6 10 }\n"
                 "Transform { translation 0 -0.5 0 children Shape { geometry Box { size 100 1 100 }\n"
                 "  appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 0.5 0.5 0.5 } } } }\n"
                 "Transform { translation 0 1.5 0 children Shape { geometry Box { size 60 3 1 }\n"
                 "  appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 1 0 0 } } } }\n"
                 "Transform { translation 0 8 0 children Shape { geometry Box { size 60 10 1 }\n"
                 "  appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 0 0 1 } } } }\n");
    const TRunResult result = RunIn(folder, "walk.x3dv --geometry 100x100 --screenshot 3 floor.png "
                                            "--screenshot-range 0 3 2 'r@counter(1).png'");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;

    EXPECT_EQ(ColorAt(*Picture(folder, "r1.png"), 50, 50), Blue);
    EXPECT_EQ(ColorAt(*Picture(folder, "floor.png"), 50, 50), Red);
    // Read again for the range, the model falls the same way.
    EXPECT_EQ(folder.Read("floor.png"), folder.Read("r2.png"));
}

TEST(ScreenShotTime, AnimationsThatNobodyPlaysStayStillAsInTheWindow)
{
    const TTemporaryFolder folder;
    // A skeleton with a red square on a bone and two named animations that move it, one of them still running at the
    // last time asked for.
    folder.Write("page.ppm", "P3 1 1 255 255 255 255\n");
    folder.Write("model.atlas", "page.ppm\nsize: 1,1\nquad\n  xy: 0, 0\n  size: 1, 1\n");
    folder.Write("model.json", R"({"skeleton": {"spine": "3.8.99"},
        "bones": [{"name": "root"}, {"name": "b", "parent": "root"}],
        "slots": [{"name": "s", "bone": "b", "attachment": "quad", "color": "ff0000ff"}],
        "skins": {"default": {"s": {"quad": {"width": 100, "height": 100}}}},
        "animations": {
            "right": {"bones": {"b": {"translate": [{"time": 0, "x": 0}, {"time": 1, "x": 200}]}}},
            "up": {"bones": {"b": {"translate": [{"time": 0, "y": 0}, {"time": 3, "y": 200}]}}}}})");
    const TRunResult result = RunIn(
        folder, "model.json --geometry 100x100 --screenshot 0 still.png --screenshot 0.5 a.png --screenshot 2 b.png");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_EQ(Boxes(*Picture(folder, "still.png"))[0], Red);
    EXPECT_EQ(folder.Read("a.png"), folder.Read("still.png"));
    EXPECT_EQ(folder.Read("b.png"), folder.Read("still.png"));
}

TEST(ScreenShotTime, ALongTimeIsReachedQuickly)
{
    const TTemporaryFolder folder;
    WriteTimedScene(folder);
    // A day of frames of a movie would take minutes.
    const TRunResult result = RunIn(folder, "timed.x3dv --geometry 200x100 --screenshot 86400 day.png");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_THAT(Boxes(*Picture(folder, "day.png")), ElementsAre(Green, Blue));
}

TEST(ScreenShotTime, RangesFromEarlierTimesShowTheWorldAtEachOfTheirFrames)
{
    // The lamp on the left, green within a quarter of a second of each whole second, follows the time by a script;
    // the box on the right, red in the first second and blue from then on, by an interpolator whose run ends at 2 s.
    // Both ranges start before the time that the picture before them reached.
    const TTemporaryFolder folder;
    const TRunResult result = RunIn(folder, "'" + FixturePath("program/data/movie-rewind.x3dv") +
                                                "' --geometry 200x100 --screenshot 3 late.png --screenshot-range 0.5 "
                                                "0.5 3 'a@counter(1).png' --screenshot-range 0 1 3 'b@counter(1).png'");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_THAT(Boxes(*Picture(folder, "late.png")), ElementsAre(Green, Blue));
    const std::array<std::pair<const char*, std::array<std::array<uint8_t, 3>, 2>>, 6> frames = {{
        {"a1.png", {Red, Red}},
        {"a2.png", {Green, Blue}},
        {"a3.png", {Red, Blue}},
        {"b4.png", {Green, Red}},
        {"b5.png", {Green, Blue}},
        {"b6.png", {Green, Blue}},
    }};
    for (const auto& [name, boxes] : frames)
        EXPECT_EQ(Boxes(*Picture(folder, name)), boxes) << name;
}

} // namespace
} // namespace tarn
