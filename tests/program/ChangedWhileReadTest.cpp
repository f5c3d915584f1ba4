#include "program/Desktop.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace tarn {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

// Large models of each format whose reader reads the file where it lies: a grid of squares, each of two triangles.
constexpr int Side = 450;

void AppendNumber(std::string& text, auto number)
{
    char digits[32];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

template <class T>
void AppendBinary(std::string& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

/// The corners of each triangle, counting the points from 0.
template <class TEach>
void ForEachTriangle(TEach each)
{
    for (int row = 0; row + 1 < Side; ++row)
        for (int column = 0; column + 1 < Side; ++column) {
            const int corner = row * Side + column;
            each(corner, corner + 1, corner + Side + 1);
            each(corner, corner + Side + 1, corner + Side);
        }
}

constexpr int TriangleCount = 2 * (Side - 1) * (Side - 1);

std::string ObjModel()
{
    std::string text;
    for (int point = 0; point < Side * Side; ++point) {
        text += "v ";
        AppendNumber(text, point % Side);
        text += ' ';
        AppendNumber(text, point / Side);
        text += " 0\n";
    }
    ForEachTriangle([&](int a, int b, int c) {
        for (const int corner : {a, b, c}) {
            text += corner == a ? "f " : " ";
            AppendNumber(text, corner + 1);
        }
        text += '\n';
    });
    return text;
}

std::string VrmlModel()
{
    std::string text = "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [\n";
    for (int point = 0; point < Side * Side; ++point) {
        AppendNumber(text, point % Side);
        text += ' ';
        AppendNumber(text, point / Side);
        text += " 0,\n";
    }
    text += "] } coordIndex [\n";
    ForEachTriangle([&](int a, int b, int c) {
        for (const int corner : {a, b, c}) {
            AppendNumber(text, corner);
            text += ' ';
        }
        text += "-1\n";
    });
    return text + "] } }\n";
}

std::string StlModel()
{
    std::string bytes(80, ' ');
    AppendBinary(bytes, uint32_t(TriangleCount));
    ForEachTriangle([&](int a, int b, int c) {
        for (const float value : {0.0f, 0.0f, 1.0f})
            AppendBinary(bytes, value);
        for (const int corner : {a, b, c})
            for (const float value : {float(corner % Side), float(corner / Side), 0.0f})
                AppendBinary(bytes, value);
        AppendBinary(bytes, uint16_t(0));
    });
    return bytes;
}

/// The points as three floats each, then the corners of the triangles as 32-bit indexes.
std::string PointsAndIndexes(bool countEachFace)
{
    std::string bytes;
    for (int point = 0; point < Side * Side; ++point)
        for (const float value : {float(point % Side), float(point / Side), 0.0f})
            AppendBinary(bytes, value);
    ForEachTriangle([&](int a, int b, int c) {
        if (countEachFace)
            AppendBinary(bytes, uint8_t(3));
        for (const int corner : {a, b, c})
            AppendBinary(bytes, uint32_t(corner));
    });
    return bytes;
}

std::string PlyModel()
{
    return "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(Side * Side) +
           "\nproperty float x\nproperty float y\nproperty float z\nelement face " + std::to_string(TriangleCount) +
           "\nproperty list uchar int vertex_indices\nend_header\n" + PointsAndIndexes(true);
}

std::string GlbModel()
{
    const std::string data = PointsAndIndexes(false);
    const size_t pointBytes = size_t(Side) * Side * 12;
    std::string json =
        R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],)"
        R"("buffers":[{"byteLength":)" +
        std::to_string(data.size()) + R"(}],"bufferViews":[{"buffer":0,"byteLength":)" + std::to_string(pointBytes) +
        R"(},{"buffer":0,"byteOffset":)" + std::to_string(pointBytes) + R"(,"byteLength":)" +
        std::to_string(data.size() - pointBytes) + R"(}],"accessors":[{"bufferView":0,"componentType":5126,"count":)" +
        std::to_string(Side * Side) + R"(,"type":"VEC3","min":[0,0,0],"max":[)" + std::to_string(Side - 1) + "," +
        std::to_string(Side - 1) + R"(,0]},{"bufferView":1,"componentType":5125,"count":)" +
        std::to_string(3 * TriangleCount) + R"(,"type":"SCALAR"}]})";
    json.resize((json.size() + 3) / 4 * 4, ' ');

    std::string bytes;
    for (const uint32_t word :
         {0x46546C67u, 2u, uint32_t(12 + 8 + json.size() + 8 + data.size()), uint32_t(json.size()), 0x4E4F534Au})
        AppendBinary(bytes, word);
    bytes += json;
    AppendBinary(bytes, uint32_t(data.size()));
    AppendBinary(bytes, 0x004E4942u);
    return bytes + data;
}

struct TFormat {
    const char* Extension;
    std::string (*Model)();
};

/// What another program does to the file while it is read.
enum class TChange {
    None,
    /// Cut to a third, as a program that dies while saving leaves it.
    Cut,
    /// Opened for writing, which empties it, and then written anew: what exporters do when they save.
    SaveOver,
    /// Written where it lies, at the same size, so that no page is lost.
    WriteInPlace,
};

/// The system names a file by the path with no links.
bool Mapped(pid_t process, const std::string& fileName)
{
    const std::string path = std::filesystem::canonical(fileName);
    std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.ends_with(' ' + path))
            return true;
    return false;
}

/// Whether the process holds the file open, as it does while it reads the mapped file.
bool HoldsOpen(pid_t process, const std::string& fileName)
{
    const std::filesystem::path path = std::filesystem::canonical(fileName);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error))
        if (std::filesystem::read_symlink(entry.path(), error) == path)
            return true;
    return false;
}

/// Whether the process was still reading the file at the moment that the file first changed.
bool Apply(TChange change, const std::string& fileName, std::string_view model, pid_t process)
{
    switch (change) {
    case TChange::None: return false;
    case TChange::Cut: {
        EXPECT_EQ(truncate(fileName.c_str(), off_t(model.size() / 3)), 0);
        return HoldsOpen(process, fileName);
    }
    case TChange::SaveOver: {
        const int file = open(fileName.c_str(), O_WRONLY | O_TRUNC);
        const bool read = HoldsOpen(process, fileName);
        EXPECT_EQ(write(file, model.data(), model.size()), ssize_t(model.size()));
        close(file);
        return read;
    }
    case TChange::WriteInPlace: {
        const int file = open(fileName.c_str(), O_WRONLY);
        const std::string_view written = "a change in the middle";
        EXPECT_EQ(pwrite(file, written.data(), written.size(), off_t(model.size() / 2)), ssize_t(written.size()));
        close(file);
        return HoldsOpen(process, fileName);
    }
    }
    return false;
}

struct TOutcome {
    /// As RunShell gives it.
    int ExitCode = -1;
    std::string Errors;
    /// Whether the program was still reading the file after it changed; when it was done before, it may succeed.
    bool ChangedWhileRead = false;
    /// From the mapping to the end of the reading, for a file that did not change.
    std::chrono::steady_clock::duration Reading = {};
};

/// Converts the model, and changes the file that long after the program has mapped it.
TOutcome ConvertWhileChanging(const TTemporaryFolder& folder, const std::string& fileName, std::string_view model,
                              TChange change, std::chrono::milliseconds delay)
{
    const std::optional<pid_t> started = StartProgram({fileName, "--write"}, folder.Path("errors"));
    if (!started)
        return {};
    const pid_t process = *started;

    TOutcome outcome;
    int status = 0;
    std::optional<std::chrono::steady_clock::time_point> mapped;
    bool reading = true;
    for (const auto start = std::chrono::steady_clock::now(); waitpid(process, &status, WNOHANG) == 0;) {
        if (std::chrono::steady_clock::now() - start > 60s) {
            ADD_FAILURE() << "The program did not end";
            kill(process, SIGKILL);
            waitpid(process, &status, 0);
            break;
        } else if (!mapped && Mapped(process, fileName)) {
            mapped = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(delay);
            outcome.ChangedWhileRead = Apply(change, fileName, model, process);
        } else if (mapped && reading && !HoldsOpen(process, fileName)) {
            reading = false;
            outcome.Reading = std::chrono::steady_clock::now() - *mapped;
        } else {
            std::this_thread::sleep_for(100us);
        }
    }
    outcome.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.Errors = folder.Read("errors");
    return outcome;
}

class ChangedWhileRead : public testing::TestWithParam<TFormat> {};

TEST_P(ChangedWhileRead, AModelChangedWhileItIsConvertedGivesAMessageAndExitCodeOneNeverASignal)
{
    const TTemporaryFolder folder;
    const std::string model = GetParam().Model();
    const std::string fileName = folder.Path("model") + GetParam().Extension;
    // Unchanged, the model reads; the changes come within the time that the reading took.
    std::ofstream(fileName, std::ios::binary) << model;
    // On a busy machine the whole reading may fall between two looks at the process, and is looked for again.
    TOutcome unchanged;
    for (int attempt = 0; attempt < 5 && unchanged.Reading == 0ms; ++attempt)
        unchanged = ConvertWhileChanging(folder, fileName, model, TChange::None, 0ms);
    ASSERT_EQ(unchanged.ExitCode, 0);
    EXPECT_EQ(unchanged.Errors, "");
    ASSERT_GT(unchanged.Reading, 0ms) << "The file was never seen mapped";
    const auto part = [&](int quarters) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(unchanged.Reading * quarters / 4);
    };
    const std::pair<TChange, std::chrono::milliseconds> cases[] = {
        {TChange::SaveOver, 0ms},         {TChange::Cut, 0ms}, {TChange::SaveOver, part(1)}, {TChange::Cut, part(2)},
        {TChange::WriteInPlace, part(1)},
    };

    int changedWhileRead = 0;
    for (const auto& [change, delay] : cases) {
        std::ofstream(fileName, std::ios::binary) << model;
        const TOutcome outcome = ConvertWhileChanging(folder, fileName, model, change, delay);
        const std::string name = "change " + std::to_string(int(change)) + " after " + std::to_string(delay.count());
        EXPECT_THAT(outcome.ExitCode, testing::AnyOf(0, 1)) << name << ": " << outcome.Errors;
        if (outcome.ChangedWhileRead) {
            ++changedWhileRead;
            EXPECT_EQ(outcome.ExitCode, 1) << name;
            EXPECT_THAT(outcome.Errors, HasSubstr("File \"" + fileName + "\" changed while it was read")) << name;
        }
    }
    // A change at once comes while the program reads, unless this test was kept waiting longer than the reading took;
    // one later, only as long as the machine is as busy as it was for the first run.
    EXPECT_GE(changedWhileRead, 1);
}

TEST(ChangedWhileReadInTheWindow, AModelSavedOverWhileItOpensGivesTheMessageAndTheProgramGoesOn)
{
    if (!DesktopAvailable())
        GTEST_SKIP() << "needs xvfb-run, openbox, xdotool and ImageMagick";

    const TTemporaryFolder folder;
    const std::string model = ObjModel();
    const std::string fileName = folder.Write("model.obj", model);
    // The test saves over the model once the program reads it, and then lets the session go on.
    const std::string session = folder.Write("session.sh", std::string(R"(
openbox >/dev/null 2>&1 &
marlo3d "$1" &
viewer=$!
echo $viewer > pid
until [ -e changed ]; do sleep 0.05; done
until window=$(xdotool search --sync --name ' - Marlo3D' 2>/dev/null); do sleep 0.2; done
window=$(echo "$window" | head -n 1)
sleep 2
kill -0 $viewer && echo running > state
import -window root message.png
# The message first, then the window.
timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key Return
sleep 0.5
)") + std::string(CloseTheWindow) + "echo $? >> state\n");
    folder.Write("failures", "");
    std::thread run([&] {
        const TRunResult result =
            RunShell("cd '" + folder.Path() + "' && timeout 60 xvfb-run -a -s '-screen 0 1280x900x24' sh '" + session +
                     "' '" + fileName + "'");
        EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    });

    bool changedWhileRead = false;
    pid_t process = 0;
    for (const auto start = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - start < 50s;) {
        if (!process) {
            std::ifstream(folder.Path("pid")) >> process;
        } else if (Mapped(process, fileName)) {
            changedWhileRead = Apply(TChange::SaveOver, fileName, model, process);
            break;
        }
        std::this_thread::sleep_for(100us);
    }
    folder.Write("changed", "");
    run.join();

    EXPECT_TRUE(changedWhileRead);
    EXPECT_EQ(folder.Read("state"), "running\n0\n");
    EXPECT_EQ(folder.Read("failures"), "");
}

INSTANTIATE_TEST_SUITE_P(Formats, ChangedWhileRead,
                         testing::Values(TFormat{".obj", ObjModel}, TFormat{".wrl", VrmlModel},
                                         TFormat{".stl", StlModel}, TFormat{".ply", PlyModel},
                                         TFormat{".glb", GlbModel}),
                         [](const testing::TestParamInfo<TFormat>& format) { return format.param.Extension + 1; });

} // namespace
} // namespace tarn
