/*
 * Ties a folder on disk to the life of an object, with helpers that write, read and list files by
 * names relative to it.
 */
#include "support/TemporaryFolder.h"

#include "base/Errors.h"
#include "base/os/FileStreams.h"

#include <cstdlib>
#include <filesystem>

namespace tarn {

TTemporaryFolder::TTemporaryFolder() : FPath(std::filesystem::temp_directory_path() / "tarn-test-XXXXXX")
{
    // mkdtemp replaces the six final X in place, so the slash can be added only afterwards.
    OSCheck(mkdtemp(FPath.data()) != nullptr, FPath);
    FPath += '/';
}

TTemporaryFolder::~TTemporaryFolder()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}

std::string TTemporaryFolder::Write(std::string_view name, std::string_view contents) const
{
    const std::filesystem::path path = Path(name);
    create_directories(path.parent_path());
    WriteFileBytes(path, contents);
    return path;
}

std::string TTemporaryFolder::Read(std::string_view name) const
{
    return ReadFileBytes(Path(name));
}

std::vector<std::string> TTemporaryFolder::Names() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FPath))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace tarn
