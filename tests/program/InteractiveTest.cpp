#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

namespace tarn {
namespace {

/// Whether an X server can be started for the test, with a window manager and the tools that drive it.
bool DesktopAvailable()
{
    return RunShell("command -v xvfb-run && command -v openbox && command -v xdotool && command -v import").ExitCode ==
           0;
}

TEST(Interactive, OpensAModelTurnsItAndRemembersItAfterClosing)
{
    if (!DesktopAvailable())
        GTEST_SKIP() << "needs xvfb-run, openbox, xdotool and ImageMagick";

    const TTemporaryFolder folder;
    // The user drags across the model, then closes the window as the window manager offers.
    const std::string session = folder.Write("session.sh", R"(
openbox >/dev/null 2>&1 &
LP_NUM_THREADS=4 marlo3d "$1" &
viewer=$!
# A search ends with an X error when a window that it reads goes away meanwhile, as other windows open and close.
until window=$(xdotool search --sync --name ' - Marlo3D' 2>/dev/null); do sleep 0.2; done
sleep 2
import -window root before.png
xdotool mousemove 600 450 mousedown 1 mousemove 650 460 sleep 0.2 mousemove 750 480 mouseup 1
sleep 1
import -window root after.png
xdotool getwindowname "$window" > caption
xdotool windowactivate --sync "$window" key alt+F4
wait $viewer
)");
    const std::string model = FixturePath("../examples/table.wrl");
    const TRunResult result =
        RunShell("cd '" + folder.Path() + "' && timeout 60 xvfb-run -a -s '-screen 0 1280x900x24' sh '" + session +
                 "' '" + model + "'");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_THAT(folder.Read("caption"), testing::StartsWith("A table - Marlo3D — 3D Model Görüntüleyici"));
    EXPECT_NE(folder.Read("before.png"), folder.Read("after.png"));

    std::ifstream config(std::string(std::getenv("HOME")) + "/.config/marlo3d/marlo3d.conf");
    EXPECT_THAT(std::string(std::istreambuf_iterator<char>(config), {}), testing::HasSubstr("examples/table.wrl\""));
}

} // namespace
} // namespace tarn
