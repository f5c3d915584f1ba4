/*
 * Checks the byte and character readers in memory, and the file writers and descriptors against
 * real files, pipes and devices. The reader tests follow one position through a short text, so
 * each expectation depends on the reads before it. The writer tests look at what is left in the
 * folder after success, abandonment or failure: the old file must stay whole until the new one is
 * complete. The descriptor tests cover pipes that are full, empty or closed at the other end.
 */
#include "base/os/FileStreams.h"
#include "base/stream/ByteReader.h"
#include "base/stream/PeekCharStream.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <future>

namespace tarn {
namespace {

using namespace std::literals;
using testing::ElementsAre;

TEST(ByteReader, ReadsBothByteOrdersAndStrings)
{
    // The `sv` suffix keeps the zero bytes, at which a plain literal would be cut. Bytes 3F 80 00
    // 00 are 1.0f in big-endian order.
    TByteReader in("\x01\x02\x01\x02\x3F\x80\0\0ab\0cd;"sv);
    EXPECT_EQ(in.Read<uint16_t>(), 0x0201);
    EXPECT_EQ(in.ReadBE<uint16_t>(), 0x0102);
    EXPECT_EQ(in.Read<float>(std::endian::big), 1.0f);
    EXPECT_EQ(in.ReadZeroEndString(), "ab");
    EXPECT_EQ(in.ReadUpto(";"), "cd");
    EXPECT_EQ(in.Rest(), ";");
}

TEST(ByteReader, BelievesNoCountThatTheDataCannotFill)
{
    TByteReader in("abcdefgh");
    // (2^61 + 1) * 8 bytes wraps around to 8, just what the data holds, so a check of the
    // multiplied size would let this count through.
    EXPECT_THROW(in.ReadArray<uint64_t>((uint64_t{1} << 61) + 1), EReadError);
    EXPECT_THROW(in.Skip(UINT64_MAX), EReadError);
    EXPECT_THROW(in.Seek(9), EReadError);
    EXPECT_THROW(in.ReadZeroEndString(), EReadError);
    // Two values need all 8 bytes, so this also shows that the failed calls above did not move the
    // position.
    EXPECT_EQ(in.ReadArray<uint32_t>(2).size(), 2u);
}

TEST(PeekCharStream, KnowsItsLineAndColumn)
{
    // The literal is split because "b" would otherwise be read as another digit of the escape
    // `\xFF`.
    TPeekCharStream in("a\r\n\xFF"
                       "b c");
    EXPECT_EQ(in.Read(2), "a\r");
    EXPECT_EQ(in.TextPosition(), (TTextPosition{1, 0}));
    in.ReadChar();
    // The byte 0xFF must come out as 255, not as the negative number that a signed `char` would
    // give.
    EXPECT_EQ(in.PeekChar(), 255);
    in.ReadUpto(WhiteSpaces);
    EXPECT_EQ(in.TextPosition(), (TTextPosition{1, 2}));
    EXPECT_EQ(in.ReadUpto("#"), " c");
    EXPECT_EQ(in.ReadChar(), TPeekCharStream::EndOfText);
}

TEST(OutputStream, KeepsTheOrderAcrossItsBuffer)
{
    TMemoryStream out;
    std::string expected;
    // Sizes just below 64 KB, tiny, empty and far above it, each followed by 26 bytes of short
    // writes, so that pieces of both kinds meet at many places.
    for (const size_t size : {65530, 3, 200000, 65535, 0, 40000}) {
        const std::string block(size, 'a' + size % 26);
        out.Write(block);
        // The longest integer text, 20 characters, and the one value whose magnitude does not fit
        // `int64_t`.
        out.WriteInteger(INT64_MIN);
        out.WriteFloat(0.25);
        out.Writeln();
        expected += block + "-92233720368547758080.25\r\n";
    }
    EXPECT_EQ(out.Position(), expected.size());
    EXPECT_TRUE(out.Contents() == expected);
}

TEST(FileWriter, ReplacesTheOldFileOnlyWhenClosed)
{
    const TTemporaryFolder folder;
    const std::string name = folder.Write("model", "old");
    {
        TFileWriter abandoned(name);
        abandoned.Write("new");
        abandoned.Flush();
    }
    // Even flushed bytes do not reach the old file without `Close`, and the abandoned writer
    // leaves no temporary file behind.
    EXPECT_EQ(folder.Read("model"), "old");
    EXPECT_THAT(folder.Names(), ElementsAre("model"));
}

TEST(FileWriter, KeepsLinksAndPermissions)
{
    namespace fs = std::filesystem;
    const TTemporaryFolder folder;
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(folder.Write("model", "old"), ownerOnly);
    fs::create_symlink("model", folder.Path("link"));

    // The file behind the link has to be replaced, not the link, and the replacement must take
    // over the permissions of the old file.
    WriteFileBytes(folder.Path("link"), "new");
    EXPECT_EQ(folder.Read("model"), "new");
    EXPECT_EQ(fs::status(folder.Path("model")).permissions(), ownerOnly);
}

TEST(FileWriter, WritesIntoAFileThatIsHeldOpen)
{
    const TTemporaryFolder folder;
    const TFileHandle held(open(folder.Write("output", "earlier ").c_str(), O_RDWR));
    std::filesystem::create_symlink(FormatDot("/proc/self/fd/{}", held.Descriptor()), folder.Path("stdout"));

    WriteFileBytes(folder.Path("stdout"), "new");
    // The held descriptor sees "new" only if the bytes went into the very file it has open. A new
    // file put under the name would leave it with "earlier ", and truncating would lose that word.
    EXPECT_EQ(ReadToEnd(held.Descriptor()), "earlier new");
}

TEST(FileReading, AFileReadByOtherMeansIsReportedWhenItChangedMeanwhile)
{
    const TTemporaryFolder folder;
    const std::string name = folder.Write("movie", "frames");
    ReadFileUnchanged(name, [] {});
    EXPECT_ERROR(ReadFileUnchanged(name, [&] { ASSERT_EQ(truncate(name.c_str(), 2), 0); }), EReadError,
                 "changed while it was read");
    // What cannot be opened is left to the reader to report.
    EXPECT_THROW(ReadFileUnchanged(folder.Path("missing"), [] { throw EFOpenError("no movie"); }), EFOpenError);
}

TEST(FileWriter, ReportsEveryFailure)
{
    const TTemporaryFolder folder;
    EXPECT_THROW(TFileWriter(folder.Path("missing/model")), EFCreateError);
    EXPECT_THROW(TFileWriter(folder.Path()), EFCreateError);
    // Cut at its zero byte the name would be that of "a", which exists, so the open would wrongly
    // succeed.
    EXPECT_THROW(ReadFileBytes(folder.Write("a", "") + "\0b"s), EFOpenError);

    // Each write to this device fails as on a full disk. The single byte waits in the buffer, so
    // the error comes with `Flush`, and `Close` must report failure again rather than pass for
    // success.
    TFileWriter full("/dev/full");
    full.Write('x');
    EXPECT_ERROR(full.Flush(), EWriteError, "No space left");
    EXPECT_THROW(full.Close(), EWriteError);
}

TEST(FileWriter, AFileThatCannotBeWrittenWhollyLeavesTheOldOneAsItWas)
{
    const TTemporaryFolder folder;
    folder.Write("model", "old");

    // A limit on the size of files fails the writes as a full disk does, and its signal, at its default, does not end
    // the program.
    rlimit limit = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit is lowered. The hard one stays, so that the old limit can be set again
    // below.
    const rlimit small = {100'000, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_ERROR(WriteFileBytes(folder.Path("model"), std::string(200'000, 'x')), EWriteError, "File too large");
    // The limit holds for the whole process, so it is lifted before anything else is written.
    setrlimit(RLIMIT_FSIZE, &limit);

    EXPECT_THAT(folder.Names(), ElementsAre("model"));
    EXPECT_EQ(folder.Read("model"), "old");
}

TEST(FileHandle, WaitsForANonBlockingPipe)
{
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
    const std::string bytes(4'000'000, 'x');

    // The reader needs its own thread: 4,000,000 bytes are far more than a pipe holds by default,
    // so the writer meets a full pipe and must wait for it to drain.
    auto received = std::async(std::launch::async, [&] { return ReadToEnd(TFileHandle(ends[0]).Descriptor()); });
    // The temporary handle closes the writing end when this statement is over. Without that the
    // reader would never see the end of the data, and `get` would wait forever.
    WriteAll(TFileHandle(ends[1]).Descriptor(), bytes);
    EXPECT_EQ(received.get().size(), bytes.size());
}

TEST(FileHandle, AClosedPipeIsAnErrorAndNoSignal)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // With no reader left, a write raises SIGPIPE, which by default ends the process; here it must
    // become an exception.
    close(ends[0]);
    const TFileHandle writing(ends[1]);
    EXPECT_ERROR(WriteAll(writing.Descriptor(), "x"), EWriteError, "Broken pipe");
}

} // namespace
} // namespace tarn
