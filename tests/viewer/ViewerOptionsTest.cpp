/*
 * Checks how the command line of the viewer becomes a TCommandLine: anti-aliasing, queued
 * screenshots, the model's address and the encoding to write. Parse builds the parameters and
 * returns the parsed result, and refused arguments surface as EInvalidParams with a message that
 * quotes them. The screenshot test also covers the arithmetic of ranges, where a step can be too
 * small for a double to add to the start time.
 */
#include "base/Parameters.h"
#include "support/Errors.h"
#include "viewer/CommandLine.h"
#include "viewer/ScreenShots.h"
#include "window/Window.h"

#include <gmock/gmock.h>

#include <tuple>

namespace tarn {
namespace {

TCommandLine Parse(std::initializer_list<std::string> arguments)
{
    // The first parameter is the name of the program, so the given arguments start at the second.
    TParameters parameters{"marlo3d"};
    parameters.insert(parameters.end(), arguments);
    std::optional<TCommandLine> commandLine = ParseCommandLine(parameters);
    EXPECT_TRUE(commandLine.has_value());
    return commandLine ? std::move(*commandLine) : TCommandLine{};
}

TEST(ViewerOptions, AntiAliasingIsClampedToTheLevelsThereAre)
{
    for (const auto& [amount, level] : {std::pair("-3", TAntiAliasing::aaNone),
                                        {"4", TAntiAliasing::aa4SamplesNicer},
                                        {"99", TAntiAliasing::aa16SamplesNicer}})
        EXPECT_EQ(Parse({"--anti-alias", amount}).AntiAliasing, level) << amount;
}

TEST(ViewerOptions, ScreenshotsAreQueuedInTheOrderGiven)
{
    const TCommandLine commandLine = Parse(
        {"model.x3d", "--screenshot", "0.5", "a.png", "--screenshot-range", "1", "0.25", "3", "f@counter(1).png"});
    ASSERT_EQ(commandLine.ScreenShots.Requests.size(), 2u);
    const auto* single = dynamic_cast<const TSingleScreenShot*>(commandLine.ScreenShots.Requests[0].get());
    const auto* range = dynamic_cast<const TRangeScreenShot*>(commandLine.ScreenShots.Requests[1].get());
    // Each cast gives null for the other kind of request, so this also proves the order of the
    // queue.
    ASSERT_TRUE(single && range);
    EXPECT_EQ(single->Time, 0.5);
    EXPECT_EQ(single->URLPattern, "a.png");
    // Frames count from 0: 1 + 2 * 0.25 = 1.5.
    EXPECT_EQ(range->UseTime(2), 1.5);
    // A time is read as the window's prompts read it.
    EXPECT_EQ(dynamic_cast<const TRangeScreenShot&>(
                  *Parse({"--screenshot-range", "1e1", "1/25", "3", "f.avi"}).ScreenShots.Requests[0])
                  .TimeStep,
              0.04);
    EXPECT_ERROR(Parse({"--screenshot", "1/", "a.png"}), EInvalidParams, "Invalid argument of --screenshot: ");
    EXPECT_EQ(range->Count(), 3u);
    EXPECT_EQ(commandLine.Url, "model.x3d");

    for (const std::string count : {"-1", "0"})
        EXPECT_ERROR(Parse({"--screenshot-range", "0", "1", count, "f@counter(1).png"}), EInvalidParams,
                     "Invalid --screenshot-range FRAMES-COUNT \"" + count + "\": it must be at least 1");
    // As many frames as the window's prompt takes, and no more.
    EXPECT_EQ(Parse({"--screenshot-range", "0", "1", "4294967295", "f.avi"}).ScreenShots.Requests[0]->Count(),
              4294967295u);
    // The limit is the largest value of 32 bits without a sign, and this count is one more.
    EXPECT_ERROR(Parse({"--screenshot-range", "0", "1", "4294967296", "f.avi"}), EInvalidParams,
                 "Invalid --screenshot-range FRAMES-COUNT \"4294967296\": it must be at most 4294967295");

    // A step is kept where the times that a double holds are fine enough for it, backwards too; absolute times of
    // this century are.
    const std::tuple<double, double, bool> steps[] = {
        {0, 0, false},       {0, 1e-300, true},  {1.8e9, 0.04, true},  {-1.8e9, -0.04, true},
        {1e40, 0.04, false}, {1e40, 1e30, true}, {1.8e9, 1e-9, false}, {-1e40, 1, false},
    };
    // Near 1.8e9 neighbouring doubles are about 2.4e-7 apart, so a step of 0.04 is kept and one of
    // 1e-9 is lost. Near 1e40 they are about 1.2e24 apart, which loses 0.04 but keeps 1e30. A step
    // of 0 does not count as kept.
    for (const auto& [start, step, kept] : steps)
        EXPECT_EQ(TRangeScreenShot::StepKeptAt(start, step), kept) << start << " " << step;
    // Up to the last frame, whose time may pass what a double holds, or where the step is lost.
    EXPECT_TRUE(TRangeScreenShot::StepKeptThrough(0, 0.04, 4294967295u));
    // The third frame would be at 2e308, beyond the largest double, about 1.8e308. A single frame
    // stays at the start, so its step does not matter.
    EXPECT_FALSE(TRangeScreenShot::StepKeptThrough(0, 1e308, 3));
    EXPECT_TRUE(TRangeScreenShot::StepKeptThrough(0, 1e308, 1));
}

TEST(ViewerOptions, WriteEncodingIgnoresCaseAndNamesWhatItRefuses)
{
    EXPECT_EQ(Parse({"--write-encoding", "XML"}).WriteEncoding, TX3DEncoding::xeXML);
    EXPECT_EQ(Parse({"--write-encoding=classic"}).WriteEncoding, TX3DEncoding::xeClassic);
    EXPECT_ERROR(Parse({"--write-encoding", "x3d"}), EInvalidParams, "Invalid --write-encoding argument \"x3d\"");
}

} // namespace
} // namespace tarn
