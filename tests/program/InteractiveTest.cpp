#include "program/Desktop.h"
#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

namespace tarn {
namespace {

TEST(Interactive, OpensAModelTurnsItAndRemembersItAfterClosing)
{
    if (!DesktopAvailable())
        GTEST_SKIP() << "needs xvfb-run, openbox, xdotool and ImageMagick";

    const TTemporaryFolder folder;
    // The user waits for the table, drags across it, then closes the window as the window manager offers. The middle
    // of the window is compared as pixels: it holds the table, and neither the clock of the status text nor the frame
    // rate of the title. A busy machine is waited for, 20 seconds at most for each step.
    const std::string session = folder.Write("session.sh", std::string(R"sh(
openbox >/dev/null 2>&1 &
LP_NUM_THREADS=4 marlo3d "$1" &
viewer=$!
# A search ends with an X error when a window that it reads goes away meanwhile, as other windows open and close.
until window=$(xdotool search --sync --onlyvisible --name '^A table - Marlo3D' 2>/dev/null); do sleep 0.2; done
window=$(echo "$window" | head -n 1)
middle() { import -window "$window" shot.png 2>>seen && convert shot.png -gravity center -crop 60%x60%+0+0 +repage "$@"; }
# The middle of the empty view has one colour, that of the table many.
until=$(( $(date +%s) + 20 ))
until [ "$(middle -format %k info: 2>>seen)" -gt 10 ] 2>/dev/null; do
    [ "$(date +%s)" -ge $until ] && { echo "no table: $(middle -format %k info:), $(tail -n 1 seen)" >> failures; break; }
    sleep 0.2
done
middle rgb:before.rgb
xdotool mousemove --window "$window" 470 370 mousedown 1 mousemove --window "$window" 520 380 sleep 0.2 \
    mousemove --window "$window" 620 400 mouseup 1
until=$(( $(date +%s) + 20 ))
until middle rgb:after.rgb && ! cmp -s before.rgb after.rgb; do
    [ "$(date +%s)" -ge $until ] && { echo "the table did not turn" >> failures; break; }
    sleep 0.2
done
xdotool getwindowname "$window" > caption
)sh") + std::string(CloseTheWindow));
    folder.Write("failures", "");
    const std::string model = FixturePath("../examples/table.wrl");
    const TRunResult result =
        RunShell("cd '" + folder.Path() + "' && timeout 90 xvfb-run -a -s '-screen 0 1280x900x24' sh '" + session +
                 "' '" + model + "'");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_EQ(folder.Read("failures"), "");
    EXPECT_THAT(folder.Read("caption"), testing::StartsWith("A table - Marlo3D — 3D Model Görüntüleyici"));

    std::ifstream config(std::string(std::getenv("HOME")) + "/.config/marlo3d/marlo3d.conf");
    EXPECT_THAT(std::string(std::istreambuf_iterator<char>(config), {}), testing::HasSubstr("examples/table.wrl\""));
}

} // namespace
} // namespace tarn
