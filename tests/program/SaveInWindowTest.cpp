#include "program/Desktop.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <cstring>

namespace tarn {
namespace {

/// 31 levels of Transforms, each holding the next twice, the second time moved aside: 2^31 paths lead to the box.
std::string DoublingBoxes()
{
    std::string x3d = "<Transform DEF='N0'><Shape><Appearance><Material diffuseColor='1 0 0'/></Appearance>"
                      "<Box size='0.1 0.1 0.1'/></Shape></Transform>";
    for (int level = 1; level <= 30; ++level)
        x3d = "<Transform DEF='N" + std::to_string(level) + "'>" + x3d +
              "<Transform translation='0.2 0 0'><Transform USE='N" + std::to_string(level - 1) +
              "'/></Transform></Transform>";
    return "<X3D version='3.3' profile='Interchange'><Scene>" + x3d + "</Scene></X3D>";
}

size_t Occurrences(std::string_view text, std::string_view part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST(SaveInWindow, AModelThatUsesItsNodesAgainAndAgainIsSavedAsGltfWithinTheCaps)
{
    if (!DesktopAvailable())
        GTEST_SKIP() << "needs xvfb-run, openbox, xdotool and ImageMagick";

    const TTemporaryFolder folder;
    const std::string model = folder.Write("doubling.x3d", DoublingBoxes());
    // The user saves the model twice through Dosya, Farklı Kaydet, then closes the window. Each file is waited for
    // until it stops growing, 30 seconds at most.
    const std::string session = folder.Write("session.sh", std::string(R"sh(
openbox >/dev/null 2>&1 &
LP_NUM_THREADS=2 marlo3d "$1" &
viewer=$!
until window=$(xdotool search --sync --onlyvisible --name '^doubling.x3d - Marlo3D' 2>/dev/null); do sleep 0.2; done
window=$(echo "$window" | head -n 1)
for out in "$PWD/out.gltf" "$PWD/out.glb"; do
    timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key ctrl+s
    until=$(( $(date +%s) + 30 ))
    until xdotool search --onlyvisible --name 'Farklı Kaydet' >/dev/null 2>&1; do
        [ "$(date +%s)" -ge $until ] && { echo "no dialog for $out" >> failures; break; }
        sleep 0.2
    done
    sleep 0.5
    xdotool key ctrl+a
    xdotool type "$out"
    xdotool key Return
    size=-1
    until [ -s "$out" ] && [ "$(stat -c %s "$out")" = "$size" ]; do
        [ "$(date +%s)" -ge $until ] && { echo "$out not written" >> failures; break; }
        [ -e "$out" ] && size=$(stat -c %s "$out")
        sleep 1
    done
done
)sh") + std::string(CloseTheWindow));
    folder.Write("failures", "");
    const TRunResult result =
        RunShell("cd '" + folder.Path() + "' && timeout 120 xvfb-run -a -s '-screen 0 1280x900x24' sh '" + session +
                 "' '" + model + "'");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_EQ(folder.Read("failures"), "");

    // A node for each shape of the first copies, a few thousand, and the buffer of one box.
    const std::string json = folder.Read("out.gltf");
    EXPECT_THAT(json, testing::EndsWith("}"));
    EXPECT_LE(json.size(), 3'000'000u);
    EXPECT_EQ(Occurrences(json, R"("meshes":[{)"), 1u);
    EXPECT_GT(Occurrences(json, R"("mesh":0)"), 1'000u);
    EXPECT_LE(Occurrences(json, R"("mesh":0)"), 10'001u);

    // Whole: the header gives the length of the file.
    const std::string binary = folder.Read("out.glb");
    ASSERT_GE(binary.size(), 12u);
    uint32_t length = 0;
    std::memcpy(&length, binary.data() + 8, sizeof(length));
    EXPECT_EQ(length, binary.size());
    EXPECT_LE(binary.size(), 3'000'000u);
}

} // namespace
} // namespace tarn
