/*
 * Exercises TTarnZip directly and as a URL protocol, and TZipReader on raw archive bytes. An
 * archive is opened for reading from bytes or a file, or opened empty for writing. Once a protocol
 * is registered, downloads, save streams and file searches on its URLs reach that same archive.
 * Saved archives are read back, once by Python, while damaged or hugely expanding ones must fail
 * with EZipError.
 */
#include "base/zip/Zip.h"

#include "support/Errors.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"

namespace tarn {
namespace {

using namespace testing;
using enum TUriExists;

std::string SmallArchive()
{
    // Files() leaves out the directory entry "a/", returns backslashes as slashes and keeps the
    // empty name part of "a//f".
    const TZipEntry entries[] = {{"a/", ""}, {"a/b.png", "picture"}, {"a\\c\\d.x3d", "d"}, {"a/c/e", ""}, {"a//f", ""}};
    return WriteZip(entries);
}

TEST(Zip, ServesAsAProtocol)
{
    TTarnZip zip;
    zip.OpenBytes(SmallArchive());
    zip.RegisterUrlProtocol("pack");
    EXPECT_THAT(zip.Files(), ElementsAre("a/b.png", "a/c/d.x3d", "a/c/e", "a//f"));

    // Lookup ignores case, so /A/C/d.X3D finds a/c/d.x3d, and the extension gives its MIME type in
    // capitals too.
    EXPECT_THAT(DownloadWithMimeType("pack:/A/C/d.X3D"), FieldsAre("d", "model/x3d+xml"));
    EXPECT_ERROR(Download("pack:/missing.png"), EDownloadError, "not found (path in zip: missing.png)");
    EXPECT_ERROR(UrlSaveStream("pack:/new"), EZipNotOpen, "not open for writing");

    // a/b is the beginning of a/b.png but not a whole name, so it does not exist.
    const std::pair<const char*, TUriExists> cases[] = {
        {"pack:/", ueDirectory}, {"pack:/A/c/", ueDirectory}, {"pack:/a/b.png", ueFile}, {"pack:/a/b", ueNotExists}};
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(UriExists(url), expected) << url;

    std::vector<std::string> urls;
    FindFiles(
        "pack:/a", "*", true, [&](const TFileInfo& file, bool&) { urls.push_back(file.Url); },
        TFindFilesOption::ffRecursive);
    // The folder a/c is reported although it has no entry of its own.
    EXPECT_THAT(urls, ElementsAre("pack:/a/b.png", "pack:/a/c", "pack:/a/c/d.x3d", "pack:/a/c/e"));

    EXPECT_ERROR(zip.RegisterUrlProtocol("other"), EError, "already registered \"pack\"");
    // The temporary archive fails to take the name and is destroyed at once. That must not
    // unregister the first archive, which the next download checks.
    EXPECT_THROW(TTarnZip().RegisterUrlProtocol("pack"), EError);
    EXPECT_EQ(Download("pack:/a/b.png"), "picture");
}

TEST(Zip, SavesWhatOtherToolsRead)
{
    const TTemporaryFolder folder;
    const std::string large(3'000'000, 'x');

    TTarnZip zip;
    zip.OpenEmpty();
    zip.RegisterUrlProtocol("pack");
    zip.Write("çatı/a", "first");
    zip.WriteFromUrl("large", folder.Write("large", large));
    EXPECT_THROW(zip.Read("large"), EZipNotOpen);
    zip.Save(folder.Path("out.zip"));

    EXPECT_EQ(zip.Read("çatı/a"), "first");
    StreamSaveToFile("second", "pack:/çatı/a");
    // The stream is destroyed here without Close, so its entry must not reach the saved archive.
    UrlSaveStream("pack:/never closed")->Write("x");
    zip.Save(folder.Path("out.zip"));

    zip.Open(folder.Path("out.zip"));
    EXPECT_THAT(zip.Files(), ElementsAre("çatı/a", "large"));
    EXPECT_EQ(zip.Read("large"), large);
    EXPECT_THROW(zip.Save(folder.Path("out.zip")), EZipNotOpen);

    RunShell("cd " + folder.Path() + " && python3 -X utf8 -m zipfile -e out.zip unpacked");
    EXPECT_EQ(folder.Read("unpacked/çatı/a"), "second");
}

TEST(Zip, AStreamThatOutlivesItsArchiveFails)
{
    const TCapturedWarnings warnings;
    auto zip = std::make_unique<TTarnZip>();
    zip->OpenEmpty();
    zip->RegisterUrlProtocol("pack");
    const auto stream = UrlSaveStream("pack:/late");
    // Destroying the archive warns about the open stream, makes its later Close throw and removes
    // the protocol.
    zip.reset();

    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Unfinished writing to ZIP file \"late\"")));
    EXPECT_THROW(stream->Close(), EZipNotOpen);
    EXPECT_EQ(UriExists("pack:/"), ueNotExists);
}

TEST(Zip, DamageIsAnErrorAndNeverOtherContent)
{
    const TZipEntry entries[] = {{"a", "some text, some text"}};
    const std::string archive = WriteZip(entries);
    // The directory of a ZIP file stands at its end, so the first half alone cannot be opened.
    EXPECT_THROW(TZipReader::FromBytes(archive.substr(0, archive.size() / 2)), EZipError);
    EXPECT_THAT(TZipReader::FromBytes(WriteZip({}))->Names(), IsEmpty());

    for (size_t i = 0; i < archive.size(); ++i) {
        std::string damaged = archive;
        damaged[i] ^= 0x55;
        // Either the exact text or an EZipError passes; an exception of another type fails the
        // test. Read takes an index because the name may be the damaged part.
        try {
            EXPECT_EQ(TZipReader::FromBytes(damaged)->Read(0), entries[0].Bytes) << i;
        } catch (const EZipError&) {
        }
    }
}

TEST(Zip, FilesThatExpandFarBeyondTheSizeOfTheArchiveAreNotRead)
{
    const std::string small(1000, 'a'), zeros(40 << 20, '\0');
    const TZipEntry entries[] = {{"small", small}, {"zeros", zeros}, {"more zeros", zeros}};
    const TTemporaryFolder folder;
    const std::string archive = WriteZip(entries);
    const std::unique_ptr<TZipReader> readers[] = {TZipReader::FromBytes(archive),
                                                   TZipReader::FromFile(folder.Write("a.zip", archive))};
    for (const auto& reader : readers) {
        EXPECT_EQ(reader->Read(0), small);
        EXPECT_EQ(reader->Read(1).size(), zeros.size());
        // An entry counts once towards the limit: 40 MB stays below 64 MB when read again, but the
        // second 40 MB entry would make 80.
        EXPECT_EQ(reader->Read(1).size(), zeros.size());
        EXPECT_ERROR(reader->Read(2), EZipError, "\"more zeros\" would expand the ZIP archive to more than 64 MB");
        EXPECT_EQ(reader->Read(0), small);
    }
}

} // namespace
} // namespace tarn
