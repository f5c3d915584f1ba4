#include "base/Parameters.h"
#include "support/Errors.h"
#include "viewer/CommandLine.h"
#include "window/Window.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

TCommandLine Parse(std::initializer_list<std::string> arguments)
{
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
    ASSERT_TRUE(single && range);
    EXPECT_EQ(single->Time, 0.5);
    EXPECT_EQ(single->URLPattern, "a.png");
    EXPECT_EQ(range->UseTime(2), 1.5);
    EXPECT_EQ(range->Count(), 3u);
    EXPECT_EQ(commandLine.Url, "model.x3d");

    for (const std::string count : {"-1", "0"})
        EXPECT_ERROR(Parse({"--screenshot-range", "0", "1", count, "f@counter(1).png"}), EInvalidParams,
                     "Invalid --screenshot-range FRAMES-COUNT \"" + count + "\": it must be at least 1");
}

TEST(ViewerOptions, WriteEncodingIgnoresCaseAndNamesWhatItRefuses)
{
    EXPECT_EQ(Parse({"--write-encoding", "XML"}).WriteEncoding, TX3DEncoding::xeXML);
    EXPECT_EQ(Parse({"--write-encoding=classic"}).WriteEncoding, TX3DEncoding::xeClassic);
    EXPECT_ERROR(Parse({"--write-encoding", "x3d"}), EInvalidParams, "Invalid --write-encoding argument \"x3d\"");
}

} // namespace
} // namespace tarn
