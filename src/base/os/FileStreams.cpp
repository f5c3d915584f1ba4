#include "base/os/FileStreams.h"

#include "base/Errors.h"
#include "base/Random.h"
#include "base/text/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace tarn {
namespace {

/// The user's umask narrows it.
constexpr mode_t NewFileMode = 0666;

/// The system would take a name only up to its first zero byte, and so open another file.
TFileHandle Open(const std::string& fileName, int flags)
{
    if (fileName.find('\0') == std::string::npos)
        return TFileHandle(open(fileName.c_str(), flags | O_CLOEXEC, NewFileMode));
    errno = ENOENT;
    return {};
}

[[noreturn]] void ThrowCreateError(const std::string& fileName)
{
    throw EFCreateError("Unable to create file \"{}\": {}", fileName, LastOSErrorText());
}

/// Such a name, to which "/dev/stdout" leads, stands for a file that a process holds open, and may have no other.
bool NamesDescriptor(std::string_view fileName)
{
    return fileName.starts_with("/dev/fd/") || fileName.starts_with("/proc/self/fd/");
}

/// Saving to a symbolic link must change the file that it points to, and keep the link.
std::string FollowLinks(std::filesystem::path path)
{
    constexpr int MaxLinks = 40;
    std::error_code notALink;
    for (int i = 0; i < MaxLinks && !notALink && !NamesDescriptor(path.native()); ++i)
        if (const std::filesystem::path target = read_symlink(path, notALink); !notALink)
            path = path.parent_path() / target;
    return path;
}

} // namespace

std::string ReadFileBytes(const std::string& fileName)
{
    const TFileHandle file = Open(fileName, O_RDONLY);
    if (!file)
        throw EFOpenError("Unable to open file \"{}\": {}", fileName, LastOSErrorText());

    // A model may name any file, and a device such as "/dev/zero" would be read until the memory is full.
    struct stat status = {};
    if (fstat(file.Descriptor(), &status) == 0 && (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)))
        throw EFOpenError("Unable to open file \"{}\": It is a device", fileName);

    const std::optional<TFileStamp> before = FileStamp(file.Descriptor());
    std::string bytes;
    try {
        bytes = ReadToEnd(file.Descriptor());
    } catch (EReadError& error) {
        error.SetMessage(FormatDot("Unable to read file \"{}\": {}", fileName, error.Message()));
        throw;
    }
    // Another program that saves over the file meanwhile leaves it cut short, or mixed with what it wrote.
    if (before && FileStamp(file.Descriptor()) != before)
        throw EReadError("File \"{}\" changed while it was read", fileName);
    return bytes;
}

void WriteFileBytes(const std::string& fileName, std::string_view bytes)
{
    TFileWriter writer(fileName);
    writer.Write(bytes);
    writer.Close();
}

TFileWriter::TFileWriter(const std::string& fileName) : FTarget(FollowLinks(fileName))
{
    const bool heldOpen = NamesDescriptor(FTarget);

    // Opening the old file proves that we may overwrite it; renaming would not ask.
    TFileHandle old = Open(fileName, heldOpen ? O_WRONLY | O_APPEND : O_WRONLY);
    if (!old && (errno != ENOENT || fileName.empty() || fileName.find('\0') != std::string::npos))
        ThrowCreateError(fileName);

    struct stat status = {};
    if (old && fstat(old.Descriptor(), &status) == 0 && (heldOpen || !S_ISREG(status.st_mode))) {
        FHandle = std::move(old);
        return;
    }

    OpenTemporary(fileName);
    if (old)
        fchmod(FHandle.Descriptor(), status.st_mode & ACCESSPERMS);
}

TFileWriter::~TFileWriter()
{
    if (!FTemporary.empty())
        unlink(FTemporary.c_str());
}

void TFileWriter::OpenTemporary(const std::string& fileName)
{
    do {
        FTemporary = FormatDot("{}.saving-{:08x}", ExtractFilePath(FTarget), Random(INT32_MAX));
        FHandle = Open(FTemporary, O_WRONLY | O_CREAT | O_EXCL);
    } while (!FHandle && errno == EEXIST);

    if (!FHandle)
        ThrowCreateError(fileName);
}

void TFileWriter::Deliver(std::string_view bytes)
{
    WriteAll(FHandle.Descriptor(), bytes);
}

void TFileWriter::Commit()
{
    FHandle.Close();
    if (FTemporary.empty())
        return;
    if (rename(FTemporary.c_str(), FTarget.c_str()) != 0)
        ThrowCreateError(FTarget);
    FTemporary.clear();
}

TGrowingFileWriter::TGrowingFileWriter(const std::string& fileName)
    : FHandle(Open(fileName, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND))
{
    if (!FHandle)
        ThrowCreateError(fileName);
}

} // namespace tarn
