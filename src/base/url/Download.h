#pragma once

#include "base/EnumSet.h"
#include "base/Errors.h"
#include "base/stream/OutputStream.h"

#include <memory>
#include <string>
#include <string_view>

// Reading and writing by URL: the way of every file into and out of the program. Main thread only.

namespace tarn {

struct EDownloadError : EError {
    using EError::EError;
};

struct ESaveError : EError {
    using EError::EError;
};

enum class TStreamOption {
    /// The content is compressed with gzip: reading unpacks it, and writing is refused.
    soGzip
};
using TStreamOptions = TEnumSet<TStreamOption>;

enum class TUriExists { ueNotExists, ueFile, ueDirectory, ueUnknown };

/// Lets Download wait for the network.
inline bool EnableBlockingDownloads = false;
/// What Download says while EnableBlockingDownloads is off. A program tells its users how they let it download.
extern std::string BlockingDownloadsRefusal;
inline bool LogAllLoading = false;

struct TUrlContents {
    std::string Bytes;
    /// May be empty.
    std::string MimeType;
};

/// All the bytes of the URL. Raises EDownloadError.
///
/// Models made on Windows rely on its file names, so a local file that is missing is looked for again with "/" for
/// "\" and ignoring case.
std::string Download(std::string_view url, TStreamOptions options = {});
TUrlContents DownloadWithMimeType(std::string_view url, TStreamOptions options = {});

/// A stream whose Close() puts its content at the URL. Missing directories are made.
std::unique_ptr<TOutputStream> UrlSaveStream(std::string_view url, TStreamOptions options = {});
void StreamSaveToFile(std::string_view bytes, std::string_view url);

/// Finds a local file as Download does.
TUriExists UriExists(std::string_view url);
/// True also when the protocol cannot tell.
bool UriFileExists(std::string_view url);

/// The first name that is free when the pattern's last "%d" counts up from 0.
std::string FileNameAutoInc(std::string_view prefix, std::string_view suffixWithPattern);
std::string FileNameAutoInc(std::string_view pattern);

} // namespace tarn
