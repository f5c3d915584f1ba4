/*
 * Runs the linked fuzz target over the files named on the command line, with its initialisation
 * first and then one call per file holding the file's whole contents. A directory stands for the
 * regular files anywhere below it.
 */
#include "base/os/FileStreams.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Replay(const std::filesystem::path& path)
{
    const std::string bytes = tarn::ReadFileBytes(path);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

/// Gives a fuzzer's inputs to it once each, so that a build without libFuzzer keeps the fuzzers working.
int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    namespace fs = std::filesystem;
    size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        if (!fs::is_directory(argv[i])) {
            Replay(argv[i]);
            ++count;
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(argv[i]))
            if (entry.is_regular_file()) {
                Replay(entry.path());
                ++count;
            }
    }
    std::fprintf(stderr, "%zu inputs read\n", count);
    // Without a single input the exit code is 1, so a mistyped empty directory does not pass for a
    // good run.
    return count > 0 ? 0 : 1;
}
