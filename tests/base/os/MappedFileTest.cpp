#include "base/os/MappedFile.h"

#include "support/Errors.h"
#include "support/TemporaryFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

namespace tarn {
namespace {

size_t PageSize()
{
    return size_t(sysconf(_SC_PAGESIZE));
}

/// Eight pages of letters, and a little more.
std::string Content()
{
    std::string bytes(8 * PageSize() + 100, 'a');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

/// What another program does to the file while it is mapped.
void Truncate(const std::string& fileName, size_t size)
{
    ASSERT_EQ(truncate(fileName.c_str(), off_t(size)), 0);
}

void Overwrite(const std::string& fileName, size_t offset, std::string_view bytes)
{
    const int file = open(fileName.c_str(), O_WRONLY);
    ASSERT_GE(file, 0);
    EXPECT_EQ(pwrite(file, bytes.data(), bytes.size(), off_t(offset)), ssize_t(bytes.size()));
    close(file);
}

/// The bytes, read as a reader reads them, on the calling thread or another.
std::string ReadOn(bool workerThread, std::string_view bytes)
{
    std::string read;
    const auto copy = [&] { read.assign(bytes); };
    if (workerThread)
        std::thread(copy).join();
    else
        copy();
    return read;
}

TEST(MappedFile, APageCutAwayWhileMappedReadsAsZerosOnEveryThreadAndTheFileIsSaidToHaveChanged)
{
    const TTemporaryFolder folder;
    const std::string content = Content();
    for (const bool workerThread : {false, true}) {
        const std::string fileName = folder.Write("model.bin", content);
        std::optional<TMappedFile> file = TMappedFile::Open(fileName, 0);
        ASSERT_TRUE(file);
        const std::string_view bytes = file->Bytes();
        // The first page in memory already, as a reader that has begun leaves it.
        EXPECT_EQ(bytes[0], 'a');
        file->CheckIntact();

        Truncate(fileName, 2 * PageSize() + 10);
        const std::string read = ReadOn(workerThread, bytes);
        EXPECT_EQ(read.substr(0, 2 * PageSize() + 10), content.substr(0, 2 * PageSize() + 10));
        // The rest of the last page of a file reads as zeros, as do the pages that were lost.
        EXPECT_EQ(read.substr(2 * PageSize() + 10), std::string(content.size() - 2 * PageSize() - 10, '\0'));
        EXPECT_ERROR(file->CheckIntact(), EReadError, "File \"" + fileName + "\" changed while it was read");

        // Grown back to its old size, the file still counts as changed; mapped anew, it reads whole.
        Truncate(fileName, content.size());
        EXPECT_ERROR(file->CheckIntact(), EReadError, "changed while it was read");
        file.reset();
        file = TMappedFile::Open(fileName, 0);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->Bytes().substr(0, 10), content.substr(0, 10));
        file->CheckIntact();
    }
}

TEST(MappedFile, TellsOfAFileWrittenInPlaceOnlyAFileThatChanged)
{
    const TTemporaryFolder folder;
    const std::string content = Content();
    const std::string fileName = folder.Write("model.bin", content);
    {
        // Written where it lies, at the same size: no page is lost, and those read from now on are the new ones.
        const std::optional<TMappedFile> file = TMappedFile::Open(fileName, 0);
        ASSERT_TRUE(file);
        Overwrite(fileName, 5 * PageSize(), "changed");
        EXPECT_EQ(file->Bytes().substr(5 * PageSize(), 7), "changed");
        EXPECT_ERROR(file->CheckIntact(), EReadError, "changed while it was read");
    }
    {
        // Saved anew under the same name, as an editor saves: the mapped file stays as it was.
        const std::optional<TMappedFile> file = TMappedFile::Open(fileName, 0);
        ASSERT_TRUE(file);
        const std::string saved = folder.Write("saved.bin", "another model");
        std::filesystem::rename(saved, fileName);
        EXPECT_TRUE(file->Bytes() ==
                    Content().substr(0, 5 * PageSize()) + "changed" + Content().substr(5 * PageSize() + 7));
        file->CheckIntact();
    }
}

TEST(MappedFile, APageLostWithNoChangeToTheFileIsSaidToBeUnreadable)
{
    const TTemporaryFolder folder;
    const std::string content = Content();
    const std::string fileName = folder.Write("model.bin", content);
    const std::optional<TMappedFile> file = TMappedFile::Open(fileName, 0);
    ASSERT_TRUE(file);

    // As a disk that fails takes a page away: cut, then put back as it was, to the time of its last change.
    struct stat status = {};
    ASSERT_EQ(stat(fileName.c_str(), &status), 0);
    Truncate(fileName, PageSize());
    EXPECT_EQ(ReadOn(true, file->Bytes()).substr(PageSize()), std::string(content.size() - PageSize(), '\0'));
    Truncate(fileName, content.size());
    const timespec times[] = {status.st_atim, status.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, fileName.c_str(), times, 0), 0);

    EXPECT_ERROR(file->CheckIntact(), EReadError,
                 "Unable to read file \"" + fileName + "\": part of it could not be read from its disk");
}

/// A SIGBUS of a file mapped in the ordinary way, which this class does not know.
[[noreturn]] void FaultOutsideTheMappings(const TTemporaryFolder& folder)
{
    // A mapping of this class first, so that its handler is installed.
    const std::optional<TMappedFile> ours = TMappedFile::Open(folder.Write("ours.bin", Content()), 0);
    const std::string fileName = folder.Write("theirs.bin", Content());
    const int file = open(fileName.c_str(), O_RDONLY);
    auto* bytes = static_cast<volatile const char*>(mmap(nullptr, Content().size(), PROT_READ, MAP_PRIVATE, file, 0));
    truncate(fileName.c_str(), 0);
    std::printf("%c", bytes[4 * PageSize()]);
    _exit(0);
}

TEST(MappedFileDeathTest, AFaultInAnotherMappingGoesToTheHandlerThatWasThereBefore)
{
    // Each in a process started anew, where no mapping has installed the handler yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TTemporaryFolder folder;
    // Ended by the signal, or by the handler that a sanitizer installs for it: never carried on.
    EXPECT_EXIT(
        FaultOutsideTheMappings(folder), [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status); }, "");
    EXPECT_EXIT(
        {
            struct sigaction before = {};
            before.sa_handler = [](int) { _exit(42); };
            sigaction(SIGBUS, &before, nullptr);
            FaultOutsideTheMappings(folder);
        },
        testing::ExitedWithCode(42), "");
}

} // namespace
} // namespace tarn
