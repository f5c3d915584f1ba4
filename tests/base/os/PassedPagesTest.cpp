#include "base/os/PassedPages.h"

#include "base/os/MappedFile.h"
#include "base/os/Memory.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace tarn {
namespace {

size_t PageSize()
{
    return size_t(sysconf(_SC_PAGESIZE));
}

/// Kilobytes of the mapping that holds `byte` that are in the program's memory.
size_t ResidentKilobytes(const void* byte)
{
    std::ifstream maps("/proc/self/smaps");
    bool inMapping = false;
    for (std::string line; std::getline(maps, line);) {
        uintptr_t start = 0, end = 0;
        // The first line of a mapping gives its addresses; those that follow, its figures.
        if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2)
            inMapping = start <= uintptr_t(byte) && uintptr_t(byte) < end;
        else if (inMapping && line.starts_with("Rss:"))
            return std::stoul(line.substr(4));
    }
    ADD_FAILURE() << "No mapping holds the byte";
    return 0;
}

/// No two runs of 251 bytes alike.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i % 251 + 1);
    return bytes;
}

TEST(DiscardPagesWithin, GivesBackOnlyTheWholePagesOfTheBlock)
{
    const size_t page = PageSize();
    void* memory = mmap(nullptr, 4 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    const std::unique_ptr<void, void (*)(void*)> guard(memory, [](void* block) { munmap(block, 4 * PageSize()); });
    auto* bytes = static_cast<char*>(memory);
    const std::string pattern = Pattern(4 * page);
    std::copy(pattern.begin(), pattern.end(), bytes);

    // Anonymous pages that were given back read as zeros, so the bytes show which went.
    DiscardPagesWithin(bytes + 100, page);
    DiscardPagesWithin(bytes + 3 * page + 1, page - 1);
    EXPECT_EQ(std::string_view(bytes, 4 * page), pattern);

    DiscardPagesWithin(bytes + 100, 3 * page);
    EXPECT_EQ(std::string_view(bytes, page), std::string_view(pattern).substr(0, page));
    EXPECT_EQ(std::string_view(bytes + page, 2 * page), std::string(2 * page, '\0'));
    EXPECT_EQ(std::string_view(bytes + 3 * page, page), std::string_view(pattern).substr(3 * page));
}

TEST(PassedPages, AReaderGoingThroughAMappedFileReadsItWholeAndLeavesLittleInMemory)
{
    const TTemporaryFolder folder;
    const std::string content = Pattern((size_t{20} << 20) + 12345);
    std::optional<TMappedFile> file = TMappedFile::Open(folder.Write("large.bin", content), 0);
    ASSERT_TRUE(file);
    const std::string_view bytes = file->Bytes();

    std::string read;
    TPassedPages passed(bytes.substr(10));
    for (size_t position = 0; position < bytes.size(); position += 4096 + 17) {
        const std::string_view piece = bytes.substr(position, 4096 + 17);
        read += piece;
        passed.Pass(piece.data() + piece.size());
    }
    EXPECT_TRUE(read == content);
    EXPECT_LT(ResidentKilobytes(bytes.data()), 8 << 10);
    // What was given back is read again from the file.
    EXPECT_TRUE(bytes == content);
}

TEST(PassedPages, OwnBytesArePassedOnlyWherePagesAreWhole)
{
    const std::string content = Pattern(size_t{12} << 20);
    std::string bytes = content;
    const std::string_view own = std::string_view(bytes).substr(100, 10 << 20);
    TPassedPages passed = TPassedPages::OfOwnBytes(own);
    const char* const position = own.data() + (5 << 20) + 3;
    passed.Pass(position);

    // Given back memory reads as zeros: a part behind the position, and nothing of what lies around `own` or after it.
    const size_t kept = position - bytes.data();
    const size_t firstZero = bytes.find('\0');
    ASSERT_NE(firstZero, std::string::npos);
    const size_t lastZero = bytes.rfind('\0');
    EXPECT_GE(firstZero, 100u);
    EXPECT_LT(firstZero, 100 + PageSize());
    EXPECT_LT(lastZero, kept);
    EXPECT_EQ(std::string_view(bytes).substr(kept), std::string_view(content).substr(kept));
    EXPECT_EQ(std::string_view(bytes).substr(0, firstZero), std::string_view(content).substr(0, firstZero));

    // Short bytes keep all their pages.
    const std::string_view shortBytes = std::string_view(bytes).substr(11 << 20);
    TPassedPages::OfOwnBytes(shortBytes).Pass(shortBytes.data() + shortBytes.size());
    EXPECT_EQ(shortBytes, std::string_view(content).substr(11 << 20));
}

TEST(PassedPages, LeavesOtherMemoryAlone)
{
    const std::string content = Pattern(size_t{12} << 20);
    std::string bytes = content;
    TPassedPages passed(bytes);
    passed.Pass(bytes.data() + bytes.size());
    TMappedFile::ReleasePages(bytes);
    EXPECT_TRUE(bytes == content);
}

} // namespace
} // namespace tarn
