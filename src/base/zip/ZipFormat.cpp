/*
 * Reads and writes zip archives through minizip, from a file or from a string that TMemoryFile
 * presents to the library as a file. A reader first walks the directory and notes the name and
 * place of each entry; Read then jumps to a place and unpacks that entry in chunks. The sizes of
 * the entries read are added up against a limit that depends on the size of the archive. WriteZip
 * goes the other way, packing the entries into a string. Failures of the library become EZipError.
 */
#include "base/zip/ZipFormat.h"

#include "base/os/FileStreams.h"
#include "base/stream/Gzip.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace tarn {
namespace {

/// The library counts bytes in 32 bits.
constexpr size_t ChunkSize = 1024 * 1024;
// The length is given because the text holds zero bytes, at the first of which a plain C string
// would end.
constexpr std::string_view EmptyArchiveStart("PK\5\6\0\0\0\0\0\0\0\0", 12);

/// A string as a file for the library.
struct TMemoryFile {
    std::string Bytes;
    size_t Position = 0;

    static TMemoryFile& Of(void* self) { return *static_cast<TMemoryFile*>(self); }

    static uLong Read(void* self, void*, void* buffer, uLong size)
    {
        TMemoryFile& file = Of(self);
        // Seek and Write keep Position within Bytes, so copy does not throw; at the end it yields
        // 0 bytes.
        const size_t count = file.Bytes.copy(static_cast<char*>(buffer), size, file.Position);
        file.Position += count;
        return count;
    }

    static uLong Write(void* self, void*, const void* buffer, uLong size)
    {
        TMemoryFile& file = Of(self);
        try {
            // Overwrites what lies at Position and grows the string past its end: with 10 bytes
            // and Position 8, writing 4 replaces 2 and leaves 12. The library goes back this way
            // to fill in headers.
            file.Bytes.replace(file.Position, size, static_cast<const char*>(buffer), size);
        } catch (const std::bad_alloc&) {
            // An exception must not pass through the C code of the library, so lack of memory is
            // reported as a short write.
            return 0;
        }
        file.Position += size;
        return size;
    }

    static long Seek(void* self, void*, ZPOS64_T offset, int origin)
    {
        TMemoryFile& file = Of(self);
        if (origin != ZLIB_FILEFUNC_SEEK_SET)
            offset += origin == ZLIB_FILEFUNC_SEEK_CUR ? file.Position : file.Bytes.size();
        // The end itself is a valid place: in 100 bytes, 100 is accepted and 101 refused.
        if (offset > file.Bytes.size())
            return -1;
        file.Position = offset;
        return 0;
    }

    zlib_filefunc64_def Functions()
    {
        const auto succeed = [](void*, void*) { return 0; };
        // The object is its own stream handle, so it must stay at its address while an archive is
        // open on it.
        return {.zopen64_file = [](void* self, const void*, int) { return self; },
                .zread_file = Read,
                .zwrite_file = Write,
                .ztell64_file = [](void* self, void*) -> ZPOS64_T { return Of(self).Position; },
                .zseek64_file = Seek,
                .zclose_file = succeed,
                .zerror_file = succeed,
                .opaque = this};
    }
};

void CheckRead(bool condition)
{
    if (!condition)
        throw EZipError("The ZIP archive is corrupt or of an unsupported kind");
}

void CheckWritten(bool condition)
{
    if (!condition)
        throw EZipError("Cannot write the ZIP archive");
}

class TArchiveReader : public TZipReader {
public:
    void OpenFile(const std::string& fileName)
    {
        // The handle is also null for an archive without entries, which OpenBytes knows how to
        // accept.
        if (const unzFile archive = unzOpen64(fileName.c_str())) {
            // The overload with an error code does not throw, which matters because nothing owns
            // the handle until ReadDirectory takes it.
            std::error_code unknown;
            FMaxExpanded = MaxExpandedSize(std::filesystem::file_size(fileName, unknown));
            ReadDirectory(archive);
        } else {
            OpenBytes(ReadFileBytes(fileName));
        }
    }

    void OpenBytes(std::string bytes)
    {
        // The library refuses an archive without entries, which is nothing but the end of a directory.
        if (bytes.starts_with(EmptyArchiveStart))
            return;

        FMaxExpanded = MaxExpandedSize(bytes.size());
        FMemory.Bytes = std::move(bytes);
        zlib_filefunc64_def functions = FMemory.Functions();
        // The library copies the table of functions, so a local one will do, but the copy keeps
        // pointing at FMemory.
        ReadDirectory(unzOpen2_64("", &functions));
    }

    const std::vector<std::string>& Names() const override { return FNames; }

    std::string Read(size_t index) override
    {
        CheckRead(unzGoToFilePos64(FArchive.get(), &FPlaces.at(index)) == UNZ_OK);
        const unz_file_info64 info = CurrentInfo();
        constexpr uLong EncryptedFlag = 1;
        // Counted before unpacking, so that an entry over the limit costs no memory.
        CountExpanded(index, info.uncompressed_size);
        CheckRead((info.flag & EncryptedFlag) == 0 && unzOpenCurrentFile(FArchive.get()) == UNZ_OK);

        // The declared size is not believed: memory is taken only as the data comes.
        std::string bytes;
        while (bytes.size() < info.uncompressed_size) {
            const size_t start = bytes.size();
            const auto size = static_cast<int>(std::min<uint64_t>(info.uncompressed_size - start, ChunkSize));
            bytes.resize(start + size);
            // With 2.5 chunks declared, the rounds ask for 1, 1 and 0.5; a shorter answer means
            // that the data ended early.
            CheckRead(unzReadCurrentFile(FArchive.get(), bytes.data() + start, size) == size);
        }
        // The library compares the checksum when an entry that was read to its end is closed, so
        // this result counts too.
        CheckRead(unzCloseCurrentFile(FArchive.get()) == UNZ_OK);
        return bytes;
    }

private:
    /// Entries may share their compressed data, and so the whole archive is held to what its size allows. A file that
    /// is read again is counted once.
    void CountExpanded(size_t index, uint64_t size)
    {
        if (FExpanded.at(index))
            return;
        // The subtraction cannot wrap, as FExpandedSize stays at or below the maximum, while
        // adding a huge declared size could. With a maximum of 100 and 60 counted, 40 more pass
        // and 41 throw.
        if (size > FMaxExpanded - FExpandedSize)
            throw EZipError("\"{}\" would expand the ZIP archive to more than {} MB, too much for its size; not "
                            "reading it",
                            FNames[index], FMaxExpanded >> 20);
        FExpandedSize += size;
        FExpanded[index] = true;
    }

    unz_file_info64 CurrentInfo(std::span<char> name = {})
    {
        unz_file_info64 info;
        CheckRead(unzGetCurrentFileInfo64(FArchive.get(), &info, name.data(), name.size(), nullptr, 0, nullptr, 0) ==
                  UNZ_OK);
        return info;
    }

    void ReadDirectory(unzFile archive)
    {
        // Ownership comes first, so that a throw below still closes the archive.
        FArchive.reset(archive);
        unz_global_info64 directory;
        CheckRead(FArchive && unzGetGlobalInfo64(archive, &directory) == UNZ_OK);

        for (uint64_t i = 0; i < directory.number_entry; ++i) {
            CheckRead((i == 0 ? unzGoToFirstFile(archive) : unzGoToNextFile(archive)) == UNZ_OK);
            CheckRead(unzGetFilePos64(archive, &FPlaces.emplace_back()) == UNZ_OK);
            // The inner call learns the length of the name, the outer one fills a string of just
            // that length. Names and places grow together, so one index serves both.
            CurrentInfo(FNames.emplace_back(CurrentInfo().size_filename, '\0'));
        }
        FExpanded.resize(FNames.size());
    }

    // Declared before FArchive and so destroyed after it, since unzClose still hands this object
    // to the functions above.
    TMemoryFile FMemory;
    std::unique_ptr<void, decltype(&unzClose)> FArchive{nullptr, unzClose};
    std::vector<std::string> FNames;
    std::vector<unz64_file_pos> FPlaces;
    /// Which entries were counted in FExpandedSize.
    std::vector<bool> FExpanded;
    size_t FExpandedSize = 0;
    size_t FMaxExpanded = 0;
};

zip_fileinfo DatedNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);

    zip_fileinfo info = {};
    info.tmz_date.tm_sec = local.tm_sec;
    info.tmz_date.tm_min = local.tm_min;
    info.tmz_date.tm_hour = local.tm_hour;
    info.tmz_date.tm_mday = local.tm_mday;
    info.tmz_date.tm_mon = local.tm_mon;
    // The library takes years counted from 1900 as well as full ones, so 124 is stored as 2024.
    info.tmz_date.tm_year = local.tm_year;
    return info;
}

void WriteEntry(zipFile archive, const TZipEntry& entry, const zip_fileinfo& info)
{
    constexpr uLong Utf8NameFlag = 1 << 11;
    // Must be settled before the data, as it decides the layout of the header. The threshold is
    // half of the 4 GB that plain size fields can hold, which leaves room for data that deflate
    // makes longer.
    const bool needsZip64 = entry.Bytes.size() > INT32_MAX;
    // The format stores the length of a name in 16 bits. The name is copied because the library
    // needs a terminated string, which a view does not promise.
    CheckWritten(entry.Name.size() <= UINT16_MAX &&
                 zipOpenNewFileInZip4_64(archive, std::string(entry.Name).c_str(), &info, nullptr, 0, nullptr, 0,
                                         nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                         Z_DEFAULT_STRATEGY, nullptr, 0, 0, Utf8NameFlag, needsZip64) == ZIP_OK);

    // Empty content skips the loop and still gives an entry.
    for (size_t at = 0; at < entry.Bytes.size(); at += ChunkSize) {
        const std::string_view chunk = entry.Bytes.substr(at, ChunkSize);
        CheckWritten(zipWriteInFileInZip(archive, chunk.data(), static_cast<unsigned>(chunk.size())) == ZIP_OK);
    }
    CheckWritten(zipCloseFileInZip(archive) == ZIP_OK);
}

} // namespace

std::unique_ptr<TZipReader> TZipReader::FromFile(const std::string& fileName)
{
    auto reader = std::make_unique<TArchiveReader>();
    reader->OpenFile(fileName);
    return reader;
}

std::unique_ptr<TZipReader> TZipReader::FromBytes(std::string bytes)
{
    auto reader = std::make_unique<TArchiveReader>();
    reader->OpenBytes(std::move(bytes));
    return reader;
}

std::string WriteZip(std::span<const TZipEntry> entries)
{
    TMemoryFile file;
    zlib_filefunc64_def functions = file.Functions();
    const auto close = [](zipFile open) { return zipClose(open, nullptr); };
    std::unique_ptr<void, decltype(close)> archive(zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions));
    CheckWritten(archive != nullptr);

    const zip_fileinfo info = DatedNow();
    for (const TZipEntry& entry : entries)
        WriteEntry(archive.get(), entry, info);
    // Closing writes the archive's directory into the file, so it comes before the string is
    // taken. Releasing the pointer prevents a second close; if an entry threw, the pointer does
    // the closing.
    CheckWritten(close(archive.release()) == ZIP_OK);
    return std::move(file.Bytes);
}

} // namespace tarn
