/*
 * Checks reading a file through a memory mapping instead of a copy. TMappedFile maps one file or
 * gives no value, and DownloadInPlace hands the bytes of a URL to a reader passed to Read, with
 * the same result as Download. The delicate case is a file that shrinks while the reader is still
 * in it.
 */
#include "base/url/DownloadInPlace.h"

#include "base/url/Download.h"
#include "base/url/Uri.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"

#include <unistd.h>

#include <algorithm>

namespace tarn {
namespace {

/// Large enough to be mapped, with no two runs of 251 bytes alike.
std::string LargeContent()
{
    // The values repeat every 251 bytes, a length that divides no power of two, so data taken from
    // an offset wrong by a power of two would differ.
    std::string bytes(MinimumMappedFileSize + 7, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

TEST(MappedFile, MapsOnlyARegularFileOfTheSizeAsked)
{
    const TTemporaryFolder folder;
    const std::string large = LargeContent();
    const std::string file = folder.Write("large.stl", large);

    std::optional<TMappedFile> mapped = TMappedFile::Open(file, large.size());
    ASSERT_TRUE(mapped);
    EXPECT_TRUE(mapped->Bytes() == large);
    // Both objects are destroyed at the end of the test, so the move must hand the mapping over
    // and leave only one owner.
    TMappedFile moved = std::move(*mapped);
    EXPECT_TRUE(moved.Bytes() == large);

    EXPECT_FALSE(TMappedFile::Open(file, large.size() + 1));
    // The size asked is right here, but a mapping of zero bytes isn't possible. The folder and the
    // device below fail because they are not regular files.
    EXPECT_FALSE(TMappedFile::Open(folder.Write("empty", ""), 0));
    EXPECT_FALSE(TMappedFile::Open(folder.Path(), 0));
    EXPECT_FALSE(TMappedFile::Open(folder.Path("missing"), 0));
    EXPECT_FALSE(TMappedFile::Open("/dev/zero", 0));
    // A system call would stop at the zero byte and see the name of the existing large file.
    EXPECT_FALSE(TMappedFile::Open(file + std::string(1, '\0') + "x", 0));
}

TEST(DownloadInPlace, GivesWhatDownloadGives)
{
    const TTemporaryFolder folder;
    const std::string large = folder.Write("Models/Büyük.stl", LargeContent());
    const std::string urls[] = {
        large,
        FilenameToUriSafe(large),
        // Found as Download finds a name written on Windows.
        CombineUri(folder.Path("models/a.wrl"), "..\\MODELS\\BÜYÜK.STL"),
        folder.Write("small.stl", "solid x\nendsolid x\n"),
        "data:model/stl;base64,SGVsbG8=",
    };
    // The reader returns a copy, so the comparison doesn't depend on how long the view stays
    // valid.
    for (const std::string& url : urls)
        EXPECT_TRUE(DownloadInPlace(url).Read([](std::string_view bytes) { return std::string(bytes); }) ==
                    Download(url))
            << url;
}

TEST(DownloadInPlace, AReaderOfAFileThatWasCutMeanwhileEndsInThatError)
{
    const TTemporaryFolder folder;
    const std::string file = folder.Write("large.stl", LargeContent());
    const auto cut = [&](std::string_view bytes) {
        // Pages of a mapping beyond the new end of the file normally raise SIGBUS when touched.
        // The count that follows reads every byte, so it surely gets there, and Read must turn
        // this into an exception.
        truncate(file.c_str(), 100);
        return std::count(bytes.begin(), bytes.end(), '\0');
    };
    EXPECT_ERROR(DownloadInPlace(file).Read(cut), EReadError, "File \"" + file + "\" changed while it was read");

    // Whatever the reader made of the zeros that it found.
    const auto cutAndFail = [&](std::string_view bytes) -> size_t {
        cut(bytes);
        throw EConvertError("Not a number");
    };
    // The first cut left only 100 bytes, so the file is written anew to be large enough for
    // mapping again.
    folder.Write("large.stl", LargeContent());
    EXPECT_ERROR(DownloadInPlace(file).Read(cutAndFail), EReadError, "changed while it was read");
}

TEST(DownloadInPlace, SaysWhyItCannotRead)
{
    const TTemporaryFolder folder;
    // A directory and a device are refused with a reason of their own, although both exist.
    const std::pair<std::string, std::string> cases[] = {
        {"ftp://h/x", "Downloading from protocol \"ftp\" is not supported"},
        {"", "Cannot convert URL \"\" to filename"},
        {folder.Path("missing.stl"), "No such file"},
        {folder.Path(), "Is a directory"},
        {"/dev/null", "It is a device"},
    };
    for (const auto& row : cases)
        EXPECT_ERROR(DownloadInPlace(row.first), EDownloadError, row.second);
}

} // namespace
} // namespace tarn
