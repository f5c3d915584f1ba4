/*
 * Checks the path, file, process and dynamic library helpers against the running system, with real
 * folders, child processes and environment variables. Tests that touch the disk work inside a
 * temporary folder of their own. Where a helper looks at the environment, the test first points
 * `HOME`, `PATH` or `TMPDIR` at that folder through a guard that puts the old value back when the
 * test ends. The guards are declared after the folder, so the environment is restored before the
 * folder object is destroyed.
 */
#include "base/Guards.h"
#include "base/os/DynamicLibrary.h"
#include "base/os/Files.h"
#include "base/os/Platform.h"
#include "base/os/Process.h"
#include "base/text/Paths.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"

#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <thread>

namespace tarn {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The caller must keep the returned guard in a named variable: as a dropped temporary it would
// restore the old value at once.
auto SetEnvironmentForAWhile(const char* name, const std::string& value)
{
    const std::string before = GetEnvironmentVariable(name);
    setenv(name, value.c_str(), true);
    // A variable that was empty before is unset, since `before` does not tell empty from missing.
    // `name` is captured as a pointer, so it must outlive the guard, as a literal does.
    return TScopeExit([=] { before.empty() ? unsetenv(name) : setenv(name, before.c_str(), true); });
}

TEST(Files, CombinesPaths)
{
    // A `..` with nothing left to take away stays: in "a" with "../../x" the first one removes "a"
    // and the second is kept, giving "../x".
    const std::array<const char*, 3> cases[] = {{"/a/b", "./../c/d", "/a/c/d"},
                                                {"/a/", "/x", "/x"},
                                                {"", "x", "x"},
                                                {"a", "../../x", "../x"},
                                                {"..", "../x", "../../x"}};
    for (const auto& [base, relative, expected] : cases)
        EXPECT_EQ(CombinePaths(base, relative), expected);
}

TEST(Files, CopiesAndDeletes)
{
    const TTemporaryFolder folder;
    const std::string file = folder.Write("a", "text");
    // Copying a file onto itself must not empty it: the copy read back below is made afterwards,
    // and still holds "text".
    CheckCopyFile(file, file);
    CheckForceDirectories(folder.Path("x/y"));
    CheckCopyFile(file, folder.Path("x/y/b"));
    EXPECT_EQ(folder.Read("x/y/b"), "text");
    EXPECT_ERROR(CheckForceDirectories(file), EError, "Cannot create directory");

    // A C call would stop at the zero byte and delete "a" itself. The name must be refused as a
    // whole, so that the next line still finds the file.
    EXPECT_THROW(CheckDeleteFile(file + '\0' + ".tmp"), ERemoveFailed);
    CheckDeleteFile(file);
    const TCapturedWarnings warnings;
    // The file is gone by now; with `true` the failure becomes a warning instead of an exception.
    CheckDeleteFile(file, true);
    EXPECT_THAT(warnings.Texts(), ElementsAre(StartsWith("File: Cannot delete file")));
}

std::vector<std::string> NamesIn(const std::string& directory)
{
    std::vector<std::string> names;
    for (const TDirectoryEntry& entry : ListDirectory(directory))
        names.push_back(entry.Name);
    return names;
}

TEST(Files, FoldersMadeForAFileGoAgainUnlessItIsKeptAndOnlyThoseThatNothingElseCameInto)
{
    const TTemporaryFolder folder;
    folder.Write("old/there", "");
    {
        // "a", "b" and "c" are made here, "old" was there before. At the end of the block "c" and
        // "b" go, while "a" stays because "other" came into it.
        const TDirectoriesForFile made(folder.Path("old/a/b/c/"));
        EXPECT_TRUE(DirectoryExists(folder.Path("old/a/b/c")));
        folder.Write("old/a/other", "");
    }
    EXPECT_THAT(NamesIn(folder.Path("old")), ElementsAre("a", "there"));
    EXPECT_THAT(NamesIn(folder.Path("old/a")), ElementsAre("other"));

    {
        TDirectoriesForFile made(folder.Path("new/d"));
        made.Keep();
    }
    EXPECT_TRUE(DirectoryExists(folder.Path("new/d")));

    // "there" is a file, so no folder can be made below it. The failed attempt must leave "old"
    // with the same names as before.
    EXPECT_ERROR(static_cast<void>(TDirectoriesForFile(folder.Path("old/there/e/f"))), EError,
                 "Cannot create directory");
    EXPECT_THAT(NamesIn(folder.Path("old")), ElementsAre("a", "there"));
}

TEST(Files, MakesTemporaryNamesThatOthersCannotTake)
{
    const TTemporaryFolder folder;
    const auto temporary = SetEnvironmentForAWhile("TMPDIR", folder.Path());
    EXPECT_THAT(GetTempFileNameCheck(), AllOf(StartsWith(folder.Path()), Truly(RegularFileExists)));
    // Only the owner may enter or write the folder of the prefix, so no other user can take a name
    // in it first.
    EXPECT_EQ(fs::status(ExtractFilePath(GetTempFileNamePrefix())).permissions(), fs::perms::owner_all);
}

TEST(Files, FindsTheUsersFolders)
{
    const TTemporaryFolder home;
    const auto movedHome = SetEnvironmentForAWhile("HOME", home.Path());
    EXPECT_EQ(GetUserPath("PICTURES"), "");
    home.Write("Pictures/a", "");
    EXPECT_EQ(GetUserPath("PICTURES"), home.Path("Pictures/"));
    home.Write("Resimler/a", "");
    // The setting wins over the existing "Pictures" folder, `$HOME` in it is replaced, and the
    // line for music before it is passed over.
    home.Write(".config/user-dirs.dirs", "# Folders\nXDG_MUSIC_DIR=\"/\"\nXDG_PICTURES_DIR=\"$HOME/Resimler\"\n");
    EXPECT_EQ(GetUserPath("PICTURES"), home.Path("Resimler/"));
}

TEST(Process, PassesArgumentsUntouchedAndReportsTheEnd)
{
    // `printf` repeats its format for each argument left, so three arguments give three brackets,
    // the empty one included. A shell in between would have run `$(x)`.
    EXPECT_THAT(RunProcess("printf", {"[%s]", "a b", "$(x);'\"", ""}), FieldsAre(0, "[a b][$(x);'\"][]"));
    // `cat` ends only if its input does, so the child must not wait on the input of the test. What
    // it writes to stderr is part of the output.
    EXPECT_THAT(RunProcess("sh", {"-c", "cat; echo failed >&2; exit 3"}), FieldsAre(3, "failed\n"));
    // More than a Linux pipe holds by default (64 KB), so the output must be read while the child
    // still runs.
    EXPECT_THAT(RunProcess("head", {"-c", "300000", "/dev/zero"}).Output, SizeIs(300'000));
    EXPECT_ERROR(RunProcess("/no/such/program", {}), EOSError, "Cannot run \"/no/such/program\"");
}

TEST(Process, OpensUrlsWithTheDesktopsProgram)
{
    const TTemporaryFolder folder;
    const auto path = SetEnvironmentForAWhile("PATH", "/missing:" + folder.Path());
    // `PATH` lacks the system's folders here, hence the full path of `mv`. The text is renamed
    // into place when complete, so the loop below never sees a half-written ".called".
    const std::string opener = folder.Write("xdg-open", "#!/bin/sh\nprintf '[%s]' \"$@\" > \"$0.part\"\n"
                                                        "/bin/mv \"$0.part\" \"$0.called\"\n");
    EXPECT_EQ(FindExe("xdg-open"), "");
    EXPECT_FALSE(OpenUrl("a"));

    fs::permissions(opener, fs::perms::owner_all);
    EXPECT_EQ(FindExe("xdg-open"), opener);
    EXPECT_FALSE(OpenUrl(""));
    // The "./" put in front keeps the program from taking "--manual" for an option, and `$HOME`
    // arrives as written because no shell expands it.
    ASSERT_TRUE(OpenUrl("--manual; $HOME"));
    // The program may still be running when `OpenUrl` returns, so this waits for its file, for
    // about 10 s at least before giving up.
    for (int i = 0; i < 2000 && !FileExists(opener + ".called"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(folder.Read("xdg-open.called"), "[./--manual; $HOME]");
}

// The first name cannot be loaded, so binding has to go on to the second.
struct TZlibApi : TLibraryApi {
    static constexpr const char* FileNames[] = {"libmissing.so", "libz.so.1"};

    TARN_LIBRARY_FUNCTION(zlibVersion);
    // `cosl` belongs to the C math library, not to zlib. An optional function that is not found
    // leaves a null pointer, which callers must check, and does not fail the whole binding.
    TARN_OPTIONAL_LIBRARY_FUNCTION(cosl);
};

struct TMissingApi : TLibraryApi {
    static constexpr const char* FileNames[] = {"libmissing.so"};

    TARN_LIBRARY_FUNCTION(zlibVersion);
};

TEST(DynamicLibrary, BindsWhatIsThereAndNamesWhatIsNot)
{
    const TZlibApi* zlib = LibraryApi<TZlibApi>();
    ASSERT_NE(zlib, nullptr);
    EXPECT_STREQ(zlib->zlibVersion(), zlibVersion());
    EXPECT_EQ(zlib->cosl, nullptr);
    EXPECT_ERROR(zlib->Library.Symbol("x"), EDynLibError, "Symbol \"x\" not found in library \"libz.so.1\"");

    EXPECT_EQ(LibraryApi<TMissingApi>(), nullptr);
    EXPECT_ERROR(TDynLib::Load("libmissing.so", true), EDynLibError, "Cannot load dynamic library \"libmissing.so\"");
}

} // namespace
} // namespace tarn
