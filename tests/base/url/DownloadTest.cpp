/*
 * Checks loading and saving by URL against real files in a temporary folder: the built-in
 * protocols, names written as on Windows, gzip data, and the tarn-data and tarn-config locations.
 * Reading and writing differ on purpose in the tests: a read may find a file under a differently
 * written name, while a write takes the name literally. Errors are compared by type and text. The
 * protocol registry and the data override are global, so the tests that change them also put them
 * back.
 */
#include "base/url/Download.h"

#include "base/Guards.h"
#include "base/stream/Gzip.h"
#include "base/url/DataDirectories.h"
#include "base/url/Protocols.h"
#include "base/url/Uri.h"
#include "base/zip/ZipFormat.h"
#include "support/Errors.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"

namespace tarn {
namespace {

using namespace testing;
using enum TUriExists;
constexpr TStreamOption Gzip = TStreamOption::soGzip;

TEST(Download, ReadsTheBuiltInProtocols)
{
    const TTemporaryFolder folder;
    const std::string file = folder.Write("a #1.x3d", "scene");
    // In a plain path "#" belongs to the file name. In a URI it starts a fragment, so
    // FilenameToUriSafe has to encode the first "#", and the "#view" added after it is dropped.
    EXPECT_THAT(DownloadWithMimeType(file), FieldsAre("scene", "model/x3d+xml"));
    EXPECT_THAT(DownloadWithMimeType(FilenameToUriSafe(file) + "#view"), FieldsAre("scene", "model/x3d+xml"));
    // The line break inside the base64 text is skipped. In the script URL below, the space and
    // line break in front are skipped too, but "# x" stays part of the content.
    EXPECT_THAT(DownloadWithMimeType("data:a/b;base64,SGVs\r\nbG8="), FieldsAre("Hello", "a/b"));
    EXPECT_THAT(DownloadWithMimeType("\n tarnscript:f() # x"), FieldsAre("f() # x", "text/x-tarnscript"));
}

TEST(Download, SaysWhyItCannotRead)
{
    const TTemporaryFolder folder;
    const TCapturedWarnings warnings;
    // In the last case "%00" decodes to a zero byte, at which a system call would end the name and
    // open the existing file "secret" instead of something ending in ".png". The conversion to a
    // file name has to refuse it.
    const std::pair<std::string, std::string> cases[] = {
        {"ftp://h/x", "Downloading from protocol \"ftp\" is not supported"},
        {"", "Cannot convert URL \"\" to filename"},
        {"data:xyz", "Error when downloading \"data:xyz\": Invalid data: URI scheme"},
        {"tarn-config:/missing", "No such file"},
        {folder.Path(), "Is a directory"},
        {"/dev/null", "It is a device"},
        {"file://" + folder.Write("secret", "") + "%00.png", "Cannot convert URL"},
    };
    for (const auto& row : cases)
        EXPECT_ERROR(Download(row.first), EDownloadError, row.second);
}

TEST(Download, FindsFilesNamedAsOnWindowsButNeverWritesSo)
{
    const TTemporaryFolder folder;
    folder.Write("Textures/Işık Çatı.png", "found");
    folder.Write("model/a", "lower");
    folder.Write("model/A", "upper");

    const std::string url = CombineUri(folder.Path("model/m.x3d"), "..\\TEXTURES\\IŞIK ÇATI.PNG");
    EXPECT_EQ(Download(url), "found");
    EXPECT_EQ(UriExists(url), ueFile);
    // The folder is matched without regard to case, but "a" exists exactly so and wins over "A".
    EXPECT_EQ(Download(folder.Path("MODEL/a")), "lower");

    // Saving takes "textures" as a new folder, so the file in "Textures" keeps its content.
    StreamSaveToFile("new", folder.Path("textures/Işık Çatı.png"));
    EXPECT_EQ(folder.Read("Textures/Işık Çatı.png"), "found");
}

TEST(Download, ReferencesStartWhereAFileNamedAsOnWindowsWasFound)
{
    const TTemporaryFolder folder;
    folder.Write("parts/wheel.wrl", "");
    folder.Write("parts/t.png", "inner");
    folder.Write("t.png", "outer");

    // The backslash must count as a folder separator here, or "t.png" would be looked for beside
    // car.wrl and give "outer".
    const std::string wheel = CombineUri(folder.Path("car.wrl"), "Parts\\wheel.wrl");
    EXPECT_EQ(Download(CombineUri(wheel, "t.png")), "inner");
    EXPECT_EQ(Download(CombineUri(wheel, "../t.png")), "outer");

    // This file really has a backslash in its name and lies in the outer folder, so references
    // start there. In the next case the folder "a\b" exists under that very name, which decides it
    // even though the file itself does not.
    EXPECT_EQ(Download(CombineUri(folder.Write("parts\\real.wrl", ""), "t.png")), "outer");
    folder.Write("a\\b/t.png", "odd");
    EXPECT_EQ(Download(CombineUri(folder.Path("a\\b/unsaved.wrl"), "t.png")), "odd");
}

TEST(Download, UnpacksGzipAndRefusesDamagedData)
{
    const TTemporaryFolder folder;
    const std::string text(300'000, 'x');
    const std::string packed = RunShell("gzip < " + folder.Write("plain", text)).Output;
    EXPECT_EQ(Download(folder.Write("one.gz", packed), Gzip), text);
    // Gzip data may consist of several members, whose contents are joined, and zero bytes after
    // the last one are taken as padding.
    EXPECT_EQ(GzipDecompress(packed + packed + std::string(9, '\0')), text + text);

    std::string wrongSum = packed;
    // A gzip member ends with a four-byte checksum and a four-byte length, so the sixth byte from
    // the end lies in the checksum. The data still unpacks, and only comparing the sum shows the
    // damage.
    wrongSum[packed.size() - 6] ^= 1;
    const std::string bareZlib("\x78\x9C\x03\x00\x00\x00\x00\x01", 8);
    for (const std::string& bad : {packed.substr(0, packed.size() - 1), packed.substr(0, 40), wrongSum, bareZlib, {}})
        EXPECT_ERROR(Download(folder.Write("bad.gz", bad), Gzip), EDownloadError, "gzip data");
}

TEST(Download, RefusesGzipThatExpandsFarBeyondItsSize)
{
    const TTemporaryFolder folder;
    // Zeros shrink about a thousandfold, so some 100 KB of input would fill 100 MB of memory if
    // nothing stopped it.
    const std::string bomb = RunShell("head -c 100000000 /dev/zero | gzip").Output;
    EXPECT_ERROR(GzipDecompress(bomb), EZlibError, "Gzip data expands to more than 64 MB");
    EXPECT_ERROR(Download(folder.Write("bomb.gz", bomb), Gzip), EDownloadError, "more than 64 MB");

    // Past the least always allowed, a size in proportion to the compressed data still opens.
    const std::string big = RunShell("{ head -c 1000000 /dev/urandom; head -c 69000000 /dev/zero; } | gzip").Output;
    // The million random bytes hardly shrink, so the input is over 1 MB and the result only about
    // 65 times as large. That passes, although it is more than 64 MB.
    EXPECT_EQ(GzipDecompress(big).size(), 70'000'000);
}

TEST(UrlSaveStream, MakesDirectoriesAndSaysWhyItCannotWrite)
{
    const TTemporaryFolder folder;
    const std::string file = folder.Path("new/dir/a b");
    StreamSaveToFile("old", FilenameToUriSafe(file));

    // The refusal must come before the file is opened for writing, which would empty it; the last
    // check of this test still reads "old".
    EXPECT_ERROR(UrlSaveStream(file, Gzip), EZlibError, "not implemented");
    // "a b" is a file, so no directory can be made in its place.
    EXPECT_ERROR(UrlSaveStream(file + "/below"), EError, "Cannot create directory");
    EXPECT_ERROR(UrlSaveStream("data:,x"), EDownloadError, "Cannot write URLs with protocol \"data\"");
    EXPECT_ERROR(UrlSaveStream("ftp://h/x"), ESaveError, "Saving of URL with protocol \"ftp\" not possible");
    // /dev/full opens normally but fails each write for lack of space, so the error must not get
    // lost when the data is flushed.
    EXPECT_THROW(StreamSaveToFile("x", "/dev/full"), EWriteError);
    EXPECT_EQ(folder.Read("new/dir/a b"), "old");
}

TEST(UriExists, TellsWhatIsThereAndTheNextFreeName)
{
    const TTemporaryFolder folder;
    folder.Write("100%d_0.png", "");
    // Writing "inner" makes 100%d_1.png a directory. It still counts as taken, so the next free
    // number is 2, and only the last %d of the pattern is replaced.
    folder.Write("100%d_1.png/inner", "");

    EXPECT_EQ(UriExists(folder.Path()), ueDirectory);
    EXPECT_EQ(UriExists("nosuchproto:x"), ueNotExists);
    EXPECT_EQ(UriExists(""), ueNotExists);
    EXPECT_EQ(UriExists("https://host/"), ueUnknown);
    EXPECT_EQ(FileNameAutoInc(folder.Path("100%d_%d.png")), folder.Path("100%d_2.png"));
}

TEST(Protocols, AreRegisteredOnceUnderAValidName)
{
    // Names are compared without regard to case and reported in lower case. With no handlers
    // given, the protocol is known but can't be read.
    RegisterUrlProtocol("Own1", {});
    EXPECT_ERROR(Download("OWN1:/a"), EDownloadError, "Cannot read URLs with protocol \"own1\"");
    EXPECT_THROW(RegisterUrlProtocol("own1", {}), EProtocolAlreadyRegistered);
    EXPECT_ERROR(RegisterUrlProtocol("1own", {}), EError, "is invalid");

    // The registry outlives the test, so the name is taken out again.
    UnregisterUrlProtocol("own1");
    EXPECT_EQ(FindRegisteredUrlProtocol("Own1"), nullptr);
}

TEST(DataDirectories, ResolveToTheRealPlaces)
{
    const TTemporaryFolder folder;
    const std::string root = FilenameToUriSafe(folder.Path());
    // The old value returns at the end of the scope, which also covers the assignment further
    // down.
    const TScopedValue data(ApplicationDataOverride, root + "data/");

    StreamSaveToFile("x", "tarn-data:///t/a%20b.png");
    EXPECT_EQ(UriToFilenameSafe("tarn-data:/t/a b.png"), folder.Path("data/t/a b.png"));
    EXPECT_EQ(Download("tarn-data:/t/a b.png"), "x");
    // A reference that stays inside the data folder keeps the tarn-data form, while "../" leaves
    // it and so needs the real URL.
    EXPECT_EQ(CombineUri("tarn-data:/m.x3d", "t/a.png"), "tarn-data:/t/a.png");
    EXPECT_EQ(CombineUri("tarn-data:/m.x3d", "../a.png"), root + "a.png");

    const std::string config = ResolveTarnConfigUrl("tarn-config:/a%20b.conf");
    EXPECT_EQ(config, FilenameToUriSafe(GetAppConfigDir() + "a b.conf"));
    EXPECT_EQ(MaybeUseTarnConfigProtocol(config), "tarn-config:/a%20b.conf");

    // Data that points to tarn-data itself would resolve without end. UriToFilenameSafe throws for
    // it, but UriExists only answers that nothing is there.
    ApplicationDataOverride = "tarn-data:/loop/";
    EXPECT_THROW(UriToFilenameSafe("tarn-data:/a"), EInternalError);
    EXPECT_EQ(UriExists("tarn-data:/a"), ueNotExists);
}

TEST(DataDirectories, AreLookedForBesideTheProgramAndAboveItsBuildFolder)
{
    const TTemporaryFolder folder;
    const std::string program = folder.Path("linux64/Release/");
    // The places are added from the weakest to the strongest: the program's own folder when
    // nothing is found, "data" above the build folder, the zip beside the program, and last "data"
    // beside it. Each step must win over those before.
    EXPECT_EQ(GetApplicationDataPath(program), program);

    folder.Write("data/a", "");
    EXPECT_EQ(GetApplicationDataPath(program), folder.Path("data/"));
    // "other/debug" is not climbed out of, although "data" lies above it as well.
    EXPECT_EQ(GetApplicationDataPath(folder.Path("other/debug/")), folder.Path("other/debug/"));

    const TZipEntry entries[] = {{"x.x3d", "packed"}};
    folder.Write("linux64/Release/" + ApplicationName() + "_data.zip", WriteZip(entries));
    EXPECT_EQ(Download(GetApplicationDataPath(program) + "x.x3d"), "packed");

    folder.Write("linux64/Release/data/a", "");
    EXPECT_EQ(GetApplicationDataPath(program), program + "data/");
}

} // namespace
} // namespace tarn
