#pragma once

#include "base/url/Download.h"
#include "base/url/FindFiles.h"
#include "base/url/MimeTypes.h"

#include <functional>

// The registry of URL protocols. Main thread only.

namespace tarn {

class TUrlAsynchronousReader;
struct TUrlRequest;

struct EProtocolAlreadyRegistered : EError {
    using EError::EError;
};

/// What can be done with the URLs of one protocol. Any handler may be empty.
struct TRegisteredProtocol {
    std::function<TUrlContents(std::string_view url)> ReadEvent;
    std::function<std::unique_ptr<TOutputStream>(std::string_view url)> WriteEvent;
    /// Starts reading in the background. It is preferred to ReadEvent.
    std::function<std::unique_ptr<TUrlAsynchronousReader>(const TUrlRequest&)> AsynchronousReader;
    std::function<TUriExists(std::string_view url)> ExistsEvent;
    /// The files and directories directly in a directory whose names match the mask.
    std::function<TFileInfoList(std::string_view url, std::string_view mask)> FindFilesEvent;
    std::function<TMimeType(std::string_view url)> MimeTypeEvent = MimeTypeFromExtension;

    /// Whether MimeTypeEvent is MimeTypeFromExtension.
    bool DetectMimeTypeFromExtension() const;
};

/// Names ignore case. Raises when the name is taken or not valid.
void RegisterUrlProtocol(std::string_view name, TRegisteredProtocol handlers);
void UnregisterUrlProtocol(std::string_view name);

/// Null when there is none. Plain file names have the protocol "".
const TRegisteredProtocol* FindRegisteredUrlProtocol(std::string_view name);

} // namespace tarn
